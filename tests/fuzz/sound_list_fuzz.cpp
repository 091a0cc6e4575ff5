// Sound lists as the game reads them, then handed to a collection without a device.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/data_files.h"
#include "platform/errors.h"
#include "platform/waves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        platform::TWaveCollection waves;
        waves.LoadFromRecords(
            platform::ParseSoundList(std::vector<uint8_t>(data, data + size), "fuzz.dxw"));
    } catch (const platform::EError&) {}
    return 0;
}
