/*
 * Draws text in the numbered font styles and checks where glyphs land, by their colours, and what
 * the drawing leaves in the shared last-character position and index. The text cursor is placed
 * from those two values, so its tests draw the text first and then place the cursor. The digit
 * counter is tested alone, without the fixture.
 */
#include <gtest/gtest.h>

#include "services/captions.h"
#include "services/font_text.h"
#include "support/game_fixture.h"

namespace {

using testsupport::GlyphColour;

class FontText : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        GameTest::StartUp();
        form->MDXDraw.ClearBackBuffer();
    }
    // The number GlyphColour takes: '0' (48) gives 1 and 'A' (65) gives 18. LastCharIndex is one
    // higher for the same character.
    static int Glyph(char c) { return c - 47; }
};

TEST_F(FontText, BigFontTightensEachAdvance) {
    shell::SetFontStyle(3);
    shell::DrawFontText("AB", 100, 10);
    EXPECT_EQ(Pixel(100, 10), GlyphColour(3, Glyph('A')));
    EXPECT_EQ(Pixel(119, 10), GlyphColour(3, Glyph('B')));
    // The position after the last glyph: "A" moves 19 to 119 and "B" moves 18 to 137.
    EXPECT_EQ(shell::LastCharX, 137);
    EXPECT_EQ(shell::LastCharIndex, 20);
}

TEST_F(FontText, MediumFontUsesTheAdvancesAsTheyAre) {
    shell::SetFontStyle(2);
    shell::DrawFontText("10", 55, 224);
    EXPECT_EQ(Pixel(55, 224), GlyphColour(2, Glyph('1')));
    EXPECT_EQ(Pixel(66, 224), GlyphColour(2, Glyph('0')));
    EXPECT_EQ(shell::LastCharX, 79);
}

TEST_F(FontText, SpacesMoveTheWholePartOfAFifthOfTheFrame) {
    shell::SetFontStyle(1);
    shell::DrawFontText("A ", 0, 0);
    EXPECT_EQ(shell::LastCharX, 17 + 4);
    // A space sets the index too: 32 - 46 = -14, so code reading it must expect negative values.
    EXPECT_EQ(shell::LastCharIndex, -14);
    shell::SetFontStyle(3);
    shell::DrawFontText(" A", 0, 0);
    EXPECT_EQ(Pixel(8, 0), GlyphColour(3, Glyph('A')));
}

TEST_F(FontText, EmptyTextChangesNothing) {
    shell::SetFontStyle(0);
    shell::DrawFontText("Z", 300, 20);
    const uint64_t frame = form->MDXDraw.Surface().Hash();
    shell::DrawFontText("", 10, 10);
    // Still the values "Z" left: 300 + 15, and 90 - 46 = 44.
    EXPECT_EQ(shell::LastCharX, 315);
    EXPECT_EQ(shell::LastCharIndex, 44);
    EXPECT_EQ(form->MDXDraw.Surface().Hash(), frame);
}

TEST_F(FontText, ACharacterNoFontHoldsDrawsNothingAndMovesLikeASpace) {
    shell::SetFontStyle(2);
    shell::DrawFontText("a!", 100, 0);
    // Two characters without a glyph move 4 each.
    EXPECT_EQ(shell::LastCharX, 108);
    EXPECT_EQ(shell::LastCharIndex, '!' - 46);
    for (int x = 90; x < 140; ++x) EXPECT_EQ(Pixel(x, 0), 0) << x;
}

TEST_F(FontText, UnknownStylesKeepThePicture) {
    shell::SetFontStyle(1);
    shell::SetFontStyle(9);
    // Style 9 is stored, but the picture chosen for style 1 stays.
    EXPECT_EQ(shell::FontImageName, "Font_medium_inactive");
    EXPECT_EQ(shell::FontStyle, 9);
}

TEST(ExtraDigits, CountsTheBoundsReached) {
    // Each of 10, 100, 1000, 10000 and 100000 that is reached adds one, so 9999 gives 3 and larger
    // numbers stop at 5.
    const std::pair<int32_t, int32_t> cases[] = {{-50, 0},    {0, 0},         {9, 0},    {10, 1},
                                                 {99, 1},     {100, 2},       {9999, 3}, {99999, 4},
                                                 {100000, 5}, {2147483647, 5}};
    for (auto [n, digits] : cases) EXPECT_EQ(shell::ExtraDigits(n), digits) << n;
}

class TextCursorRule : public FontText {
protected:
    void SetUp() override {
        FontText::SetUp();
        shell::TextCursor = new shell::TCursorCaption("Cursor", 0, 390); // 16 pixels wide
        shell::SetFontStyle(3);
    }
};

TEST_F(TextCursorRule, CentresTheCursorUnderTheLastGlyph) {
    shell::DrawFontText("HELLO", 294, 367);
    // "O" has a big advance of 22: (LastCharX + 2) - 22 - (16 - 22) / 2
    const double expected = (shell::LastCharX + 2) - 22 - (16 - 22) / 2.0;
    shell::PlaceTextCursor(292, "HELLO");
    EXPECT_DOUBLE_EQ(shell::TextCursor->X, expected);
}

TEST_F(TextCursorRule, NeverLeftOfTheMinimumAndAtItForAnEmptyText) {
    shell::DrawFontText("W", 280, 0);
    shell::PlaceTextCursor(292, "W");
    EXPECT_DOUBLE_EQ(shell::TextCursor->X, 292);
    // Leaves the last position far to the right; the empty text must make the cursor ignore it.
    shell::DrawFontText("WWWWWW", 294, 0);
    shell::PlaceTextCursor(290, "");
    EXPECT_DOUBLE_EQ(shell::TextCursor->X, 290);
}

TEST_F(TextCursorRule, AfterASpaceTheCursorMeasuresASpacesGap) {
    shell::DrawFontText("AB ", 294, 0);
    shell::PlaceTextCursor(292, "AB ");
    // A space has no glyph to centre under, so its gap of 8 serves as the width, which gives
    // LastCharX - 10.
    EXPECT_DOUBLE_EQ(shell::TextCursor->X, (shell::LastCharX + 2) - 8 - (16 - 8) / 2.0);
}

} // namespace
