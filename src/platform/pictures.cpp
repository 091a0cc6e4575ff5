// Named pictures: conversion to RGB565 at load and drawing of their patterns.
#include "platform/pictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/errors.h"

namespace platform {

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

TPictureCollectionItem::TPictureCollectionItem(std::string name, const TRgbImage& image,
                                               uint32_t patternWidth, uint32_t patternHeight,
                                               uint32_t patternCount, uint32_t colourKey)
    : name_(std::move(name)), width_(image.Width), height_(image.Height),
      patternWidth_(patternWidth ? static_cast<int>(patternWidth) : image.Width),
      patternHeight_(patternHeight ? static_cast<int>(patternHeight) : image.Height),
      patternCount_(static_cast<int>(patternCount)), colourKey_(colourKey) {
    const size_t n = static_cast<size_t>(width_) * height_;
    pixels_.resize(n);
    opaque_.resize(n);
    const uint8_t kr = (colourKey >> 16) & 0xFF, kg = (colourKey >> 8) & 0xFF,
                  kb = colourKey & 0xFF;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t r = image.Pixels[i * 3], g = image.Pixels[i * 3 + 1],
                      b = image.Pixels[i * 3 + 2];
        pixels_[i] = Rgb565(r, g, b);
        opaque_[i] = !(r == kr && g == kg && b == kb);
    }
    rowRuns_.resize(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = &opaque_[static_cast<size_t>(y) * width_];
        for (int x = 0; x < width_;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width_ && row[x]) ++x;
            rowRuns_[static_cast<size_t>(y)].emplace_back(start, x);
        }
    }
    const int cols = patternWidth_ > 0 ? width_ / patternWidth_ : 0;
    const int rows = patternHeight_ > 0 ? height_ / patternHeight_ : 0;
    if (patternCount_ > cols * rows) patternCount_ = cols * rows;
    if (patternCount_ < 0) patternCount_ = 0;
}

bool TPictureCollectionItem::PatternOrigin(int pattern, int& ox, int& oy) const {
    if (pattern < 0 || pattern >= patternCount_) return false;
    const int cols = width_ / patternWidth_;
    ox = (pattern % cols) * patternWidth_;
    oy = (pattern / cols) * patternHeight_;
    return true;
}

bool TPictureCollectionItem::PatternPixel(int pattern, int px, int py, uint16_t& colour) const {
    int ox, oy;
    if (!PatternOrigin(pattern, ox, oy) || px < 0 || py < 0 || px >= patternWidth_ ||
        py >= patternHeight_)
        return false;
    const size_t i = static_cast<size_t>(oy + py) * width_ + ox + px;
    colour = pixels_[i];
    return opaque_[i] != 0;
}

void TPictureCollectionItem::Draw(TSurface& dest, int x, int y, int pattern) const {
    int ox, oy;
    if (!PatternOrigin(pattern, ox, oy)) return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dest.Width(), x + patternWidth_),
              y1 = std::min(dest.Height(), y + patternHeight_);
    // Source columns that land inside the surface.
    const int sx0 = ox + x0 - x, sx1 = ox + x1 - x;
    for (int dy = y0; dy < y1; ++dy) {
        const int sy = oy + dy - y;
        const uint16_t* src = &pixels_[static_cast<size_t>(sy) * width_];
        uint16_t* dstRow = dest.Data() + static_cast<size_t>(dy) * dest.Width();
        for (const auto& [start, end] : rowRuns_[static_cast<size_t>(sy)]) {
            const int a = std::max(start, sx0), b = std::min(end, sx1);
            if (a < b) std::copy(src + a, src + b, dstRow + (a - ox + x));
        }
    }
}

void TPictureCollectionItem::StretchPattern(TSurface& dest, const TRect& rect, int pattern) const {
    int ox, oy;
    if (!PatternOrigin(pattern, ox, oy)) return;
    const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
    if (w <= 0 || h <= 0) return;
    // Most captions are drawn at their own size: copy their opaque runs instead.
    if (w == patternWidth_ && h == patternHeight_) {
        Draw(dest, rect.Left, rect.Top, pattern);
        return;
    }
    const int x0 = std::max(0, rect.Left), y0 = std::max(0, rect.Top);
    const int x1 = std::min(dest.Width(), rect.Right), y1 = std::min(dest.Height(), rect.Bottom);
    for (int dy = y0; dy < y1; ++dy) {
        const int sy = static_cast<int>((static_cast<int64_t>(dy - rect.Top) * patternHeight_) / h);
        const size_t row = static_cast<size_t>(oy + sy) * width_ + ox;
        for (int dx = x0; dx < x1; ++dx) {
            const int sx =
                static_cast<int>((static_cast<int64_t>(dx - rect.Left) * patternWidth_) / w);
            if (opaque_[row + sx]) dest.SetPixel(dx, dy, pixels_[row + sx]);
        }
    }
}

void TPictureCollection::LoadFromFile(const std::string& path) {
    LoadFromRecords(ReadPictureList(path), path);
}

void TPictureCollection::LoadFromRecords(const std::vector<TPictureRecord>& records,
                                         const std::string& fileName) {
    std::vector<std::unique_ptr<TPictureCollectionItem>> loaded;
    for (const TPictureRecord& r : records) {
        TRgbImage image;
        try {
            image = DecodePng(r.Png);
        } catch (const EError& e) {
            throw EError(fileName + ": bad picture " + QuoteName(r.Name) + ": " + e.what());
        }
        loaded.push_back(std::make_unique<TPictureCollectionItem>(
            r.Name, image, r.PatternWidth, r.PatternHeight, r.PatternCount, r.ColourKey));
    }
    items_ = std::move(loaded);
}

void TPictureCollection::Add(std::unique_ptr<TPictureCollectionItem> item) {
    items_.push_back(std::move(item));
}

TPictureCollectionItem& TPictureCollection::FindImage(const std::string& name) const {
    for (const auto& item : items_) {
        if (SameTextIgnoringCase(item->Name(), name)) return *item;
    }
    throw EError(FormatMessage("Image '%s' not found", name));
}

} // namespace platform
