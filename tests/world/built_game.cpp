/*
 * Starts the game on the graphics, sounds and music made by the build, inside a scratch folder,
 * and lets tests drive and inspect it. Tests start it first, then pick a new game or hold keys,
 * and compare frames by hash. The two free functions look at the sprite engine of the running
 * form, so they need the game started; one of them checks that the engine and the world's slot
 * tables agree.
 */
#include "world/built_game.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/input.h"
#include "services/main_form.h"
#include "services/menu.h"
#include "services/random.h"
#include "shell/main_menu.h"
#include "world/bullet.h"
#include "world/cloud.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/platform_sprite.h"
#include "world/pools.h"
#include "world/wall.h"

namespace worldtest {

namespace {

void Copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

template <class T, size_t N>
void CheckPool(std::ostringstream& out, const char* name, T* const (&objects)[N],
               const bool (&used)[N]) {
    // Slots count from 1, so index 0 is never looked at.
    for (size_t i = 1; i < N; ++i) {
        if (!used[i]) continue;
        const T* o = objects[i];
        if (!o || o->Deaded() || o->Slot != static_cast<int32_t>(i))
            out << name << " slot " << i << " used without its object; ";
    }
    // Every live object of the kind sits in a used slot of its own.
    const platform::TSpriteEngine& e = shell::MForm->MDXSpriteEngine;
    // This is the reverse check, from the engine to the table. The range is tested first, so a bad
    // Slot never indexes the arrays. If two live objects both claim slot 3, only one can be the
    // entry there, and the other is reported.
    for (int k = 0; k < e.Count(); ++k) {
        const T* o = dynamic_cast<const T*>(e.Item(k));
        if (!o || o->Deaded()) continue;
        if (o->Slot < 1 || o->Slot >= static_cast<int32_t>(N) || !used[o->Slot] ||
            objects[o->Slot] != o)
            out << name << " live object outside its slot " << o->Slot << "; ";
    }
}

} // namespace

// The files, options and seed all have to be in place before StartUp, which comes last.
void BuiltGameTest::StartWithBuiltData(uint32_t seed) {
    folder->MakeFolder("Data/Res");
    folder->MakeFolder("Data/Save");
    const std::string built = std::string(PYREWICK_BUILD_DIR) + "/Data/Res/";
    for (const char* f : {"Images1.dxg", "Images2.dxg", "Sounds.dxw"})
        Copy(built + f, folder->File(std::string("Data/Res/") + f));
    folder->MakeFolder("Data/Music");
    for (const char* f : {"Game.xm", "Menu.xm"})
        Copy(std::string(PYREWICK_BUILD_DIR) + "/Data/Music/" + f,
             folder->File(std::string("Data/Music/") + f));
    // Music and sounds on; the check line fits no table, so the default table is used.
    folder->Write("Data/Save/options", "0\r\n1\r\n1\r\n\r\nX\r\n");
    machine.System.Seed = seed;
    StartUp();
}

void BuiltGameTest::Hold(int state) { machine.Input.Keys.insert(platform::TDXInput::KeyOf(state)); }
void BuiltGameTest::Release(int state) {
    machine.Input.Keys.erase(platform::TDXInput::KeyOf(state));
}

void BuiltGameTest::PickNewGame() {
    shell::MenuSelected = shell::miNewGame;
    KeyDown(platform::vk::Return);
}

// Mixes in each pixel and then multiplies, so the order counts: the same colours in other places
// give another hash. It serves to tell whether two frames are equal.
uint64_t BuiltGameTest::FrameHash() {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            h ^= Pixel(x, y);
            h *= 1099511628211ull;
        }
    return h;
}

// Sprites marked dead can still be in the engine's list, so its Count alone would be too high.
int LiveSprites() {
    const platform::TSpriteEngine& e = shell::MForm->MDXSpriteEngine;
    int n = 0;
    for (int k = 0; k < e.Count(); ++k)
        if (!e.Item(k)->Deaded()) ++n;
    return n;
}

// An empty string means that all six pools agree; otherwise it names each mismatch, ready for a
// test's failure message.
std::string PoolsConsistency() {
    std::ostringstream out;
    CheckPool(out, "platform", world::Platforms, world::PlatformUsed);
    CheckPool(out, "cloud", world::Clouds, world::CloudUsed);
    CheckPool(out, "wall", world::Walls, world::WallUsed);
    CheckPool(out, "level item", world::LevelItems, world::LevelItemUsed);
    CheckPool(out, "monster", world::Monsters, world::MonsterUsed);
    CheckPool(out, "bullet", world::Bullets, world::BulletUsed);
    return out.str();
}

} // namespace worldtest
