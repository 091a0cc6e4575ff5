// The player's actions and the control steps that turn the keys into them.
#include "world/player.h"

#include "services/audio.h"
#include "services/input_flags.h"
#include "services/interval.h"
#include "world/bullet.h"
#include "world/fire.h"
#include "world/game_state.h"
#include "world/pools.h"

namespace world {

namespace {
constexpr double JumpSpeed = -380;
constexpr double WalkSpeed = 150;
constexpr double EngineSpeed = -150;
constexpr double ShotSpeed = 500;
// How long Up must stay held after the jump for the high jump.
constexpr int32_t HighJumpHoldMs = 300;

void ShowJumpFlame(TPlayer& p, const char* picture, int32_t ms) {
    p.JumpFlame->SetImage(picture);
    p.JumpFlame->Visible = true;
    p.JumpFlameTimer = ms;
}
} // namespace

void TPlayer::Jump() {
    VY = JumpSpeed;
    InAir = true;
    ShowJumpFlame(*this, "PlayerJump", 100);
}

void TPlayer::HighJump() {
    VY = JumpSpeed;
    InAir = true;
    ShowJumpFlame(*this, "PlayerHighJump", 200);
}

void TPlayer::Flap() {
    if (VY > 0) {
        VY = VY / 4;
        ShowJumpFlame(*this, "PlayerHighJump", 70);
    }
    if (VY < 0) VY = 0;
}

void TPlayer::MoveLeft() {
    WalkVX = -WalkSpeed;
    Facing = -1;
}

void TPlayer::MoveRight() {
    WalkVX = WalkSpeed;
    Facing = 1;
}

void TPlayer::StopMoving() { WalkVX = 0; }

void TPlayer::EngineUp() {
    VY = EngineSpeed;
    PlatformIndex = 0;
    WallIndex = 0;
}

void TPlayer::Shoot() {
    shell::PlaySoundEffect("Shot", false);
    // The muzzle flame plays once from its first pattern and hides itself.
    GunFlame->Visible = true;
    GunFlame->Frame = 0;
    AddBullet(btShot, false, 0, Facing == 1 ? X + 42 : X + 8, Y + 25.6, ShotSpeed * Facing, 0);
}

void PlayerControls() {
    using namespace shell;
    TPlayer& p = *Player;
    // One shot per press: FirePressed is an edge of Space, CtrlFire a request left by Ctrl.
    if ((CtrlFire || FirePressed) && ActiveBonus == bkGun && p.State == psNormal) p.Shoot();
    CtrlFire = false;

    if (!p.EngineOn) {
        if (p.JumpPhase == 1 && p.JumpHoldTimer > 0) p.JumpHoldTimer -= shell::Interval();
        // A new press of Up while still rising stops the rise.
        if (JumpPress != 0 && p.UpReleased && p.JumpPhase == 2 && p.VY < 0) p.Flap();
        if (!UpHeld && p.JumpPhase == 1) p.JumpPhase = 2;
        if (!p.InAir) {
            p.JumpPhase = 0;
            p.UpReleased = false;
        }
        if (UpHeld && p.JumpPhase == 0 && !p.InAir) {
            p.Jump();
            p.JumpPhase = 1;
            p.JumpHoldTimer = HighJumpHoldMs;
        }
        if (UpHeld && p.JumpPhase == 1 && p.JumpHoldTimer <= 0) {
            p.HighJump();
            p.JumpPhase = 2;
        }
        // A press of Up while falling quarters the fall speed.
        if (JumpPress != 0 && p.InAir && p.VY > 0) p.Flap();
        if (!UpHeld && p.JumpPhase >= 1) p.UpReleased = true;
    } else if (UpHeld) {
        p.EngineUp();
    }

    if (LeftHeld) p.MoveLeft();
    if (RightHeld) p.MoveRight();
    if (!LeftHeld && !RightHeld) p.StopMoving();
}

} // namespace world
