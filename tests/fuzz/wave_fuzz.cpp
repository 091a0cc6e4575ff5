// The RIFF WAVE check that guards what is handed to the sound library.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile bool accepted = platform::IsRiffWave(std::vector<uint8_t>(data, data + size));
    (void)accepted;
    return 0;
}
