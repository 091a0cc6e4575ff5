// The player's making, pictures, drawing and the sprites that follow him.
#include "world/player.h"

#include <cmath>

#include "services/captions.h"
#include "services/interval.h"
#include "services/main_form.h"
#include "world/fire.h"
#include "world/game_state.h"

namespace world {

namespace {
constexpr double SizeFactor = 0.8;
constexpr int PlayerZ = 5;
constexpr double StartX = 500, StartY = 100;
// Walking animation, patterns per second.
constexpr double WalkPatterns = 15;
} // namespace

// The order matters: JumpFlame must exist before UpdateImage, which reads it unchecked, and
// Respawn comes last, replacing psCreated with psAppearing and filling Energy.
TPlayer::TPlayer(const std::string& /*name: the picture follows the facing from the first tick*/)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {
    X = StartX;
    Y = StartY;
    SetZ(PlayerZ);
    JumpFlame = new TFire("PlayerJump", static_cast<int>(std::floor(X + 12)),
                          static_cast<int>(std::floor(Y + 68)), Z());
    JumpFlame->Visible = false;
    UpdateImage();
    SetHitBox();
    EngineOn = false;
    InAir = false;
    PlatformIndex = 0;
    WallIndex = 0;
    State = psCreated;
    VX = VY = WalkVX = 0;
    GameOver = false;
    Respawn();
}

void TPlayer::SetImage(const std::string& name) {
    shell::ShowScaledPicture(*this, name, SizeFactor);
}

// Offsets from X: at X = 500 the body spans 525 to 547 and the item box 514 to 549. The narrower
// body meets platforms, walls and water, the wider box items and monsters.
void TPlayer::SetHitBox() {
    ItemBox = TPlayerBox{14, 49, 49 - 14};
    BodyBox = TPlayerBox{25, 47, 47 - 25};
}

void TPlayer::UpdateImage() {
    const int interval = shell::Interval();
    // The flame disappears in the tick after its timer has run out.
    if (JumpFlame->Visible) {
        if (JumpFlameTimer > 0) {
            JumpFlameTimer -= interval;
        } else {
            JumpFlame->Visible = false;
        }
    }
    // Any Facing but 1 counts as left, including the initial 0. Facing right with the gun gives
    // "PlayerRightGun".
    std::string name = Facing == 1 ? "PlayerRight" : "PlayerLeft";
    if (ActiveBonus == bkGun) name += "Gun";
    if (ActiveBonus == bkEngine) name += "Engine";
    SetImage(name);
    FrameCount = Image->PatternCount();
    LoopFrames = true;
    // Standing or in the air keeps the pattern last shown.
    FrameSpeed = (WalkVX == 0 || InAir) ? 0 : interval / 1000.0 * WalkPatterns;
    // EngineUp makes VY negative, so the flame burns while the player rises and goes out once
    // gravity has turned him.
    if (ActiveBonus == bkEngine && EngineFlame) EngineFlame->Visible = VY < 0;
    if (ActiveBonus == bkGun && GunFlame)
        GunFlame->SetImage(Facing == 1 ? "ShootFireRight" : "ShootFireLeft");
}

void TPlayer::Render() {
    if (Visible) shell::RenderStretched(*this);
}

// Advance calls this last, after collisions have corrected X and Y; earlier, the attached sprites
// would show at a place the player has already left.
void TPlayer::AttachSprites() {
    if (ActiveBonus == bkEngine && EngineFlame) {
        EngineFlame->X = Facing == 1 ? X + 8 : X + 47.2;
        EngineFlame->Y = Y + 42.4;
    }
    if (ActiveBonus == bkEnergo && EnergoOverlay) {
        EnergoOverlay->X = X;
        EnergoOverlay->Y = Y;
    }
    if (ActiveBonus == bkGun && GunFlame) {
        // Facing left, the flame's own width is subtracted so that its right edge meets X: at X =
        // 300, a flame 20 wide starts at 280.
        GunFlame->X = Facing == 1 ? X + Width : X - GunFlame->Width;
        GunFlame->Y = Y + 25.6 - 3;
    }
    if (State == psFrozen && FreezeOverlay) {
        FreezeOverlay->X = X;
        FreezeOverlay->Y = Y;
    }
    JumpFlame->X = Facing == 1 ? X + 5.6 : X + 12;
    JumpFlame->Y = Y + 68;
}

} // namespace world
