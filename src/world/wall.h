// A still wall block.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sprites.h"

namespace world {

class TWall : public platform::TImageSprite {
public:
    TWall(const std::string& name, int32_t slot, double x, double y);

    int32_t Slot = 0;
};

} // namespace world
