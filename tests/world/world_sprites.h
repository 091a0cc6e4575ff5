// The game's window with the built pictures and sounds, an empty sprite engine and the game's tick
// length, for tests of the world's sprites.
#pragma once
#include <memory>
#include <string>

#include "support/game_fixture.h"

namespace worldtest {

class WorldSprites : public testsupport::GameTest {
protected:
    void SetUp() override;

    // A picture of the given pattern size and count; pattern p painted in colour 0x100 * (p + 1).
    void AddPicture(const std::string& name, int patternWidth, int patternHeight, int patterns);
    static uint16_t PatternColour(int pattern);

    int SpriteCount() const { return form->MDXSpriteEngine.Count(); }
    int DeadCount() const;
    int PlayedSounds() const; // sound plays so far
    void Draw();
};

} // namespace worldtest
