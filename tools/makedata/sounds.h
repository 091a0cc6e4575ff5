#pragma once
#include <vector>

#include "platform/data_files.h"

namespace makedata {

constexpr int SoundRate = 22050;

// The thirteen sound effects of "Sounds.dxw", none looped.
std::vector<platform::TSoundRecord> MakeSounds();

} // namespace makedata
