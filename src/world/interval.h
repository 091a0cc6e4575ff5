// The length of one tick, which every countdown of the world loses each tick.
#pragma once
#include <cstdint>

namespace world {

// The timer's interval, in ms.
int32_t Interval();

} // namespace world
