// The running game's counters, field and screen pictures, and their reset.
#include "world/game_state.h"

namespace world {

TGameState GameState;

std::string& PlayerName = GameState.PlayerName;
int32_t& GameScore = GameState.GameScore;
int32_t& CurrentLevel = GameState.CurrentLevel;
int32_t& Lives = GameState.Lives;
uint8_t& ActiveBonus = GameState.ActiveBonus;
int32_t& PanelY = GameState.PanelY;
TPlayArea& PlayArea = GameState.PlayArea;
TPlayer*& Player = GameState.Player;
shell::TCaption*& LeftPanelCaption = GameState.LeftPanelCaption;
shell::TCaption*& RightPanelCaption = GameState.RightPanelCaption;
shell::TCaption*& BonusIndicator = GameState.BonusIndicator;
shell::TCaption* (&GroundTiles)[9] = GameState.GroundTiles;
shell::TCaption*& EnergoOverlay = GameState.EnergoOverlay;
shell::TCaption*& FreezeOverlay = GameState.FreezeOverlay;

void ResetGameStateGlobals() { GameState = TGameState{}; }

void ForgetGameStateSprites() {
    TGameState fresh;
    fresh.PlayerName = GameState.PlayerName;
    fresh.GameScore = GameState.GameScore;
    fresh.CurrentLevel = GameState.CurrentLevel;
    fresh.Lives = GameState.Lives;
    fresh.ActiveBonus = GameState.ActiveBonus;
    fresh.PanelY = GameState.PanelY;
    fresh.PlayArea = GameState.PlayArea;
    GameState = fresh;
}

} // namespace world
