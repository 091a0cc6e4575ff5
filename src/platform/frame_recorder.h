// The recorder of a surface's drawing calls, which draws a frame only where it differs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/pixel_rows.h"

namespace platform {

class TPictureCollectionItem;

// One drawing call, kept by a recorder until its pixels are needed. No padding between the
// members, so two calls compare as plain bytes.
struct TDrawCall {
    enum TKind : uint32_t { dcFill, dcDraw, dcStretch };
    const TPictureCollectionItem* Item = nullptr;
    uint64_t ItemSerial = 0; // tells a picture from a later one at the same address
    TKind Kind = dcFill;
    int Pattern = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // fill: Left holds the colour
    bool operator==(const TDrawCall& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
    // Draws the call's pixels that lie inside clip (which lies inside target).
    void Run(const TPixelRows& target, const TRect& clip) const;
};
static_assert(sizeof(TDrawCall) == 2 * sizeof(uint64_t) + 6 * sizeof(int), "no padding");
static_assert(sizeof(TDrawCall) == 5 * sizeof(uint64_t), "hashed as five words");

// Keeps a frame's drawing calls and runs them when its pixels are needed. Most frames
// repeat much of the one before: the pixels are cut into tiles, and a tile whose calls
// (those that touch it, in their order) are the same as last frame's already holds its
// pixels, so only the other tiles are drawn again. That holds for frames that start by
// covering the whole surface (clearing it, say); any other frame is drawn whole.
class TFrameRecorder {
public:
    TFrameRecorder(int width, int height, int tileShift);
    int TileSize() const { return 1 << tileShift_; }

    void Record(const TDrawCall& call) { pending_.Calls.push_back(call); }
    // A call that covers whatever was recorded before it (a fill): only the calls from
    // there on count.
    void RecordOver(const TDrawCall& call) {
        pending_.Calls.clear();
        pending_.Calls.push_back(call);
    }
    bool Pending() const { return !pending_.Calls.empty(); }
    // The pixels changed outside the recorded calls: the next frame is drawn whole.
    void Forget() { last_.Calls.clear(); }
    // Runs this frame's calls onto target (the pixels of the last frame run) where they
    // differ from the last frame's. Returns false where the pixels stayed as they were;
    // otherwise damage holds where they changed.
    bool RunFrame(const TPixelRows& target, std::vector<TRect>& damage);

private:
    // A frame's calls and what is worked out from them.
    struct TFrame {
        std::vector<TDrawCall> Calls;
        std::vector<TRect> Bounds;  // where each call can change pixels
        std::vector<uint8_t> Solid; // whether each call's picture is solid
        // The calls of tile k, by number: Entries[Start[k]] up to Entries[Start[k + 1]].
        std::vector<uint32_t> Start, Entries;
        // Every call of a frame gets a number that a call of the next frame shares exactly
        // when the two are the same, so the calls of a tile compare as numbers. The calls
        // of the last frame are found by their content through an open-addressed table.
        std::vector<uint64_t> Ids;
        std::vector<uint32_t> Table; // call number + 1, 0 where free
        // Member by member: a swap of the whole would move each vector three times.
        void Swap(TFrame& o) {
            Calls.swap(o.Calls);
            Bounds.swap(o.Bounds);
            Solid.swap(o.Solid);
            Start.swap(o.Start);
            Entries.swap(o.Entries);
            Ids.swap(o.Ids);
            Table.swap(o.Table);
        }
    };
    // The steps of RunFrame, in their order.
    void DropCovered(const TPixelRows& target);
    void ListTiles();
    void NumberCalls();
    void RedrawChanged(const TPixelRows& target, std::vector<TRect>& damage);
    void KeepAsLast();

    TRect Bounds(const TDrawCall& call) const;
    // The part of a tile (area) whose pixels this frame's calls may change from the
    // last's; empty where they cannot.
    TRect ChangedInTile(size_t tile, const TRect& area) const;
    // Draws again the calls of tiles first to end (of one row), clipped to clip.
    void RedrawStretch(const TPixelRows& target, size_t first, size_t end, const TRect& clip);
    // The calls (numbers into the pending frame, in order) clipped to clip, each left out
    // where later ones hide it.
    void RunHidden(const TPixelRows& target, const std::vector<uint32_t>& calls, const TRect& clip);
    void AddCover(int left, int right);

    int width_, height_;
    int tileShift_;
    int tilesX_, tilesY_;
    TFrame pending_; // this frame's calls, not run yet
    TFrame last_;    // the calls the pixels are the result of
    uint64_t newCallId_ = 0;
    // Working space, kept only so that a frame allocates nothing.
    struct TSpan {
        int Left, Right;
    };
    struct TScratch {
        std::vector<TRect> Spans;      // ListTiles: the tiles each call touches
        std::vector<uint32_t> At;      // ListTiles: where each tile's next entry goes
        std::vector<TRect> RowChanged; // what changed in each tile of a row
        std::vector<uint32_t> Seen;    // the last stretch each call was taken for
        uint32_t Stretch = 0;          // the stretch being drawn
        std::vector<uint32_t> Calls;   // the calls of a stretch of changed tiles
        std::vector<TSpan> Cover;      // RunHidden: column ranges hidden over the whole clip
        std::vector<TRect> Partial;    // RunHidden: the other later solid calls
        std::vector<TRect> Visible;    // RunHidden: what is left to draw of each call
    } scratch_;
};

} // namespace platform
