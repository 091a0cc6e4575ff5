// Bombs, mines, dynamite and the bonus items that lie on the field.
#pragma once
#include <cstdint>

#include "platform/sprites.h"

namespace world {

class TFire;

enum TLevelItemKind : uint8_t {
    ikNone = 0,
    ikBomb = 1,
    ikMine = 2,
    ikDynamite = 3,
    ikGun = 4,
    ikMoney10 = 5,
    ikMoney20 = 6,
    ikMoney50 = 7,
    ikEngine = 8,
    ikMegaBomb = 9,
    ikEnergo = 10,
    ikLife = 11
};
// Bombs, mines and dynamite: the items that are lit and explode, and that a level is cleared of.
inline bool IsHazard(uint8_t kind) { return kind >= ikBomb && kind <= ikDynamite; }

enum TLevelItemPhase : uint8_t { ipAppearing = 0, ipArmed = 1, ipBurning = 2, ipExploded = 3 };

class TLevelItem : public platform::TImageSprite {
public:
    TLevelItem(uint8_t kind, int32_t slot, double x, double y);

    void Render() override;
    void Advance(int moveCount) override;

    void SetImage(const std::string& name);
    void StartAppearing();
    void Arm();
    void LightFuse();
    void Explode();

    int32_t Slot = 0;
    uint8_t Kind = 0;
    uint8_t Phase = 0;
    int32_t Lifetime = 0;
    int32_t Fuse = 0;
    double PrevFrame = 0;
    TFire* Flame = nullptr;
    bool Explosive = false;
    bool HasFlame = false;
};

} // namespace world
