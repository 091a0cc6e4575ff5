// The head-up display: dialog captions, panel numbers, the energy bar and the bonus time.
#include "world/hud.h"

#include <cmath>
#include <string>

#include "services/font_text.h"
#include "services/interval.h"
#include "services/main_form.h"
#include "world/dialog_layout.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/player.h"

namespace world {

namespace {

constexpr int32_t BarColumns = 54, BarRightX = 654, BarY = 34;
constexpr int32_t FullEnergy = 5, LowEnergy = 2;

// The text starts step pixels further left for each extra digit, so the last digit keeps its
// place: with two extra digits the score starts at 160 - 12 = 148.
void DrawNumber(int32_t n, int32_t rightX, int32_t step, int32_t y) {
    shell::DrawFontText(std::to_string(n), rightX - step * shell::ExtraDigits(n), y);
}

void DrawDialogCaption() {
    if (GameDialog < gdLevelIntro || GameDialog > gdGameOver) return;
    shell::SetFontStyle(shell::fsBig);
    if (GameDialog == gdLevelIntro) {
        const TLevelIntroCaption c = LevelIntroCaption(CurrentLevel);
        shell::DrawFontText(c.Text, c.X, c.Y);
        return;
    }
    DrawDialogTexts(GameDialog);
}

} // namespace

int32_t CoveredEnergyColumns(int32_t energy, int32_t blinkTimer) {
    // At energy 2 or less the whole bar is covered while the timer's hundreds are even, such as
    // 200 to 299, which makes it flash.
    if ((blinkTimer / 100) % 2 == 0 && energy <= LowEnergy) return BarColumns;
    // Energy 3 of 5 fills floor(32.4) = 32 columns and leaves 22 covered. Energy above 5 gives a
    // negative count, for which DrawHud's loop draws nothing.
    return BarColumns -
           static_cast<int32_t>(std::floor(energy / static_cast<double>(FullEnergy) * BarColumns));
}

void DrawHud() {
    DrawDialogCaption();

    shell::SetFontStyle(shell::fsSmall);
    // The three numbers slide in with the panel; the bar and the bonus time stay at fixed heights.
    const int32_t y = PanelY + 31;
    DrawNumber(CurrentLevel, 63, 6, y);
    DrawNumber(GameScore, 160, 6, y);
    DrawNumber(Lives, 252, 6, y);

    // The bar flashes on a counter of its own while the energy is low.
    if (Player->EnergyBlinkTimer > 0) {
        Player->EnergyBlinkTimer -= shell::Interval();
    } else {
        Player->EnergyBlinkTimer = 400;
    }
    const int32_t covered = CoveredEnergyColumns(Player->Energy, Player->EnergyBlinkTimer);
    const platform::TPictureCollectionItem& bar = shell::MForm->MDXImageList.FindImage("HealthBar");
    platform::TSurface& surface = shell::MForm->MDXDraw.Surface();
    for (int32_t i = 0; i < covered; ++i) bar.DrawPattern(surface, BarRightX - i, BarY, 0);

    // Whole seconds, cut off: 4999 ms shows 4.
    DrawNumber(Player->BonusTime / 1000, 737, 6, 23);
}

} // namespace world
