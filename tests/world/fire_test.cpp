/*
 * Tests the flame sprite, an animated picture that either loops or, as a one-shot, hides itself
 * when its animation wraps. Most tests build a flame on small pictures made in SetUp, step it with
 * Advance and compare Frame and Visible with values worked out by hand. Hiding is not removal: a
 * one-shot goes on animating unseen until its owner shows it again or disposes of it. The last
 * test draws the sprite and reads back pixels to pin down how its edges are rounded.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "world/fire.h"
#include "world/world_sprites.h"

namespace {

class Fire : public worldtest::WorldSprites {
protected:
    void SetUp() override {
        WorldSprites::SetUp();
        AddPicture("EightFlames", 4, 3, 8);
        AddPicture("TwoWide", 6, 5, 2);
    }
    // A one-shot flame of 8 patterns at 20 patterns per second, restarted at pattern 0.
    world::TFire* OneShotFlame() {
        auto* f = new world::TFire("EightFlames", 0, 0, 5);
        f->OneShot = true;
        // 20 patterns a second is 0.6 of a pattern a step.
        f->FrameSpeed = world::PatternsPerSecond(20);
        return f;
    }
};

TEST_F(Fire, CreatedAsALoopingFlameAtTenPatternsASecond) {
    auto* f = new world::TFire("EightFlames", 12, -7, 9);
    EXPECT_EQ(f->X, 12);
    EXPECT_EQ(f->Y, -7);
    EXPECT_EQ(f->Z(), 9);
    EXPECT_EQ(f->Width, 4);
    EXPECT_EQ(f->Height, 3);
    EXPECT_EQ(f->Frame, 0);
    EXPECT_EQ(f->FrameCount, 8);
    // 10 patterns a second at 30 ms a step.
    EXPECT_DOUBLE_EQ(f->FrameSpeed, 0.3);
    EXPECT_TRUE(f->LoopFrames);
    EXPECT_FALSE(f->OneShot);
    EXPECT_TRUE(f->Visible);
    EXPECT_EQ(f->Scale, 1.0);
}

// The constructor throws, and the half-made sprite must not stay behind in the engine's list.
TEST_F(Fire, AMissingPictureLeavesNoSprite) {
    try {
        new world::TFire("NoSuchFlame", 0, 0, 5);
        FAIL() << "no error";
    } catch (const platform::EError& e) {
        EXPECT_STREQ(e.what(), "Image 'NoSuchFlame' not found");
    }
    EXPECT_EQ(SpriteCount(), 0);
}

// The animation is left as it was: FrameCount stays 8 although the new picture has 2 patterns, so
// a caller who wants it to match must set it.
TEST_F(Fire, AnotherPictureChangesOnlyPictureAndSize) {
    auto* f = new world::TFire("EightFlames", 0, 0, 5);
    f->Frame = 5.5;
    f->FrameSpeed = 0.9;
    f->SetImage("TwoWide");
    EXPECT_EQ(f->Image, &form->MDXImageList.FindImage("TwoWide"));
    EXPECT_EQ(f->Width, 6);
    EXPECT_EQ(f->Height, 5);
    EXPECT_EQ(f->Frame, 5.5);
    EXPECT_EQ(f->FrameCount, 8);
    EXPECT_EQ(f->FrameSpeed, 0.9);
    EXPECT_TRUE(f->LoopFrames);
}

// 13 steps of 0.6 reach 7.8. The 14th makes 8.4, which wraps to 0.4 and hides the flame without
// killing it.
TEST_F(Fire, OneShotHidesInTheStepItsAnimationWraps) {
    world::TFire* f = OneShotFlame();
    for (int step = 1; step <= 13; ++step) {
        f->Advance(1);
        ASSERT_TRUE(f->Visible) << "step " << step;
    }
    EXPECT_NEAR(f->Frame, 7.8, 1e-9);
    f->Advance(1);
    EXPECT_FALSE(f->Visible);
    EXPECT_NEAR(f->Frame, 0.4, 1e-9);
    EXPECT_FALSE(f->Deaded());
}

// A step that does not raise Frame counts as a wrap, so a flame with no speed hides at once.
TEST_F(Fire, OneShotStandingStillHidesOnItsFirstStep) {
    world::TFire* f = OneShotFlame();
    f->FrameSpeed = 0;
    f->Advance(1);
    EXPECT_FALSE(f->Visible);
}

// A wrap is noticed only by Frame ending lower than it began. From 1, a long step of 8.4 ends on
// 1.4, which is higher, so the flame stays visible.
TEST_F(Fire, AWholePassLandingLaterDoesNotHideUntilTheNextWrap) {
    world::TFire* f = OneShotFlame();
    f->Frame = 1;
    f->Advance(14); // 8.4 patterns: lands on 1.4
    EXPECT_NEAR(f->Frame, 1.4, 1e-9);
    EXPECT_TRUE(f->Visible);
    f->Advance(12); // 7.2 patterns: wraps to 0.6
    EXPECT_FALSE(f->Visible);
}

TEST_F(Fire, ALoopingFlameNeverHidesItself) {
    auto* f = new world::TFire("EightFlames", 0, 0, 5);
    f->FrameSpeed = world::PatternsPerSecond(20);
    for (int step = 0; step < 100; ++step) f->Advance(1);
    f->FrameSpeed = 0;
    f->Advance(1);
    EXPECT_TRUE(f->Visible);
}

TEST_F(Fire, AHiddenOneShotKeepsAnimatingUntilItsOwnerShowsIt) {
    world::TFire* f = OneShotFlame();
    for (int step = 0; step < 14; ++step) f->Advance(1);
    ASSERT_FALSE(f->Visible);
    for (int step = 0; step < 20; ++step) f->Advance(1); // through another wrap
    EXPECT_FALSE(f->Visible);
    // 20 more steps add 12 patterns to 0.4, and one wrap takes 8 off, leaving 4.4.
    EXPECT_NEAR(f->Frame, 0.4 + 20 * 0.6 - 8, 1e-9);
    // Shown again, it runs to its next wrap and hides there.
    f->Visible = true;
    f->Advance(1);
    EXPECT_TRUE(f->Visible);
    for (int step = 0; step < 12 && f->Visible; ++step) f->Advance(1);
    EXPECT_FALSE(f->Visible);
    EXPECT_LT(f->Frame, f->PrevFrame);
}

// Edges that fall on a half go to the even pixel, so the drawn size can change with the position:
// at Y = 20.5 the 3 rows become 4. The fraction of Frame is cut off, not rounded.
TEST_F(Fire, DrawsItsPatternWithRoundedEdges) {
    auto* f = new world::TFire("EightFlames", 0, 20, 5); // 4 x 3 patterns
    f->Frame = 2.9;                                      // pattern 2
    f->X = 10.5;                                         // 10.5 .. 14.5 -> 10 .. 14
    Draw();
    EXPECT_EQ(Pixel(9, 21), 0);
    EXPECT_EQ(Pixel(10, 21), PatternColour(2));
    EXPECT_EQ(Pixel(13, 21), PatternColour(2));
    EXPECT_EQ(Pixel(14, 21), 0);
    f->X = 11.5; // 11.5 .. 15.5 -> 12 .. 16
    f->Y = 20.5; // 20.5 .. 23.5 -> 20 .. 24
    Draw();
    EXPECT_EQ(Pixel(11, 21), 0);
    EXPECT_EQ(Pixel(12, 21), PatternColour(2));
    EXPECT_EQ(Pixel(15, 21), PatternColour(2));
    EXPECT_EQ(Pixel(16, 21), 0);
    EXPECT_EQ(Pixel(12, 20), PatternColour(2));
    EXPECT_EQ(Pixel(12, 23), PatternColour(2));
    EXPECT_EQ(Pixel(12, 24), 0);
}

} // namespace
