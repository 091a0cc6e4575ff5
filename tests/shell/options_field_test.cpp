// The free text's field on the options screen is drawn as long as typing lets the text run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/keys.h"
#include "services/main_form.h"
#include "services/menu.h"
#include "services/screens.h"
#include "shell/main_menu.h"
#include "shell/options_screen.h"
#include "support/font_extent.h"
#include "world/built_game.h"

namespace {

class OptionsField : public worldtest::BuiltGameTest {
protected:
    void SetUp() override {
        BuiltGameTest::SetUp();
        StartWithBuiltData();
        shell::MenuSelected = shell::miOptions;
        KeyDown(platform::vk::Return);
        Tick();
    }
    int Brightness(int x, int y) {
        const uint16_t c = Pixel(x, y);
        return ((c >> 11) << 3) + (((c >> 5) & 63) << 2) + ((c & 31) << 3);
    }
    // A pixel of a line: it stands out from the rows a little above and below it.
    bool OnLine(int x, int y) {
        const int b = Brightness(x, y);
        return std::abs(b - Brightness(x, y - 3)) > 60 && std::abs(b - Brightness(x, y + 3)) > 60;
    }
};

TEST_F(OptionsField, TheUnderlineEndsWhereTypedTextCanEnd) {
    ASSERT_EQ(shell::CurrentScreen, shell::scOptions);
    const int cursorW = form->MDXImageList.FindImage("Cursor").PatternWidth();
    const int32_t farthest = testsupport::FarthestTypedInkEnd(shell::FreeTextRightMargin - cursorW);
    // The underline: the longest line in the band under the free text that starts at
    // the field's left edge.
    int lineY = -1, lineEnd = -1;
    for (int y = shell::FreeTextY + 16; y < shell::FreeTextY + 48; ++y) {
        int x = shell::FreeTextX - 12;
        while (x < shell::FreeTextX && !OnLine(x, y)) ++x;
        if (x == shell::FreeTextX) continue;
        while (x < 800 && OnLine(x, y)) ++x;
        if (x > lineEnd) {
            lineEnd = x;
            lineY = y;
        }
    }
    ASSERT_GE(lineY, 0) << "no underline under the free text";
    // Whatever letters go in lie on the line, and the line runs no further.
    EXPECT_GE(lineEnd, farthest) << "at y " << lineY;
    EXPECT_LE(lineEnd, farthest + 4) << "at y " << lineY;
}

} // namespace
