/*
 * Builds a playable field for the player tests and drives it one tick at a time. SetUp copies the
 * built resource files into the test folder, starts the game, empties the sprite engine and places
 * a player, a bonus caption and a row of grass tiles. From then on a key goes from Hold into the
 * machine's key set, Controls polls it into the game's input flags, and the sprite engine moves
 * the result. Sounds reads the audio log back through the numbers that SetUp gave to the sound
 * names.
 */
#include "world/player_fixture.h"

#include <fstream>
#include <sys/stat.h>

#include "platform/data_files.h"
#include "records/game_options.h"
#include "services/captions.h"
#include "services/input_flags.h"
#include "shell/reset.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/level.h"

namespace testsupport {

namespace {
const std::string BuiltRes = std::string(PYREWICK_BUILD_DIR) + "/Data/Res/";
const char* const ResFiles[] = {"Images1.dxg", "Images2.dxg", "Sounds.dxw"};

void Copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    ASSERT_TRUE(in) << from;
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}
} // namespace

void PlayerTest::SetUp() {
    GameTest::SetUp();
    // The built pictures, so that the player, platforms and walls have the game's sizes.
    folder->MakeFolder("Data/Res");
    folder->MakeFolder("Data/Save");
    for (const char* f : ResFiles) Copy(BuiltRes + f, folder->File(std::string("Data/Res/") + f));
    // The audio log names a sound by its number, so the numbers follow the order of the sound
    // list, from 0.
    int id = 0;
    for (const platform::TSoundRecord& s : platform::ReadSoundList(BuiltRes + "Sounds.dxw"))
        soundIds_[s.Name] = id++;
    StartUp();
    // Nothing of the main menu stays on the field.
    shell::ForgetSprites();
    form->MDXSpriteEngine.Clear();
    records::GameOptions.SoundOn = true;
    shell::SpeedDivisor = 1000.0 / 30;
    shell::JumpArmed = true;

    world::Lives = 3;
    world::GameRunning = true;
    world::Player = new world::TPlayer("PlayerLeft");
    world::BonusIndicator = new shell::TCaption("None", 700, 20);
    // Tiles count from 1 and are 100 apart: tile 3 starts at (3 - 1) * 100 = 200.
    for (int i = 1; i <= world::GroundTileCount; ++i) {
        world::GroundTiles[i] = new shell::TCaption("Green", (i - 1) * 100, 566);
        world::GroundKinds[i] = world::gkGrass;
    }
}

void PlayerTest::Hold(int state, bool down) {
    const int key = platform::TDXInput::KeyOf(state);
    if (down) {
        machine.Input.Keys.insert(key);
    } else {
        machine.Input.Keys.erase(key);
    }
}

void PlayerTest::Controls() {
    form->MDXInput.Update();
    shell::PollInput();
    // A frozen or dying player gets neither the countdown nor the controls, though the input is
    // still polled.
    if (world::GameRunning && (P().State == world::psAppearing || P().State == world::psNormal)) {
        world::BonusCountdown();
        world::PlayerControls();
    }
}

void PlayerTest::Step() {
    Controls();
    // Freed before the move, so a sprite that dies in MoveAll can still be asked Deaded() until
    // the next Step.
    form->MDXSpriteEngine.FreeDead();
    form->MDXSpriteEngine.MoveAll(1);
}

// Energy, bonus, walking speed and the platform and wall indexes stay as they were; a test that
// depends on them sets them itself.
void PlayerTest::StandAt(double x) {
    P().X = x;
    P().Y = GroundY;
    P().VY = 0;
    P().InAir = false;
    P().State = world::psNormal;
    P().Visible = true;
}

void PlayerTest::MakeWater(int i) {
    world::GroundKinds[i] = world::gkWater;
    world::GroundTiles[i]->SetImage("Water");
}

int PlayerTest::Sounds(const std::string& name) const {
    const auto it = soundIds_.find(name);
    // An unknown name gives -1, so a misspelt sound fails even where 0 is expected.
    if (it == soundIds_.end()) return -1;
    int count = 0;
    for (const std::string& entry : machine.Audio.Log)
        if (entry == "play " + std::to_string(it->second)) ++count;
    return count;
}

} // namespace testsupport
