// The high-score screen: the table and its buttons.
#include "shell/high_score_screen.h"

#include <string>

#include "records/high_scores.h"
#include "shell/font_text.h"
#include "shell/main_menu.h"
#include "shell/menu.h"
#include "shell/screens.h"

namespace shell {

namespace {

struct THighScoreScreenState {
    TCaption* HighScoreTitle = nullptr;
};

THighScoreScreenState State;

// Here the highlighted button shows the "_Active" picture.
constexpr TMenuButtonLayout HighScoreButtons[] = {
    {"ClearButton_Active", "ClearButton_Inactive", 1, 1, 47, 470},
    {"ViewButton_Active", "ViewButton_Inactive", 1, 1, 354, 471},
    {"BackButton_Active", "BackButton_Inactive", 1, 1, 237, 515},
};
constexpr TMenuScreen HighScoreMenu = MenuScreen(scHighScores, HighScoreButtons);

constexpr int32_t RankX = 55, NameX = 190, ScoreX = 466;
constexpr int32_t FirstRowY = 200, RowStep = 24;
constexpr uint8_t TableFont = fsMediumActive;

} // namespace

TCaption*& HighScoreTitle = State.HighScoreTitle;

void ShowHighScores() {
    StartMenuMusicOnce();
    SetUpMenu(HighScoreMenu, hiBack,
              [] { HighScoreTitle = new TCaption("HighScoreTable", 26, 126); });
}

void HighScoresTick(int lagCount) { MenuFrame(lagCount, DrawHighScoreTable); }

void CloseHighScores() {
    DestroySprite(HighScoreTitle);
    TearDownMenu();
}

void DrawHighScoreTable() {
    SetFontStyle(TableFont);
    for (int i = 1; i <= 10; ++i) {
        const int32_t y = FirstRowY + RowStep * i;
        DrawFontText(std::to_string(i), RankX, y);
        DrawFontText(records::HighScores[i].Name, NameX, y);
        DrawFontText(std::to_string(records::HighScores[i].Score), ScoreX, y);
    }
}

void ResetHighScoreScreenGlobals() { State = THighScoreScreenState{}; }

} // namespace shell
