// The running game's counters, field and screen pictures.
#pragma once
#include <cstdint>
#include <string>

#include "services/captions.h"

namespace world {

class TPlayer;

// The field the game's sprites move in and leave.
struct TPlayArea {
    double Left = 0, Right = 800, Top = 0, Bottom = 585;
};

struct TGameState {
    std::string PlayerName; // the last name entered; offered again in the next entry
    int32_t GameScore = 0;
    int32_t CurrentLevel = 0;
    int32_t Lives = 0;
    uint8_t ActiveBonus = 0; // 0 none, 1 gun, 2 engine, 3 energo shield
    int32_t PanelY = 0;      // the left panel's Y while it slides in; the HUD's base line
    TPlayArea PlayArea;
    TPlayer* Player = nullptr;
    shell::TCaption* LeftPanelCaption = nullptr;
    shell::TCaption* RightPanelCaption = nullptr;
    shell::TCaption* BonusIndicator = nullptr;
    shell::TCaption* GroundTiles[9] = {}; // 1-based
    shell::TCaption* EnergoOverlay = nullptr;
    shell::TCaption* FreezeOverlay = nullptr;
};

extern TGameState GameState;

// The names the game uses, bound to the state's members.
extern std::string& PlayerName;
extern int32_t& GameScore;
extern int32_t& CurrentLevel;
extern int32_t& Lives;
extern uint8_t& ActiveBonus;
extern int32_t& PanelY;
extern TPlayArea& PlayArea;
extern TPlayer*& Player;
extern shell::TCaption*& LeftPanelCaption;
extern shell::TCaption*& RightPanelCaption;
extern shell::TCaption*& BonusIndicator;
extern shell::TCaption* (&GroundTiles)[9];
extern shell::TCaption*& EnergoOverlay;
extern shell::TCaption*& FreezeOverlay;

enum TBonusKind : uint8_t { bkNone = 0, bkGun = 1, bkEngine = 2, bkEnergo = 3 };

void ResetGameStateGlobals();
// Drops every sprite reference of the state and keeps the counters (the engine is going away).
void ForgetGameStateSprites();

} // namespace world
