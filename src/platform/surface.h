// RGB565 pictures in memory; the back buffer is one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

constexpr int SurfaceWidth = 800;
constexpr int SurfaceHeight = 600;

// An RGB565 picture in memory; the back buffer is one of these.
class TSurface {
public:
    TSurface(int width = SurfaceWidth, int height = SurfaceHeight);
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Fill(uint16_t colour);
    uint16_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, uint16_t c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
    const uint16_t* Data() const { return pixels_.data(); }
    uint16_t* Data() { return pixels_.data(); }
    // FNV-1a over the pixels, for comparing frames in tests.
    uint64_t Hash() const;

private:
    int width_;
    int height_;
    std::vector<uint16_t> pixels_;
};

inline uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

} // namespace platform
