// The world tests' fixture: an empty field on the headless machine, stepped by the test.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/data_files.h"

#include "records/game_options.h"
#include "services/input_flags.h"
#include "services/random.h"
#include "shell/reset.h"
#include "support/game_fixture.h"
#include "world/game_state.h"
#include "world/player.h"

namespace testsupport {

// The real player with its own steps left out, so that it stays where the test puts it.
class TStillPlayer : public world::TPlayer {
public:
    TStillPlayer() : TPlayer("PlayerLeft") {}
    void Advance(int) override {}
};

// The headless machine after start-up with an empty sprite engine, ready for game objects that
// the test places and steps itself: one step frees the dead sprites, then moves every sprite.
class WorldTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        StartUp();
        AddBuiltResources();
        form->MDXSpriteEngine.Clear();
        shell::ForgetSprites();
        shell::SpeedDivisor = 1000.0 / 30;
        shell::Randomize(1);
        records::GameOptions.SoundOn = true;
    }

    // The test pictures and sounds keep their places (and so their colours and sound ids); the
    // game's own pictures and sounds fill in the names they lack, such as the player's.
    void AddBuiltResources() {
        const std::string res = std::string(PYREWICK_BUILD_DIR) + "/Data/Res/";
        std::vector<platform::TPictureRecord> pictures = TestImages1();
        std::set<std::string> names;
        for (const auto& p : pictures) names.insert(p.Name);
        for (auto& p : platform::ReadPictureList(res + "Images1.dxg"))
            if (!names.count(p.Name)) pictures.push_back(std::move(p));
        form->MDXImageList.LoadFromRecords(pictures, "Images1.dxg");
        std::vector<platform::TSoundRecord> sounds = TestSounds();
        for (auto& s : platform::ReadSoundList(res + "Sounds.dxw")) sounds.push_back(std::move(s));
        firstSoundId_ = machine.Audio.Loaded;
        soundNames_.clear();
        for (const auto& s : sounds) soundNames_.push_back(s.Name);
        form->MDXWaveList.LoadFromRecords(sounds);
    }

    // Plays of a named sound so far.
    int CountSounds(const std::string& name) const {
        int id = -1;
        for (size_t i = soundNames_.size(); i-- > 0;)
            if (soundNames_[i] == name) id = firstSoundId_ + static_cast<int>(i);
        int count = 0;
        for (const std::string& entry : machine.Audio.Log)
            if (entry == "play " + std::to_string(id)) ++count;
        return count;
    }

    void Step(int lagCount = 1) {
        form->MDXSpriteEngine.FreeDead();
        form->MDXSpriteEngine.MoveAll(lagCount);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }

    // A player in play, standing still where nothing reaches it unless the test says so.
    world::TPlayer* MakePlayer(double x = 700, double y = 20) {
        world::Player = new TStillPlayer();
        world::Player->X = x;
        world::Player->Y = y;
        world::Player->State = world::psNormal;
        world::Player->Energy = 5;
        world::Lives = 3;
        return world::Player;
    }

private:
    int firstSoundId_ = 0;
    std::vector<std::string> soundNames_;
};

} // namespace testsupport
