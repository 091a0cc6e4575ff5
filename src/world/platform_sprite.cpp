// Platforms: still, patrolling between bounds, or drifting across, with their engine flames.
#include "world/platform_sprite.h"

#include <cmath>

#include "services/input_flags.h"
#include "services/main_form.h"
#include "world/fire.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/pools.h"

namespace world {

namespace {
constexpr int PlatformZ = 4;
// Where the two engine flames hang below the platform's top.
constexpr double EngineDrop = 31, SecondEngineX = 152;
} // namespace

TPlatform::TPlatform(const std::string& name, uint8_t kind, int32_t slot, double x, double y,
                     double minX, double maxX, double speed)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {
    ShowPictureAt(*this, name, x, y, PlatformZ);
    Slot = slot;
    Kind = kind;
    HasEngines = false;
    Speed = 0;
    MinX = 0;
    MaxX = 800;
    if (kind == pkPatrolling) {
        Speed = speed;
        MinX = minX;
        // Compared with X, so the right edge turns at the bound.
        MaxX = maxX - Width;
        HasEngines = true;
    } else if (kind == pkDrifting) {
        Speed = speed;
        HasEngines = true;
    }
    if (HasEngines) {
        Engines[1] = new TFire("EngineFire", static_cast<int>(std::floor(X)),
                               static_cast<int>(std::floor(Y + EngineDrop)), Z());
        Engines[2] = new TFire("EngineFire", static_cast<int>(std::floor(X + SecondEngineX)),
                               static_cast<int>(std::floor(Y + EngineDrop)), Z());
    }
}

void TPlatform::Advance(int moveCount) {
    TImageSprite::Advance(moveCount);
    if (Kind == pkPatrolling) {
        X += Speed / shell::SpeedDivisor;
        // Not clamped: the overshoot stays and the next move leads back.
        if (X > MaxX || X < MinX) Speed = -Speed;
    } else if (Kind == pkDrifting) {
        X += Speed / shell::SpeedDivisor;
        // The flames below still follow in this tick; they die with the platform.
        if (X > PlayArea.Right || X < PlayArea.Left - Width) RemovePlatform(Slot);
    }
    if (HasEngines) {
        Engines[1]->X = X;
        Engines[1]->Y = Y + EngineDrop;
        Engines[2]->X = X + SecondEngineX;
        Engines[2]->Y = Y + EngineDrop;
    }
}

} // namespace world
