/*
 * Packs a float signal into a complete WAVE file in memory, writing a 44-byte header and then the
 * samples, with numbers low byte first.
 */
#include "makedata/wave_writer.h"

#include <algorithm>
#include <cmath>

namespace makedata {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The tag must have four characters; its terminating zero is not written.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

std::vector<uint8_t> EncodeWave(const TSignal& signal, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(signal.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // This size leaves out the first 8 bytes: 1323 samples make 2646 data bytes, 2682 here and a
    // file of 2690.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * 2);
    Put16(out, 2);  // bytes per frame
    Put16(out, 16); // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : signal) {
        // Clamping comes first because a larger value would wrap in 16 bits; -1 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

} // namespace makedata
