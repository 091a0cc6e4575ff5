#pragma once
#include <cstdint>
#include <vector>

namespace makedata {

// "Menu.xm": a calm tune in A minor for the menu screens.
std::vector<uint8_t> MakeMenuTune();
// "Game.xm": a faster, driving tune in D minor for the levels.
std::vector<uint8_t> MakeGameTune();

} // namespace makedata
