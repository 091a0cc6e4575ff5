// A drifting cloud: scenery only.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sprites.h"

namespace world {

class TCloud : public platform::TImageSprite {
public:
    TCloud(const std::string& name, int32_t slot, double x, double y, double speed);
    void Advance(int moveCount) override;

    int32_t Slot = 0;
    double Speed = 0;
};

} // namespace world
