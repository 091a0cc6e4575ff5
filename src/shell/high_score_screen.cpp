// The high-score screen: the table and its buttons.
#include "shell/high_score_screen.h"

#include <string>

#include "records/high_scores.h"
#include "services/font_text.h"
#include "services/menu.h"
#include "services/screens.h"
#include "shell/main_menu.h"

namespace shell {

namespace {

// Draws the high-score table as text over a menu screen. ShowHighScores builds the screen,
// HighScoresTick hands DrawHighScoreTable to MenuFrame, and CloseHighScores destroys the title
// before the shared menu goes. Names and scores are read from the records at each drawing, so a
// change to them shows without rebuilding the screen.
struct THighScoreScreenState {
    TCaption* HighScoreTitle = nullptr;
};

THighScoreScreenState State;

constexpr TMenuButtonLayout HighScoreButtons[] = {
    {"ClearButton", 1, 47, 470}, // hiClear
    {"ViewButton", 1, 354, 471}, // hiView
    {"BackButton", 1, 237, 515}, // hiBack
};
constexpr TMenuScreen HighScoreMenu = MenuScreen(scHighScores, hpActive, HighScoreButtons);

constexpr int32_t RankX = 55, NameX = 190, ScoreX = 466;
constexpr int32_t FirstRowY = 200, RowStep = 24;
constexpr uint8_t TableFont = fsMediumActive;

} // namespace

TCaption*& HighScoreTitle = State.HighScoreTitle;

void ShowHighScores() {
    // This can be the first menu screen after a game, reached through world::ShowScreenAfterGame,
    // so it starts the music itself.
    StartMenuMusicOnce();
    SetUpMenu(HighScoreMenu, hiBack, [] { HighScoreTitle = NewScreenTable("HighScoreTable"); });
}

void HighScoresTick(int lagCount) { MenuFrame(lagCount, DrawHighScoreTable); }

void CloseHighScores() {
    DestroySprite(HighScoreTitle);
    TearDownMenu();
}

void DrawHighScoreTable() {
    SetFontStyle(TableFont);
    for (int i = 1; i <= records::TableEntries; ++i) {
        // Rows count from 1, so the first stands at 200 + 24 = 224, not at FirstRowY.
        const int32_t y = FirstRowY + RowStep * i;
        DrawFontText(std::to_string(i), RankX, y);
        DrawFontText(records::HighScores[i].Name, NameX, y);
        DrawFontText(std::to_string(records::HighScores[i].Score), ScoreX, y);
    }
}

void ResetHighScoreScreenGlobals() { State = THighScoreScreenState{}; }

} // namespace shell
