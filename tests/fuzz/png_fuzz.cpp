// The PNG decoder on its own; a picture it accepts must hold exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/errors.h"
#include "platform/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const platform::TRgbImage image =
            platform::DecodePng(std::vector<uint8_t>(data, data + size));
        if (image.Width <= 0 || image.Height <= 0 ||
            image.Width > static_cast<int>(platform::MaxPictureSide) ||
            image.Height > static_cast<int>(platform::MaxPictureSide) ||
            image.Pixels.size() !=
                static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 3) {
            std::abort();
        }
    } catch (const platform::EError&) {}
    return 0;
}
