// The player character: movement, controls and life.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sprites.h"

namespace world {

class TFire;
class TPlatform;
class TWall;
class TLevelItem;
class TMonster;

enum TPlayerState : uint8_t {
    psCreated = 0,
    psAppearing = 1,
    psNormal = 2,
    psFrozen = 3,
    psDying = 4
};

// A box across the sprite's full height: X + Left to X + Right.
struct TPlayerBox {
    int32_t Left = 0, Right = 0, Width = 0;
};

class TPlayer : public platform::TImageSprite {
public:
    explicit TPlayer(const std::string& name);

    void Collide(platform::TSprite* other) override;
    void Render() override;
    void Advance(int moveCount) override;

    void SetImage(const std::string& name);
    void UpdateImage();
    void SetHitBox();
    void AttachSprites();
    void CheckCollisions();
    bool NeedsToFall();

    // Actions.
    void Jump();
    void HighJump();
    void Flap();
    void MoveLeft();
    void MoveRight();
    void StopMoving();
    void EngineUp();
    void Shoot();

    // Life.
    void Respawn();
    void SetNormal();
    void Freeze();
    void StartDying();
    void Hit(int32_t damage);
    void Die();
    void GiveBonus(uint8_t kind);
    void ClearBonus();

    int32_t Energy = 0;
    bool EngineOn = false;
    double VX = 0;
    double VY = 0;
    double WalkVX = 0;
    int32_t EnergyBlinkTimer = 0;
    int32_t JumpHoldTimer = 0;
    int32_t JumpPhase = 0;
    bool UpReleased = false;
    bool InAir = false;
    bool OverWater = false;
    int32_t PlatformIndex = 0;
    int32_t WallIndex = 0;
    uint8_t State = 0;
    int32_t StateTimer = 0;
    int32_t BonusTime = 0;
    int32_t Facing = 0;
    TPlayerBox ItemBox;
    TPlayerBox BodyBox;
    TFire* EngineFlame = nullptr;
    TFire* GunFlame = nullptr;
    TFire* JumpFlame = nullptr;
    int32_t JumpFlameTimer = 0;
    bool GameOver = false;

private:
    // The appearing, dying and frozen countdowns of one tick.
    void CountDownStates();
    void BlinkDown();
    void LandOnPlatform(TPlatform* p);
    void HitWall(TWall* w);
    void Touch(TLevelItem* item);
    void Touch(TMonster* monster);
};

// The control steps of the game tick: fire, the CtrlFire reset, the jump steps or the engine,
// walking. The game tick runs them inside its play block only (no dialog open at the block's
// start, the player appearing or normal).
void PlayerControls();
// The bonus countdown of the game tick, run in the same play block before the control steps.
void BonusCountdown();

} // namespace world
