#pragma once
#include <vector>

#include "platform/data_files.h"

namespace makedata {

// The rate the mixer plays at: the game loads the effects without resampling them.
constexpr int SoundRate = 22050;

// The thirteen sound effects of "Sounds.dxw", none looped.
std::vector<platform::TSoundRecord> MakeSounds();

} // namespace makedata
