// RGB565 pictures in memory; the back buffer is one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/frame_recorder.h"
#include "platform/pixel_rows.h"

namespace platform {

constexpr int SurfaceWidth = 800;
constexpr int SurfaceHeight = 600;

// An RGB565 picture in memory; the back buffer is one of these.
//
// A recording surface (the back buffer) hands its drawing calls to its recorder and runs
// them only when its pixels are read, drawing again only where the frame differs from the
// last (see TFrameRecorder). Every read sees the same pixels as drawing at once would
// give; the pixels are the result of the calls, so a read through a const surface may
// still run them.
class TSurface {
public:
    // Tiles of 64 pixels cost least in the game's frames; tests pick smaller ones to put
    // many tile edges on a small surface.
    static constexpr int DefaultTileShift = 6;
    TSurface(int width = SurfaceWidth, int height = SurfaceHeight,
             int tileShift = DefaultTileShift);
    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect Whole() const { return TRect{0, 0, width_, height_}; }
    void Fill(uint16_t colour);
    // Draws a picture's call now, or on a recording surface keeps it for when the pixels
    // are read.
    void Paint(const TDrawCall& call) {
        if (recording_)
            recorder_.Record(call);
        else
            PaintNow(call);
    }
    uint16_t Pixel(int x, int y) const {
        Flush();
        return pixels_[static_cast<size_t>(y) * width_ + x];
    }
    void SetPixel(int x, int y, uint16_t c) { Data()[static_cast<size_t>(y) * width_ + x] = c; }
    const uint16_t* Data() const {
        Flush();
        return pixels_.data();
    }
    // For writing pixels directly; the next frame is then drawn in full.
    uint16_t* Data();
    // FNV-1a over the pixels, for comparing frames in tests.
    uint64_t Hash() const;

    void SetRecording(bool recording);
    bool Recording() const { return recording_; }
    // Runs the recorded calls where they differ from the last frame's.
    void Flush() const {
        if (recorder_.Pending() && recorder_.RunFrame(Rows(), damage_)) ++version_;
    }
    // Changes whenever the pixels may have changed; equal versions mean equal pixels.
    uint64_t Version() const {
        Flush();
        return version_;
    }
    // Where the pixels changed from the version before this one; only within these
    // rectangles can they differ.
    const std::vector<TRect>& Damage() const {
        Flush();
        return damage_;
    }

private:
    TPixelRows Rows() const { return TPixelRows{pixels_.data(), width_, height_}; }
    void PaintNow(const TDrawCall& call);
    // The pixels change outside the recorded calls.
    void Touch() {
        recorder_.Forget();
        damage_.assign(1, Whole());
        ++version_;
    }

    int width_;
    int height_;
    bool recording_ = false;
    // What the recorded calls make, kept up to date by Flush: the readers' cache.
    mutable std::vector<uint16_t> pixels_;
    mutable TFrameRecorder recorder_;
    mutable std::vector<TRect> damage_;
    mutable uint64_t version_ = 0;
};

inline uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

} // namespace platform
