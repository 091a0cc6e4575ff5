// Shots of the player and the monsters, spit and falling bombs.
#pragma once
#include <cstdint>

#include "platform/sprites.h"

namespace world {

// The kinds of bullet, by what they are.
enum TBulletKind : uint8_t {
    btNone = 0,
    btShot = 1, // the player's, or a gun's
    btFreezingSpit = 2,
    btSpit = 3,
    btBomb = 4,
    btFreezingBomb = 5
};
// Whether a kind falls, and explodes where it lands.
bool IsBombKind(uint8_t kind);

class TFire;
class TMonster;
class TPlayer;

class TBullet : public platform::TImageSprite {
public:
    TBullet(uint8_t kind, int32_t slot, double x, double y, double vx, double vy, bool enemy,
            int32_t damage);

    void Collide(platform::TSprite* other) override;
    void Advance(int moveCount) override;

    void CheckCollisions();
    void Explode();

    int32_t Slot = 0;
    uint8_t Kind = 0;
    bool Gravity = false;
    TFire* Explosion = nullptr;
    bool IsBomb = false;
    bool Exploded = false;
    int32_t Damage = 0;
    double VX = 0;
    double VY = 0;
    bool Enemy = false;

private:
    // What Collide does with each kind of sprite; the scans, knowing the kind, call these.
    void Impact();
    void HitMonster(TMonster& m);
    void HitPlayer(TPlayer& p);
    void HitWall();
};

} // namespace world
