// Named pictures cut into patterns, and the lists that hold them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/png_codec.h"
#include "platform/surface.h"

namespace platform {

// One named picture: patterns of PatternWidth x PatternHeight laid out left to right,
// top to bottom, converted to RGB565 at load with a mask for the colour key.
class TPictureCollectionItem {
public:
    TPictureCollectionItem(std::string name, const TRgbImage& image, uint32_t patternWidth,
                           uint32_t patternHeight, uint32_t patternCount, uint32_t colourKey);
    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The frame size: the pattern size, or the whole picture where that is 0.
    int PatternWidth() const { return patternWidth_; }
    int PatternHeight() const { return patternHeight_; }
    int PatternCount() const { return patternCount_; }
    uint32_t ColourKey() const { return colourKey_; }

    // Unscaled, colour key honoured; a pattern outside the picture draws nothing.
    void Draw(TSurface& dest, int x, int y, int pattern) const;
    void DrawPattern(TSurface& dest, int x, int y, int pattern) const { Draw(dest, x, y, pattern); }
    // Nearest-sampled into dest rectangle (right, bottom exclusive), colour key honoured.
    void StretchPattern(TSurface& dest, const TRect& rect, int pattern) const;
    // The same two at once, touching only the pixels inside clip (which lies inside dest);
    // the recorded calls run these.
    void DrawNow(const TPixelRows& dest, int x, int y, int pattern, const TRect& clip) const;
    void StretchNow(const TPixelRows& dest, const TRect& rect, int pattern,
                    const TRect& clip) const;
    // Whether the pattern drawn at x, y leaves no pixel of a width x height surface as it was.
    bool Covers(int width, int height, int x, int y, int pattern) const;
    // Whether every pixel of the pattern is opaque, so it hides all it is drawn over.
    bool Solid(int pattern) const;
    // The pixel of a pattern, or false where transparent.
    bool PatternPixel(int pattern, int px, int py, uint16_t& colour) const;

private:
    // A picture of one pattern from RGB565 pixels and their opacity, as a stretch makes.
    TPictureCollectionItem(int width, int height, std::vector<uint16_t> pixels,
                           std::vector<uint8_t> opaque);
    void ListRuns();
    // The drawing call of a pattern at a place (a draw's: its left and top only).
    TDrawCall CallOf(TDrawCall::TKind kind, int pattern, const TRect& at) const;
    bool PatternOrigin(int pattern, int& ox, int& oy) const;
    // The pattern nearest-sampled to width x height once, drawn from then on by runs as
    // any picture is: the same pixels wherever it lands, since the sampling depends only
    // on the offset inside the target rectangle.
    const TPictureCollectionItem& Stretched(int pattern, int width, int height) const;
    struct TStretched {
        int Pattern, Width, Height;
        std::unique_ptr<TPictureCollectionItem> Picture;
    };
    mutable std::vector<TStretched> stretched_;
    mutable std::vector<int8_t> solid_; // per pattern: 1 solid, 0 not, -1 not known yet
    std::string name_;
    int width_, height_;
    int patternWidth_, patternHeight_, patternCount_;
    uint32_t colourKey_;
    uint64_t serial_; // no two pictures of a run share one
    std::vector<uint16_t> pixels_;
    std::vector<uint8_t> opaque_;
    // Opaque runs of each row as [start, end) columns, so drawing copies whole runs:
    // row y's runs are runs_[rowStart_[y]] up to runs_[rowStart_[y + 1]].
    struct TRun {
        int Start, End;
    };
    std::vector<TRun> runs_;
    std::vector<uint32_t> rowStart_;
    const TRun* RunsBegin(int y) const { return runs_.data() + rowStart_[static_cast<size_t>(y)]; }
    const TRun* RunsEnd(int y) const {
        return runs_.data() + rowStart_[static_cast<size_t>(y) + 1];
    }
};

class TPictureCollection {
public:
    // Replaces the contents with the pictures of a picture-list file.
    void LoadFromFile(const std::string& path);
    void LoadFromRecords(const std::vector<TPictureRecord>& records, const std::string& fileName);
    void Add(std::unique_ptr<TPictureCollectionItem> item);
    void Clear() { items_.clear(); }
    // Name compared ignoring case; throws EError "Image '%s' not found".
    TPictureCollectionItem& FindImage(const std::string& name) const;
    int Count() const { return static_cast<int>(items_.size()); }
    TPictureCollectionItem& Item(int i) const { return *items_.at(i); }

private:
    std::vector<std::unique_ptr<TPictureCollectionItem>> items_;
};

bool SameTextIgnoringCase(const std::string& a, const std::string& b);

} // namespace platform
