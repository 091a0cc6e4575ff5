// RGB565 pictures in memory; the back buffer is one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

constexpr int SurfaceWidth = 800;
constexpr int SurfaceHeight = 600;

class TPictureCollectionItem;

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom exclusive
};

// One drawing call on a recording surface, kept until its pixels are needed. No padding
// between the members, so two calls compare as plain bytes.
struct TDrawCall {
    enum TKind : uint32_t { dcFill, dcDraw, dcStretch };
    const TPictureCollectionItem* Item = nullptr;
    uint64_t ItemSerial = 0; // tells a picture from a later one at the same address
    TKind Kind = dcFill;
    int Pattern = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // fill: Left holds the colour
    bool operator==(const TDrawCall& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
static_assert(sizeof(TDrawCall) == 2 * sizeof(uint64_t) + 6 * sizeof(int), "no padding");
static_assert(sizeof(TDrawCall) == 5 * sizeof(uint64_t), "hashed as five words");

// An RGB565 picture in memory; the back buffer is one of these.
//
// A recording surface (the back buffer) keeps its drawing calls and runs them only when
// its pixels are read. Most frames repeat much of the one before: the surface is cut
// into tiles, and a tile whose calls (those that touch it, in their order) are the
// same as last frame's already holds its pixels, so only the other tiles are drawn
// again. That holds for frames that start by covering the whole surface (clearing it,
// say); any other frame is drawn whole. Every read sees the same pixels as drawing at
// once would give.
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
    void Record(const TDrawCall& call);
    // Runs the recorded calls where they differ from the last frame's.
    void Flush() const;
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

    int TileSize() const { return 1 << tileShift_; }

private:
    friend class TPictureCollectionItem; // draws into the pixels while the calls run
    void FillNow(uint16_t colour, const TRect& clip);
    void RunCall(const TDrawCall& call, const TRect& clip);
    void RunFrame(); // pending_ becomes last_, drawn where it differs
    // The calls (numbers into pending_, in order) clipped to clip, each left out where
    // later ones hide it.
    void RunHidden(const std::vector<uint32_t>& calls, const TRect& clip);
    // Where a call can change pixels.
    TRect Bounds(const TDrawCall& call) const;
    // The bounds of calls, whether each is solid, and the tiles each touches as lists of
    // call numbers per tile.
    void ListTiles(const std::vector<TDrawCall>& calls, std::vector<TRect>& bounds,
                   std::vector<uint8_t>& solid, std::vector<uint32_t>& start,
                   std::vector<uint32_t>& entries);
    // The part of a tile (area) whose pixels this frame's calls may change from the
    // last's; empty where they cannot.
    TRect ChangedInTile(size_t tile, const TRect& area) const;
    // The pixels change outside the recorded calls.
    void Touch() {
        last_.clear();
        damage_.assign(1, Whole());
        ++version_;
    }

    int width_;
    int height_;
    int tileShift_;
    int tilesX_, tilesY_;
    std::vector<uint16_t> pixels_;
    bool recording_ = false;
    mutable std::vector<TDrawCall> pending_; // this frame's calls, not run yet
    mutable std::vector<TDrawCall> last_;    // the calls the pixels are the result of
    std::vector<uint32_t> lastStart_, lastEntries_, pendingStart_, pendingEntries_;
    std::vector<TRect> lastBounds_, pendingBounds_;
    std::vector<uint8_t> pendingSolid_; // per call: whether its picture is solid
    // Every call of a frame gets a number that a call of the next frame shares exactly when
    // the two are the same, so the calls of a tile compare as numbers. The calls of the
    // last frame are found by their content through an open-addressed table.
    void NumberCalls();
    uint64_t newCallId_ = 0;
    std::vector<uint64_t> pendingIds_, lastIds_;
    std::vector<uint32_t> pendingTable_, lastTable_; // call number + 1, 0 where free
    // Scratch of RunHidden: the column ranges hidden over the whole clip, the other later
    // solid calls, and what is left to draw of each call.
    struct TSpan {
        int Left, Right;
    };
    void AddCover(int left, int right);
    std::vector<TSpan> cover_;
    std::vector<TRect> partial_;
    std::vector<TRect> visible_;
    std::vector<TRect> rowChanged_;      // scratch: what changed in each tile of a row
    std::vector<uint32_t> seen_;         // scratch: the last tile run each call was taken for
    std::vector<TRect> spans_;           // scratch of ListTiles: the tiles each call touches
    std::vector<uint32_t> at_;           // scratch of ListTiles: where each tile's next entry goes
    std::vector<uint32_t> stretchCalls_; // scratch: the calls of a run of changed tiles
    mutable std::vector<TRect> damage_;
    mutable uint64_t version_ = 0;
};

inline uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

} // namespace platform
