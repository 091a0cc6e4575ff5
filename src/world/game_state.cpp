// The running game's counters and sprite references, and forgetting them.
#include "world/game_state.h"

namespace world {

namespace {

// What the game counts and keeps while the engine's sprites come and go.
struct TGameCounters {
    std::string PlayerName;
    int32_t GameScore = 0;
    int32_t CurrentLevel = 0;
    int32_t Lives = 0;
    uint8_t ActiveBonus = 0;
    int32_t PanelY = 0;
    TPlayArea PlayArea;
};

// The sprites of the game the state refers to; the engine owns them.
struct TGameSprites {
    TPlayer* Player = nullptr;
    shell::TCaption* LeftPanelCaption = nullptr;
    shell::TCaption* RightPanelCaption = nullptr;
    shell::TCaption* BonusIndicator = nullptr;
    shell::TCaption* GroundTiles[GroundTileCount + 1] = {};
    shell::TCaption* EnergoOverlay = nullptr;
    shell::TCaption* FreezeOverlay = nullptr;
};

struct TGameState {
    TGameCounters Counters;
    TGameSprites Sprites;
};

TGameState State;

} // namespace

std::string& PlayerName = State.Counters.PlayerName;
int32_t& GameScore = State.Counters.GameScore;
int32_t& CurrentLevel = State.Counters.CurrentLevel;
int32_t& Lives = State.Counters.Lives;
uint8_t& ActiveBonus = State.Counters.ActiveBonus;
int32_t& PanelY = State.Counters.PanelY;
TPlayArea& PlayArea = State.Counters.PlayArea;
TPlayer*& Player = State.Sprites.Player;
shell::TCaption*& LeftPanelCaption = State.Sprites.LeftPanelCaption;
shell::TCaption*& RightPanelCaption = State.Sprites.RightPanelCaption;
shell::TCaption*& BonusIndicator = State.Sprites.BonusIndicator;
shell::TCaption* (&GroundTiles)[GroundTileCount + 1] = State.Sprites.GroundTiles;
shell::TCaption*& EnergoOverlay = State.Sprites.EnergoOverlay;
shell::TCaption*& FreezeOverlay = State.Sprites.FreezeOverlay;

void ResetGameStateGlobals() { State = TGameState{}; }

void ForgetGameStateSprites() { State.Sprites = TGameSprites{}; }

} // namespace world
