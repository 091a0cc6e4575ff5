// The running game's counters, field and screen pictures.
#pragma once
#include <cstdint>
#include <string>

#include "services/captions.h"
#include "world/level.h"

namespace world {

class TPlayer;

// The field the game's sprites move in and leave.
struct TPlayArea {
    double Left = 0, Right = 800, Top = 0, Bottom = 585;
};

// The names the game uses, bound to the members of the module's state.
extern std::string& PlayerName; // the last name entered; offered again in the next entry
extern int32_t& GameScore;
extern int32_t& CurrentLevel;
extern int32_t& Lives;
extern uint8_t& ActiveBonus; // a TBonusKind
extern int32_t& PanelY;      // the left panel's Y while it slides in; the HUD's base line
extern TPlayArea& PlayArea;
extern TPlayer*& Player;
extern shell::TCaption*& LeftPanelCaption;
extern shell::TCaption*& RightPanelCaption;
extern shell::TCaption*& BonusIndicator;
extern shell::TCaption* (&GroundTiles)[GroundTileCount + 1]; // 1-based
extern shell::TCaption*& EnergoOverlay;
extern shell::TCaption*& FreezeOverlay;

enum TBonusKind : uint8_t { bkNone = 0, bkGun = 1, bkEngine = 2, bkEnergo = 3 };

// The counters wrap as 32-bit integers do: the sum is taken on unsigned values, where the wrap
// is defined.
inline int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void ResetGameStateGlobals();
// Drops every sprite reference of the state and keeps the counters (the engine is going away).
void ForgetGameStateSprites();

} // namespace world
