// Every dialog window is wide enough for what is written on it: the room a text leaves
// on the left of its window, it leaves on the right as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/main_form.h"
#include "shell/name_entry.h"
#include "support/font_extent.h"
#include "world/built_game.h"
#include "world/dialog_layout.h"
#include "world/game_dialog.h"

namespace {

using namespace world;

struct TExtent {
    std::string What;
    int32_t Left, InkEnd;
};

class DialogWindows : public worldtest::BuiltGameTest {
protected:
    void SetUp() override {
        BuiltGameTest::SetUp();
        StartWithBuiltData();
    }
    TExtent Of(const std::string& text, int32_t x) {
        return {text, x, testsupport::BigTextInkEnd(text, x)};
    }
    // Everything a dialog of this kind can write on its window.
    std::vector<TExtent> ExtentsOf(uint8_t kind) {
        std::vector<TExtent> out;
        for (const TDialogText& t : DialogLayouts[kind].Texts)
            if (t.Text) out.push_back(Of(t.Text, t.X));
        if (kind == gdLevelIntro)
            for (int32_t level : {1, 4, 9, 10, 44, 99, 100, 444, 999}) {
                const TLevelIntroCaption c = LevelIntroCaption(level);
                out.push_back(Of(c.Text, c.X));
            }
        if (kind == gdNameEntry) {
            const int32_t cursorW = form->MDXImageList.FindImage("Cursor").PatternWidth();
            out.push_back({"the longest name typing lets in", NameX,
                           testsupport::FarthestTypedInkEnd(shell::NameRightMargin - cursorW)});
        }
        if (kind == gdSendQuery) {
            out.push_back(Of(SendAnswerText.Text, SendAnswerText.X));
            out.push_back(Of(SendWaitText.Text, SendWaitText.X));
        }
        return out;
    }
};

TEST_F(DialogWindows, TheTextRoutineMeasuresTheBigFontAsItDrawsIt) {
    // "B" starts at 119 and is 20 wide; nothing is drawn for a space.
    EXPECT_EQ(testsupport::BigTextInkEnd("AB", 100), 139);
    EXPECT_EQ(testsupport::BigTextInkEnd("AB ", 100), 139);
    EXPECT_EQ(testsupport::BigTextInkEnd(" ", 100), 100);
}

TEST_F(DialogWindows, EveryTextKeepsItsLeftMarginOnTheRightToo) {
    for (uint8_t kind = gdLevelIntro; kind <= gdSendQuery; ++kind) {
        const TDialogLayout& d = DialogLayouts[kind];
        const int32_t x = static_cast<int32_t>(d.X);
        const int32_t width = form->MDXImageList.FindImage(d.Window).PatternWidth();
        const std::vector<TExtent> texts = ExtentsOf(kind);
        ASSERT_FALSE(texts.empty()) << int(kind);
        for (const TExtent& t : texts) {
            SCOPED_TRACE(std::string(d.Window) + " of dialog " + std::to_string(kind) + ": " +
                         t.What);
            const int32_t left = t.Left - x, right = x + width - t.InkEnd;
            EXPECT_GT(left, 0);
            EXPECT_GE(right, left)
                << "text " << t.Left << ".." << t.InkEnd << ", window " << x << ".." << x + width;
        }
        EXPECT_LE(x + width, 800) << d.Window;
    }
}

} // namespace
