// Still, patrolling and drifting platforms.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sprites.h"

namespace world {

class TFire;

enum TPlatformKind : uint8_t { pkPatrolling = 0, pkStill = 1, pkDrifting = 3 };

class TPlatform : public platform::TImageSprite {
public:
    TPlatform(const std::string& name, uint8_t kind, int32_t slot, double x, double y, double minX,
              double maxX, double speed);
    void Advance(int moveCount) override;

    int32_t Slot = 0;
    uint8_t Kind = 0;
    bool HasEngines = false;
    TFire* Engines[3] = {}; // 1-based
    // Signed, negative to the left. The player riding the platform adds it to his own speed.
    double Speed = 0;
    double MinX = 0;
    // Bounds X, the left edge: a patrol given maxX 700 with a Width of 100 turns beyond 600.
    double MaxX = 800;
};

} // namespace world
