// RGB565 pictures in memory, and the recording of the back buffer's drawing calls.
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

#include "platform/pictures.h"

namespace platform {

TSurface::TSurface(int width, int height)
    : width_(width), height_(height), tilesX_((width + TileSize - 1) / TileSize),
      tilesY_((height + TileSize - 1) / TileSize), pixels_(static_cast<size_t>(width) * height, 0) {
}

void TSurface::Fill(uint16_t colour) {
    if (!recording_) {
        Touch();
        FillNow(colour, Whole());
        return;
    }
    // Whatever was drawn before is covered: only the calls from here on count.
    pending_.clear();
    TDrawCall call;
    call.Kind = TDrawCall::dcFill;
    call.Left = colour;
    pending_.push_back(call);
}

void TSurface::FillNow(uint16_t colour, const TRect& clip) {
    const size_t w = static_cast<size_t>(clip.Right - clip.Left);
    if (clip.Left == 0 && clip.Right == width_) {
        // Whole rows at once; clearing to black happens every frame: let memset do it.
        uint16_t* from = pixels_.data() + static_cast<size_t>(clip.Top) * width_;
        const size_t n = w * static_cast<size_t>(clip.Bottom - clip.Top);
        if ((colour & 0xFF) == (colour >> 8))
            std::memset(from, colour & 0xFF, n * sizeof(uint16_t));
        else
            std::fill(from, from + n, colour);
        return;
    }
    for (int y = clip.Top; y < clip.Bottom; ++y) {
        uint16_t* row = pixels_.data() + static_cast<size_t>(y) * width_ + clip.Left;
        std::fill(row, row + w, colour);
    }
}

uint16_t* TSurface::Data() {
    Flush();
    Touch();
    return pixels_.data();
}

void TSurface::SetRecording(bool recording) {
    Flush();
    recording_ = recording;
}

void TSurface::Record(const TDrawCall& call) { pending_.push_back(call); }

void TSurface::Flush() const {
    if (pending_.empty()) return;
    // The pixels are ours; only what the caller sees of them is const.
    const_cast<TSurface*>(this)->RunFrame();
}

void TSurface::RunCall(const TDrawCall& c, const TRect& clip) {
    switch (c.Kind) {
    case TDrawCall::dcFill: FillNow(static_cast<uint16_t>(c.Left), clip); break;
    case TDrawCall::dcDraw: c.Item->DrawNow(*this, c.Left, c.Top, c.Pattern, clip); break;
    case TDrawCall::dcStretch:
        c.Item->StretchNow(*this, TRect{c.Left, c.Top, c.Right, c.Bottom}, c.Pattern, clip);
        break;
    }
}

void TSurface::ListTiles(const std::vector<TDrawCall>& calls, std::vector<uint32_t>& start,
                         std::vector<uint32_t>& entries) const {
    // Two passes: count the calls of each tile, then place them, in call order.
    const size_t tiles = static_cast<size_t>(tilesX_) * tilesY_;
    std::vector<TRect> spans(calls.size());
    start.assign(tiles + 1, 0);
    for (size_t i = 0; i < calls.size(); ++i) {
        const TDrawCall& c = calls[i];
        TRect r = Whole();
        if (c.Kind == TDrawCall::dcDraw) {
            r = TRect{c.Left, c.Top, c.Left + c.Item->PatternWidth(),
                      c.Top + c.Item->PatternHeight()};
        } else if (c.Kind == TDrawCall::dcStretch) {
            r = TRect{c.Left, c.Top, c.Right, c.Bottom};
        }
        TRect& t = spans[i];
        t.Left = std::max(r.Left, 0) / TileSize;
        t.Top = std::max(r.Top, 0) / TileSize;
        t.Right = (std::min(r.Right, width_) + TileSize - 1) / TileSize;
        t.Bottom = (std::min(r.Bottom, height_) + TileSize - 1) / TileSize;
        for (int ty = t.Top; ty < t.Bottom; ++ty)
            for (int tx = t.Left; tx < t.Right; ++tx)
                ++start[static_cast<size_t>(ty) * tilesX_ + tx + 1];
    }
    for (size_t k = 0; k < tiles; ++k) start[k + 1] += start[k];
    entries.resize(start[tiles]);
    std::vector<uint32_t> at(start.begin(), start.end() - 1);
    for (size_t i = 0; i < calls.size(); ++i) {
        const TRect& t = spans[i];
        for (int ty = t.Top; ty < t.Bottom; ++ty)
            for (int tx = t.Left; tx < t.Right; ++tx)
                entries[at[static_cast<size_t>(ty) * tilesX_ + tx]++] = static_cast<uint32_t>(i);
    }
}

bool TSurface::SameTile(size_t tile) const {
    const uint32_t n = pendingStart_[tile + 1] - pendingStart_[tile];
    if (n != lastStart_[tile + 1] - lastStart_[tile]) return false;
    const uint32_t* a = &pendingEntries_[pendingStart_[tile]];
    const uint32_t* b = &lastEntries_[lastStart_[tile]];
    for (uint32_t k = 0; k < n; ++k)
        if (!(pending_[a[k]] == last_[b[k]])) return false;
    return true;
}

void TSurface::RunFrame() {
    const bool whole = pending_.front().Kind == TDrawCall::dcFill;
    if (!whole) {
        // Drawn over what was there: all of it runs, and no later frame can rely on it.
        for (const TDrawCall& c : pending_) RunCall(c, Whole());
        pending_.clear();
        Touch();
        return;
    }
    // What lies under a call that covers the whole surface is never seen: the clear under
    // a full-screen background, say. The frame starts at the last such call.
    size_t from = pending_.size() - 1;
    while (from > 0 && !(pending_[from].Kind == TDrawCall::dcDraw &&
                         pending_[from].Item->Covers(*this, pending_[from].Left, pending_[from].Top,
                                                     pending_[from].Pattern)))
        --from;
    if (from > 0) pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(from));
    if (pending_ == last_) {
        pending_.clear();
        return;
    }
    ListTiles(pending_, pendingStart_, pendingEntries_);
    damage_.clear();
    if (last_.empty()) {
        for (const TDrawCall& c : pending_) RunCall(c, Whole());
        damage_.push_back(Whole());
    } else {
        // Along each row of tiles, each stretch of changed tiles is drawn again with the
        // calls that touch it, clipped to it.
        seen_.assign(pending_.size(), 0);
        uint32_t stretch = 0;
        std::vector<uint32_t> calls;
        for (int ty = 0; ty < tilesY_; ++ty) {
            for (int tx = 0; tx < tilesX_;) {
                const size_t first = static_cast<size_t>(ty) * tilesX_;
                if (SameTile(first + tx)) {
                    ++tx;
                    continue;
                }
                const int from_x = tx;
                while (tx < tilesX_ && !SameTile(first + tx)) ++tx;
                ++stretch;
                calls.clear();
                for (int k = from_x; k < tx; ++k)
                    for (uint32_t e = pendingStart_[first + k]; e < pendingStart_[first + k + 1];
                         ++e) {
                        const uint32_t call = pendingEntries_[e];
                        if (seen_[call] == stretch) continue;
                        seen_[call] = stretch;
                        calls.push_back(call);
                    }
                std::sort(calls.begin(), calls.end());
                const TRect clip{from_x * TileSize, ty * TileSize, std::min(width_, tx * TileSize),
                                 std::min(height_, (ty + 1) * TileSize)};
                for (uint32_t call : calls) RunCall(pending_[call], clip);
                damage_.push_back(clip);
            }
        }
    }
    last_.swap(pending_);
    lastStart_.swap(pendingStart_);
    lastEntries_.swap(pendingEntries_);
    pending_.clear();
    if (!damage_.empty()) ++version_;
}

uint64_t TSurface::Hash() const {
    Flush();
    uint64_t h = 1469598103934665603ULL;
    for (uint16_t p : pixels_) {
        h = (h ^ (p & 0xFF)) * 1099511628211ULL;
        h = (h ^ (p >> 8)) * 1099511628211ULL;
    }
    return h;
}

} // namespace platform
