// Named pictures: conversion to RGB565 at load and drawing of their patterns.
#include "platform/pictures.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>

#include "platform/errors.h"

namespace platform {

namespace {

// Numbers every picture made, so a recorded drawing call never mistakes a new picture
// for a freed one at the same address. Never reset: that would break exactly this.
struct TPictureSerials {
    std::atomic<uint64_t> Next{0}; // pictures are made on several threads at start-up
};

// Enough threads to take most of the decoding off the start-up's critical path.
constexpr size_t MaxLoadThreads = 4;

// Stretched patterns kept per picture.
constexpr size_t MaxStretchedPatterns = 64;
// Targets up to a screen's worth of pixels are kept; bigger ones are drawn directly.
constexpr int64_t MaxStretchedPixels = 1024 * 768;

TPictureSerials Serials;

// Most runs are a few pixels long: a plain loop for those costs less than a call.
inline void CopyPixels(uint16_t* to, const uint16_t* from, int count) {
    if (count > 16) {
        std::memcpy(to, from, static_cast<size_t>(count) * sizeof(uint16_t));
        return;
    }
    for (int i = 0; i < count; ++i) to[i] = from[i];
}

} // namespace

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
      patternCount_(static_cast<int>(patternCount)), colourKey_(colourKey),
      serial_(++Serials.Next) {
    const size_t n = static_cast<size_t>(width_) * height_;
    pixels_.resize(n);
    opaque_.resize(n);
    // Every picture passes through here once at start-up: one plain pass per pixel.
    const uint32_t key = colourKey & 0xFFFFFF;
    const uint8_t* in = image.Pixels.data();
    for (size_t i = 0; i < n; ++i, in += 3) {
        const uint32_t rgb =
            (static_cast<uint32_t>(in[0]) << 16) | (static_cast<uint32_t>(in[1]) << 8) | in[2];
        pixels_[i] = static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) |
                                           ((rgb >> 3) & 0x001F));
        opaque_[i] = rgb != key;
    }
    ListRuns();
    const int cols = patternWidth_ > 0 ? width_ / patternWidth_ : 0;
    const int rows = patternHeight_ > 0 ? height_ / patternHeight_ : 0;
    if (patternCount_ > cols * rows) patternCount_ = cols * rows;
    if (patternCount_ < 0) patternCount_ = 0;
}

TPictureCollectionItem::TPictureCollectionItem(int width, int height, std::vector<uint16_t> pixels,
                                               std::vector<uint8_t> opaque)
    : width_(width), height_(height), patternWidth_(width), patternHeight_(height),
      patternCount_(1), colourKey_(0), serial_(++Serials.Next), pixels_(std::move(pixels)),
      opaque_(std::move(opaque)) {
    ListRuns();
}

void TPictureCollectionItem::ListRuns() {
    rowStart_.resize(static_cast<size_t>(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowStart_[static_cast<size_t>(y)] = static_cast<uint32_t>(runs_.size());
        const uint8_t* row = &opaque_[static_cast<size_t>(y) * width_];
        for (int x = 0; x < width_;) {
            while (x < width_ && !row[x]) ++x;
            if (x == width_) break;
            const int start = x;
            const void* gap = std::memchr(row + x, 0, static_cast<size_t>(width_ - x));
            x = gap ? static_cast<int>(static_cast<const uint8_t*>(gap) - row) : width_;
            runs_.push_back(TRun{start, x});
        }
    }
    rowStart_[static_cast<size_t>(height_)] = static_cast<uint32_t>(runs_.size());
    runs_.shrink_to_fit();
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

bool TPictureCollectionItem::Solid(int pattern) const {
    int ox, oy;
    if (!PatternOrigin(pattern, ox, oy)) return false;
    if (solid_.empty()) solid_.assign(static_cast<size_t>(patternCount_), -1);
    int8_t& known = solid_[static_cast<size_t>(pattern)];
    if (known < 0) {
        known = 1;
        for (int sy = oy; sy < oy + patternHeight_ && known; ++sy) {
            bool whole = false;
            for (const TRun* r = RunsBegin(sy); r != RunsEnd(sy); ++r)
                if (r->Start <= ox && r->End >= ox + patternWidth_) whole = true;
            if (!whole) known = 0;
        }
    }
    return known != 0;
}

bool TPictureCollectionItem::Covers(int width, int height, int x, int y, int pattern) const {
    int ox, oy;
    if (!PatternOrigin(pattern, ox, oy)) return false;
    if (x > 0 || y > 0 || x + patternWidth_ < width || y + patternHeight_ < height) return false;
    if (Solid(pattern)) return true; // known after the first look
    // Every row that lands must be opaque across the surface's width.
    const int sx0 = ox - x, sx1 = ox - x + width;
    for (int sy = oy - y; sy < oy - y + height; ++sy) {
        bool whole = false;
        for (const TRun* r = RunsBegin(sy); r != RunsEnd(sy); ++r)
            if (r->Start <= sx0 && r->End >= sx1) whole = true;
        if (!whole) return false;
    }
    return true;
}

TDrawCall TPictureCollectionItem::CallOf(TDrawCall::TKind kind, int pattern,
                                         const TRect& at) const {
    TDrawCall call;
    call.Kind = kind;
    call.Item = this;
    call.ItemSerial = serial_;
    call.Pattern = pattern;
    call.Left = at.Left;
    call.Top = at.Top;
    call.Right = at.Right;
    call.Bottom = at.Bottom;
    return call;
}

void TPictureCollectionItem::Draw(TSurface& dest, int x, int y, int pattern) const {
    dest.Paint(CallOf(TDrawCall::dcDraw, pattern, TRect{x, y, 0, 0}));
}

void TPictureCollectionItem::DrawNow(const TPixelRows& dest, int x, int y, int pattern,
                                     const TRect& clip) const {
    int ox, oy;
    if (!PatternOrigin(pattern, ox, oy)) return;
    const int x0 = std::max(clip.Left, x), y0 = std::max(clip.Top, y);
    const int x1 = std::min(clip.Right, x + patternWidth_),
              y1 = std::min(clip.Bottom, y + patternHeight_);
    // Source columns that land inside the surface.
    const int sx0 = ox + x0 - x, sx1 = ox + x1 - x;
    if (x0 >= x1) return;
    if (Solid(pattern)) {
        // No hole anywhere: each row is one piece, without looking at the runs.
        const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint16_t);
        const size_t destWidth = static_cast<size_t>(dest.Width);
        const uint16_t* src = pixels_.data() + static_cast<size_t>(oy + y0 - y) * width_ + sx0;
        uint16_t* out = dest.Pixels + static_cast<size_t>(y0) * destWidth + x0;
        for (int dy = y0; dy < y1; ++dy, src += width_, out += destWidth)
            std::memcpy(out, src, bytes);
        return;
    }
    for (int dy = y0; dy < y1; ++dy) {
        const int sy = oy + dy - y;
        const uint16_t* src = &pixels_[static_cast<size_t>(sy) * width_];
        uint16_t* dstRow = dest.Pixels + static_cast<size_t>(dy) * dest.Width - ox + x;
        // A row of a sheet holds the runs of every pattern beside this one: start at the
        // first that reaches into the columns drawn.
        const TRun* end = RunsEnd(sy);
        const TRun* r = std::lower_bound(
            RunsBegin(sy), end, sx0, [](const TRun& run, int column) { return run.End <= column; });
        for (; r != end && r->Start < sx1; ++r) {
            const int a = std::max(r->Start, sx0), b = std::min(r->End, sx1);
            CopyPixels(dstRow + a, src + a, b - a);
        }
    }
}

void TPictureCollectionItem::StretchPattern(TSurface& dest, const TRect& rect, int pattern) const {
    const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
    // At its own size nearest sampling maps every pixel onto itself: a plain draw.
    if (w == patternWidth_ && h == patternHeight_) {
        Draw(dest, rect.Left, rect.Top, pattern);
        return;
    }
    dest.Paint(CallOf(TDrawCall::dcStretch, pattern, rect));
}

void TPictureCollectionItem::StretchNow(const TPixelRows& dest, const TRect& rect, int pattern,
                                        const TRect& clip) const {
    int ox, oy;
    if (!PatternOrigin(pattern, ox, oy)) return;
    const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
    if (w <= 0 || h <= 0) return;
    if (w == patternWidth_ && h == patternHeight_) {
        DrawNow(dest, rect.Left, rect.Top, pattern, clip);
        return;
    }
    const int x0 = std::max(clip.Left, rect.Left), y0 = std::max(clip.Top, rect.Top);
    const int x1 = std::min(clip.Right, rect.Right), y1 = std::min(clip.Bottom, rect.Bottom);
    if (x0 >= x1 || y0 >= y1) return;
    if (static_cast<int64_t>(w) * h <= MaxStretchedPixels) {
        Stretched(pattern, w, h).DrawNow(dest, rect.Left, rect.Top, 0, clip);
        return;
    }
    // Far bigger than the screen: sampled pixel by pixel where it lands, never kept.
    // The source column of every destination column, worked out once for all rows, a
    // strip of columns at a time.
    constexpr int StripColumns = 1024;
    int columns[StripColumns];
    for (int strip = x0; strip < x1; strip += StripColumns) {
        const int count = std::min(x1 - strip, StripColumns);
        for (int i = 0; i < count; ++i)
            columns[i] =
                static_cast<int>((static_cast<int64_t>(strip + i - rect.Left) * patternWidth_) / w);
        for (int dy = y0; dy < y1; ++dy) {
            const int sy =
                static_cast<int>((static_cast<int64_t>(dy - rect.Top) * patternHeight_) / h);
            const size_t row = static_cast<size_t>(oy + sy) * width_ + ox;
            uint16_t* out = dest.Pixels + static_cast<size_t>(dy) * dest.Width + strip;
            for (int i = 0; i < count; ++i) {
                const size_t src = row + static_cast<size_t>(columns[i]);
                if (opaque_[src]) out[i] = pixels_[src];
            }
        }
    }
}

const TPictureCollectionItem& TPictureCollectionItem::Stretched(int pattern, int width,
                                                                int height) const {
    for (const TStretched& s : stretched_)
        if (s.Pattern == pattern && s.Width == width && s.Height == height) return *s.Picture;
    // A few sizes of a few patterns are all a game shows; something that keeps changing
    // the size starts the list afresh rather than growing it without end.
    if (stretched_.size() >= MaxStretchedPatterns) stretched_.clear();
    int ox = 0, oy = 0;
    PatternOrigin(pattern, ox, oy);
    const size_t n = static_cast<size_t>(width) * height;
    std::vector<uint16_t> pixels(n);
    std::vector<uint8_t> opaque(n);
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[static_cast<size_t>(x)] =
            static_cast<int>((static_cast<int64_t>(x) * patternWidth_) / width);
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>((static_cast<int64_t>(y) * patternHeight_) / height);
        const size_t row = static_cast<size_t>(oy + sy) * width_ + ox;
        for (int x = 0; x < width; ++x) {
            const size_t src = row + static_cast<size_t>(columns[static_cast<size_t>(x)]);
            const size_t at = static_cast<size_t>(y) * width + x;
            pixels[at] = pixels_[src];
            opaque[at] = opaque_[src];
        }
    }
    std::unique_ptr<TPictureCollectionItem> picture(
        new TPictureCollectionItem(width, height, std::move(pixels), std::move(opaque)));
    stretched_.push_back(TStretched{pattern, width, height, std::move(picture)});
    return *stretched_.back().Picture;
}

void TPictureCollection::LoadFromFile(const std::string& path) {
    LoadFromRecords(ReadPictureList(path), path);
}

void TPictureCollection::LoadFromRecords(const std::vector<TPictureRecord>& records,
                                         const std::string& fileName) {
    // Decoding is most of the start-up, and every picture decodes on its own: share them
    // out over a few threads. The first bad picture in the file's order is the one named.
    const size_t count = records.size();
    std::vector<std::unique_ptr<TPictureCollectionItem>> loaded(count);
    std::vector<std::string> errors(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) {
            const TPictureRecord& r = records[i];
            try {
                const TRgbImage image = DecodePng(r.Png);
                loaded[i] = std::make_unique<TPictureCollectionItem>(
                    r.Name, image, r.PatternWidth, r.PatternHeight, r.PatternCount, r.ColourKey);
            } catch (const std::exception& e) {
                errors[i] = fileName + ": bad picture " + QuoteName(r.Name) + ": " + e.what();
            }
        }
    };
    const size_t helpers =
        std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), MaxLoadThreads) - 1;
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers && t + 1 < count; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < count; ++i)
        if (!errors[i].empty()) throw EError(errors[i]);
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
