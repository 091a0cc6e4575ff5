// Picture lists as the game loads them: the list, then every PNG in it, then the patterns.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/data_files.h"
#include "platform/errors.h"
#include "platform/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        platform::TPictureCollection pictures;
        pictures.LoadFromRecords(platform::ParsePictureList(bytes, "fuzz.dxg"), "fuzz.dxg");
    } catch (const platform::EError&) {}
    return 0;
}
