// The seven kinds of monster.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sprites.h"
#include "world/level.h"

namespace world {

class TFire;
class TWall;

enum TMonsterState : uint8_t { msCreating = 0, msAlive = 1, msExploding = 2 };

// The two kinds that walk the platforms: they are built with the level, the others fly in.
enum TWalkerKind : int32_t { mkWalker = 1, mkGunWalker = 4 };
inline bool IsWalker(int32_t kind) { return kind == mkWalker || kind == mkGunWalker; }

// Per-kind tables, indexed by kind 1 to 7 (row 0 unused); the two-column ones by gun or engine
// 1, 2.
extern const int32_t MonsterMuzzleX[MonsterKinds + 1];
extern const int32_t MonsterMuzzleY[MonsterKinds + 1];
extern const int32_t MonsterEngineX[MonsterKinds + 1][3];
extern const int32_t MonsterEngineY[MonsterKinds + 1];
extern const uint8_t MonsterSideEngine[MonsterKinds + 1];
extern const uint8_t MonsterFixedMuzzle[MonsterKinds + 1];
extern const int32_t MonsterEngineCount[MonsterKinds + 1];
extern const int32_t MonsterDamage[MonsterKinds + 1];
extern const int32_t MonsterHitPoints[MonsterKinds + 1];
extern const int32_t MonsterPoints[MonsterKinds + 1];
extern const int32_t MonsterGunInterval[MonsterKinds + 1][3];
extern const int32_t MonsterRandSpeedMax[MonsterKinds + 1];
extern const int32_t MonsterRandSpeedMin[MonsterKinds + 1];

class TMonster : public platform::TImageSprite {
public:
    TMonster(int32_t kind, int32_t slot, double x, double y);

    void Collide(platform::TSprite* other) override;
    void Advance(int moveCount) override;

    void Activate();
    void SetAlive();
    void PlaceOnPlatform(int32_t index, double offset, double speed);
    void Explode();
    void Shoot(int32_t gun);
    void CheckWalls();
    void UpdateImage();
    void SetImage(const std::string& name);
    void UpdateEngines();
    void CheckEntered();

    int32_t Slot = 0;
    int32_t Kind = 0;
    uint8_t State = 0;
    int32_t Damage = 0;
    int32_t HitPoints = 0;
    int32_t Points = 0;
    uint8_t GunBullet[3] = {}; // 1-based
    int32_t GunTimer[3] = {};  // 1-based
    int32_t GunCount = 0;
    int32_t PlatformIndex = 0;
    double VX = 0;
    double VY = 0;
    double WalkSpeed = 0;
    bool FixedMuzzle = false;
    bool SideEngine = false;
    int32_t RandSpeedMax = 0;
    int32_t RandSpeedMin = 0;
    TFire* Engines[3] = {}; // 1-based
    int32_t EngineCount = 0;
    TFire* Explosion = nullptr;
    bool HasExplosion = false;
    bool Entered = false;

private:
    void HitWall(const TWall& w); // what Collide does with a wall

    // The picture UpdateImage showed last, so that an unchanged one is not looked up by name.
    const char* shownPicture_ = nullptr;
    const platform::TPictureCollectionItem* shownImage_ = nullptr;
};

// 1 when v >= 0, else -1.
int32_t SignOf(double v);

} // namespace world
