// RGB565 pictures in memory.
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

TSurface::TSurface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

void TSurface::Fill(uint16_t colour) {
    // Clearing to black happens every frame: let memset do it.
    if ((colour & 0xFF) == (colour >> 8)) {
        std::memset(pixels_.data(), colour & 0xFF, pixels_.size() * sizeof(uint16_t));
    } else {
        std::fill(pixels_.begin(), pixels_.end(), colour);
    }
}

uint64_t TSurface::Hash() const {
    uint64_t h = 1469598103934665603ULL;
    for (uint16_t p : pixels_) {
        h = (h ^ (p & 0xFF)) * 1099511628211ULL;
        h = (h ^ (p >> 8)) * 1099511628211ULL;
    }
    return h;
}

} // namespace platform
