// The start of a game, its tick, and its end.
#include "world/game.h"

#include "records/submit_score.h"
#include "services/audio.h"
#include "services/captions.h"
#include "services/font_text.h"
#include "services/input_flags.h"
#include "services/main_form.h"
#include "services/menu.h"
#include "services/mouse_cursor.h"
#include "services/screens.h"
#include "services/web.h"
#include "world/dialog_layout.h"
#include "world/fire.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/hud.h"
#include "world/level.h"
#include "world/player.h"
#include "world/pools.h"

namespace world {

// Runs one game from its first level to the hand-over to the next screen. StartGame resets the
// counters, builds the scenery and the player and starts level 1; GameTick then takes dialogs and
// keys, play, movement and drawing in that order. An open dialog clears GameRunning, which stops
// play and movement while drawing goes on. EndGame releases the sprites and drops the pointers to
// them. ShowScreenAfterGame must be set before a game can end through CloseGameAndShowHighScores.
void (*ShowScreenAfterGame)() = nullptr;

namespace {

// GameTick adds 1 a tick up to 0, dialog or not, so the left panel slides in over 55 ticks.
constexpr int32_t PanelStartY = -55;
constexpr int32_t BonusIndicatorZ = 7;

platform::TSpriteEngine& Engine() { return shell::MForm->MDXSpriteEngine; }
platform::TDXDraw& Draw() { return shell::MForm->MDXDraw; }

void OpenDialogOnKeys() {
    if (shell::PausePressed) {
        // The dialog stops MoveAll, so a player hidden at this moment could stay hidden behind it.
        Player->Visible = true;
        ShowGameDialog(gdPause);
    }
    // With both keys in one tick the finish query replaces the pause.
    if (shell::EscPressed) {
        Player->Visible = true;
        ShowGameDialog(gdFinishQuery);
    }
}

void PlayBlock() {
    SpawnTick();
    const bool flameShows = Player->JumpFlame && Player->JumpFlame->Visible;
    if (CountHazards() == 0 && !Player->GameOver && !flameShows) {
        Player->ClearBonus();
        ShowGameDialog(gdLevelCompleted);
    }
    // Both still run in the tick that opens the dialog above, as GameRunning is tested only before
    // this call.
    BonusCountdown();
    PlayerControls();
}

void DrawNameEntry() {
    shell::SetFontStyle(shell::fsBig);
    DrawDialogTexts(gdNameEntry);
    shell::DrawFontText(PlayerName, NameX, NameY);
    PlaceNameCursor();
}

void DrawSendQuery() {
    shell::SetFontStyle(shell::fsBig);
    DrawDialogTexts(gdSendQuery);
    if (!SendRequested) {
        DrawDialogText(SendAnswerText);
        return;
    }
    // Cleared first, so one yes sends one result.
    SendRequested = false;
    DrawDialogText(SendWaitText);
    // The waiting frame is on the screen while the submission blocks the tick.
    Draw().ReleaseCanvas();
    Draw().PresentFrame();
    records::SubmitScore(shell::MForm->MidHTTP, *shell::MForm->Backend().System,
                         shell::WebServiceURL(""), PlayerName, GameScore);
    CloseGameDialog();
    CloseGameAndShowHighScores();
}

} // namespace

void ResetGame() {
    ClearPoolFlags();
    ComputeFloorY();
    CurrentLevel = 0;
    GameScore = 0;
    Lives = 3;
    ActiveBonus = bkNone;
    GameDialog = gdNone;
    GameRunning = true;
}

void StartGame() {
    SendRequested = false;
    shell::MenuMusicStarted = false;
    shell::HideMouseCursor();
    shell::CurrentScreen = shell::scGame;
    shell::PlayMusic();
    shell::MenuButtonCount = 0;
    ResetGame();
    shell::UpdateSpeedDivisor();
    shell::ScreenBackground = new shell::TBackground("Background1", 2);
    PanelY = PanelStartY;
    LeftPanelCaption = new shell::TCaption("LeftPanel", 34, PanelY);
    RightPanelCaption = new shell::TCaption("RightPanel", 588, 0);
    Player = new TPlayer("PlayerLeft");
    BonusIndicator = new shell::TCaption("None", 700, 20);
    BonusIndicator->SetZ(BonusIndicatorZ);
    PlayArea = TPlayArea{0, 800, 0, 585};
    for (int i = 1; i <= GroundTileCount; ++i) {
        // Tiles count from 1: tile 1 stands at X 0, tile 2 at 100.
        GroundTiles[i] = new shell::TCaption("Green", (i - 1) * 100, 566);
        // Reads the player's Z, so the player must be made before the tiles.
        GroundTiles[i]->SetZ(Player->Z() - 1);
    }
    StartLevel(1);
}

void GameTick(int lagCount) {
    if (PanelY < 0) {
        ++PanelY;
        LeftPanelCaption->Y = PanelY;
    }

    // A dialog opened here gets its first tick in the next call; otherwise the same PausePressed
    // would open the pause and close it at once.
    if (GameDialog == gdNone) {
        OpenDialogOnKeys();
    } else {
        GameDialogTick();
        // A game ended by its dialog draws nothing more: the next tick is the table's.
        if (shell::CurrentScreen != shell::scGame) return;
    }

    if (GameRunning && (Player->State == psAppearing || Player->State == psNormal)) PlayBlock();

    Draw().ClearBackBuffer();
    Engine().FreeDead();
    if (GameRunning) Engine().MoveAll(lagCount);
    // MoveAll is skipped while a dialog is open, so the cursor has to be advanced by hand.
    if (GameDialog == gdNameEntry) shell::TextCursor->Advance(lagCount);
    Engine().DrawAll();
    DrawHud();
    if (GameDialog == gdNameEntry) DrawNameEntry();
    // Must stay the last drawing step: sending ends the game inside it, and Player and the other
    // sprite pointers are null afterwards.
    if (GameDialog == gdSendQuery) DrawSendQuery();
    Draw().ReleaseCanvas();
    Draw().PresentFrame();
}

void EndGame() {
    // Leaving scGame lets GameTick see, after GameDialogTick, that the game has ended.
    shell::CurrentScreen = shell::scNone;
    Player->ClearBonus();
    if (Player->State == psFrozen) platform::ReleaseSprite(FreezeOverlay);
    platform::ReleaseSprite(shell::ScreenBackground);
    platform::ReleaseSprite(LeftPanelCaption);
    platform::ReleaseSprite(RightPanelCaption);
    platform::ReleaseSprite(Player->JumpFlame);
    platform::ReleaseSprite(BonusIndicator);
    // Released last: removing a platform still reads whether he rides it.
    ClearLevelObjects();
    RemoveGroundTiles();
    platform::ReleaseSprite(Player);
    Engine().FreeDead();
    // The engine has freed them all; nothing of the game may be reached through these now.
    ForgetGameStateSprites();
    // Kept with the dialog's state, so ForgetGameStateSprites does not reach it.
    GameDialogWindow = nullptr;
}

void CloseGameAndShowHighScores() {
    EndGame();
    Engine().FreeDead();
    ShowScreenAfterGame();
}

} // namespace world
