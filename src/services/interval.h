// The length of one tick, which every countdown of the game loses each tick.
#pragma once
#include <cstdint>

namespace shell {

// The timer's interval, in ms.
int32_t Interval();

} // namespace shell
