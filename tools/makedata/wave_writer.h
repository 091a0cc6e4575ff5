#pragma once
#include <cstdint>
#include <vector>

#include "makedata/synth.h"

namespace makedata {

// A RIFF WAVE file: 16-bit mono PCM at the given rate; samples are clipped to -1..1.
std::vector<uint8_t> EncodeWave(const TSignal& signal, int sampleRate);

} // namespace makedata
