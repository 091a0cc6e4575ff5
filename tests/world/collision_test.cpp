/*
 * Checks two box functions against tables of worked cases: RectsOverlap, which says whether two
 * boxes meet, and GetCollisionSide, which says by which face one box meets an obstacle. Each table
 * row becomes a test of its own through a parameterised suite and takes its name from the row. The
 * overlap test needs no set-up. The face test depends on the global SpeedDivisor, because a face
 * counts as met when it lies within the distance covered in a tick, so its fixture sets that value
 * first and resets the globals afterwards.
 */
#include <gtest/gtest.h>

#include "services/input_flags.h"
#include "shell/reset.h"
#include "world/collision.h"

namespace {

struct TOverlapCase {
    const char* Name;
    // Each box is given as its corner and then its size, not as two corners.
    double X1, Y1, W1, H1, X2, Y2, W2, H2;
    bool Expected;
};

// Borders belong to the boxes: 0..10 and 10..20 overlap, and a box without any size still meets
// what it touches.
const TOverlapCase OverlapCases[] = {
    {"EdgesTouchingSideways", 0, 0, 10, 10, 10, 0, 10, 10, true},
    {"HalfPixelApart", 0, 0, 10, 10, 10.5, 0, 10, 10, false},
    {"EdgesTouchingVertically", 0, 0, 10, 10, 0, 10, 10, 10, true},
    {"VerticalGap", 0, 0, 10, 10, 0, 10.1, 10, 10, false},
    {"ZeroWidthOnTheEdge", 10, 2, 0, 5, 0, 0, 10, 10, true},
    {"ZeroWidthJustOutside", 10.01, 2, 0, 5, 0, 0, 10, 10, false},
    {"PointOnTheCorner", 10, 10, 0, 0, 0, 0, 10, 10, true},
    {"Contained", 2, 2, 3, 3, 0, 0, 10, 10, true},
    {"Containing", 0, 0, 10, 10, 2, 2, 3, 3, true},
    {"LeftOfTheOther", 0, 0, 10, 10, 20, 0, 10, 10, false},
    {"RightOfTheOther", 20, 0, 10, 10, 0, 0, 10, 10, false},
    {"AboveTheOther", 0, 0, 10, 10, 0, 20, 10, 10, false},
    // Wide and flat against narrow: width and height in their places, not swapped.
    {"WideFlatAboveANarrowOne", 0, 0, 100, 5, 50, 10, 5, 5, false},
    {"WideFlatCrossingANarrowTallOne", 0, 10, 100, 5, 50, 0, 5, 50, true},
};

class RectsOverlapCases : public ::testing::TestWithParam<TOverlapCase> {};

TEST_P(RectsOverlapCases, ClosedTest) {
    const TOverlapCase& c = GetParam();
    EXPECT_EQ(world::RectsOverlap(c.X1, c.Y1, c.W1, c.H1, c.X2, c.Y2, c.W2, c.H2), c.Expected);
}

// The test framework needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Boxes, RectsOverlapCases, ::testing::ValuesIn(OverlapCases),
                         [](const auto& p) { return std::string(p.param.Name); });

// Obstacle B is always the box 100..200 x 50..70.
struct TSideCase {
    const char* Name;
    double ALeft, ARight, ATop, ABottom, HSpeed, VSpeed;
    // 0 is no face, 1 left, 2 right, 3 top and 4 bottom of the obstacle. When several are within
    // reach, right beats left, left beats top and top beats bottom.
    uint8_t Expected;
};

// With 30 ms ticks a speed of 200 is 6 pixels a tick, 60 is 1.8.
const TSideCase SideCases[] = {
    {"FallingOntoTheTopWithinATick", 120, 140, 10, 53, 0, 200, 3},
    {"ThreePixelsInIsMoreThanASlowTick", 120, 140, 10, 53, 0, 60, 0},
    {"RisingAwayIsStillAtTheTop", 120, 140, 10, 53, 0, -200, 3},
    {"TopFaceNearTheEndOfTheTolerance", 120, 140, 10, 55.9, 0, 200, 3},
    {"TopFaceJustBeyondTheTolerance", 120, 140, 10, 56.5, 0, 200, 0},
    {"RisingIntoTheBottom", 120, 140, 68, 100, 0, -200, 4},
    {"BottomFaceNearTheEndOfTheTolerance", 120, 140, 64.1, 100, 0, 200, 4},
    {"LeftFace", 90, 103, 40, 100, 200, 0, 1},
    {"LeftFaceMovingAway", 90, 103, 40, 100, -200, 0, 1},
    {"LeftFaceBeyondTheTolerance", 90, 106.5, 40, 100, 200, 0, 0},
    {"RightFace", 197, 230, 40, 100, -200, 0, 2},
    {"RightFaceBeyondTheTolerance", 193.5, 230, 40, 100, -200, 0, 0},
    {"LeftFaceBeatsTheTop", 90, 101, 10, 51, 60, 60, 1},
    // 6000 is 180 pixels a tick: both side faces lie within reach.
    {"RightFaceBeatsTheLeftFace", 150, 250, 40, 100, 6000, 0, 2},
    // 1000 is 30 pixels a tick: top and bottom face both within reach.
    {"TopBeatsTheBottom", 120, 140, 60, 75, 0, 1000, 3},
    {"StandingStillExactlyOnTheTop", 120, 140, 10, 50, 0, 0, 3},
    {"StandingStillJustBelowTheTop", 120, 140, 10, 50.01, 0, 0, 0},
    {"StandingStillExactlyAgainstTheRightFace", 200, 230, 40, 100, 0, 0, 2},
    {"FarAway", 300, 320, 300, 320, 200, 200, 0},
    {"OverlappingDeeplyMeetsNoFace", 120, 140, 55, 65, 200, 200, 0},
};

class CollisionSideCases : public ::testing::TestWithParam<TSideCase> {
protected:
    // The reach on each axis is the size of the speed, whatever its sign, divided by this. At
    // speed 0 it is nothing, so only exact contact counts.
    void SetUp() override { shell::SpeedDivisor = 1000.0 / 30; }
    // Keeps the divisor from leaking into other tests.
    void TearDown() override { shell::ResetAllGlobals(); }
};

TEST_P(CollisionSideCases, FaceMet) {
    const TSideCase& c = GetParam();
    EXPECT_EQ(world::GetCollisionSide(c.ALeft, c.ARight, c.ATop, c.ABottom, 100, 200, 50, 70,
                                      c.HSpeed, c.VSpeed),
              c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Faces, CollisionSideCases, ::testing::ValuesIn(SideCases),
                         [](const auto& p) { return std::string(p.param.Name); });

} // namespace
