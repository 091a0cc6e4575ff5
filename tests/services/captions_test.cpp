/*
 * Builds captions, backgrounds and the blinking cursor in the form's sprite engine and checks them
 * by the pixels they leave on the back buffer. Start-up brings its own sprites, so the fixture
 * empties the engine first and each test draws only what it makes. Moving or changing a sprite
 * shows after the next call of the fixture's draw helper.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "services/captions.h"
#include "shell/reset.h"
#include "support/game_fixture.h"

namespace {

using testsupport::PictureColour;

class Captions : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        GameTest::StartUp();
        form->MDXSpriteEngine.Clear();
        shell::ForgetSprites();
        form->MDXDraw.ClearBackBuffer();
    }
    // Clearing first removes the picture's old position; otherwise a pixel the caption has left
    // would still hold its colour.
    void Draw() {
        form->MDXDraw.ClearBackBuffer();
        form->MDXSpriteEngine.DrawAll();
    }
};

TEST_F(Captions, EdgesRoundHalvesToEven) {
    const uint16_t window = PictureColour("Window"); // 40 x 30
    // The left edge 10.5 rounds to 10 and the right edge 50.5 to 50, so columns 10 to 49 are
    // filled.
    auto* c = new shell::TCaption("Window", 10.5, 0);
    Draw();
    EXPECT_EQ(Pixel(9, 5), 0);
    EXPECT_EQ(Pixel(10, 5), window);
    EXPECT_EQ(Pixel(49, 5), window);
    EXPECT_EQ(Pixel(50, 5), 0);
    c->X = 11.5;
    Draw();
    EXPECT_EQ(Pixel(11, 5), 0);
    EXPECT_EQ(Pixel(12, 5), window);
    c->X = 10.4;
    Draw();
    EXPECT_EQ(Pixel(10, 5), window);
    EXPECT_EQ(Pixel(49, 5), window);
    EXPECT_EQ(Pixel(50, 5), 0);
}

TEST_F(Captions, ScaleSetsTheSizeWhenThePictureIsSet) {
    // A 45 x 57 frame at 0.8 is 36 x 46.
    form->MDXImageList.Add(std::make_unique<platform::TPictureCollectionItem>(
        "Odd", platform::TRgbImage{45, 57, std::vector<uint8_t>(45 * 57 * 3, 0x20)}, 0, 0, 1,
        0xFF00FF));
    auto* c = new shell::TCaption("Window", 5, 6);
    c->SetZ(4);
    // Set before the picture, because the size is worked out then: 45 * 0.8 = 36, and 57 * 0.8 =
    // 45.6 rounds to 46.
    c->Scale = 0.8;
    c->SetImage("Odd");
    EXPECT_EQ(c->Width, 36);
    EXPECT_EQ(c->Height, 46);
    EXPECT_EQ(c->X, 5);
    EXPECT_EQ(c->Y, 6);
    EXPECT_EQ(c->Z(), 4);
    Draw();
    EXPECT_NE(Pixel(5 + 35, 6 + 45), 0);
    EXPECT_EQ(Pixel(5 + 36, 6 + 45), 0);
}

TEST_F(Captions, AMissingPictureRaisesAndMakesNoSprite) {
    EXPECT_THROW(new shell::TCaption("Nowhere", 0, 0), platform::EError);
    // The failed constructor must not leave a half-made sprite in the engine.
    EXPECT_EQ(form->MDXSpriteEngine.Count(), 0);
    auto* c = new shell::TCaption("Window", 0, 0);
    EXPECT_THROW(c->SetImage("Nowhere"), platform::EError);
    // A failed change keeps the size of the picture shown before.
    EXPECT_EQ(c->Width, 40);
}

TEST_F(Captions, BackgroundFillsTheSurfaceUnderEverything) {
    auto* caption = new shell::TCaption("Window", 0, 0);
    new shell::TBackground("MainMenuBackground", 1); // 64 x 48, made after the caption
    Draw();
    EXPECT_EQ(Pixel(0, 0), PictureColour("Window"));
    EXPECT_EQ(Pixel(799, 599), PictureColour("MainMenuBackground"));
    // Outside both the 40 x 30 caption and the first 64 x 48 copy of the picture, so the
    // background must repeat.
    EXPECT_EQ(Pixel(100, 100), PictureColour("MainMenuBackground"));
    (void)caption;
    EXPECT_THROW(new shell::TBackground("Background1", 1), platform::EError);
    EXPECT_NO_THROW(new shell::TBackground("Background1", 2));
}

TEST_F(Captions, ActiveCursorTogglesEverySeventeenTicks) {
    auto* cursor = new shell::TCursorCaption("Cursor", 292, 390);
    EXPECT_TRUE(cursor->Visible);
    cursor->Advance(1);
    EXPECT_FALSE(cursor->Visible); // inactive: hidden
    cursor->Active = true;
    cursor->Advance(1);
    EXPECT_TRUE(cursor->Visible); // a timer at 0 toggles at once
    int changes = 0, ticks = 0, last = 0;
    std::vector<int> at;
    // 51 ticks hold three full periods of 17, counted from the toggle just before the loop.
    for (ticks = 1; ticks <= 51; ++ticks) {
        const bool before = cursor->Visible;
        cursor->Advance(3); // the lag count plays no part
        if (cursor->Visible != before) {
            ++changes;
            at.push_back(ticks - last);
            last = ticks;
        }
    }
    EXPECT_EQ(at, (std::vector<int>{17, 17, 17}));
    cursor->Active = false;
    cursor->Advance(1);
    EXPECT_FALSE(cursor->Visible);
    EXPECT_EQ(changes, 3);
}

} // namespace
