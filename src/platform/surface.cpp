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

TRect TSurface::Bounds(const TDrawCall& c) const {
    if (c.Kind == TDrawCall::dcDraw)
        return TRect{c.Left, c.Top, c.Left + c.Item->PatternWidth(),
                     c.Top + c.Item->PatternHeight()};
    if (c.Kind == TDrawCall::dcStretch) return TRect{c.Left, c.Top, c.Right, c.Bottom};
    return Whole();
}

void TSurface::ListTiles(const std::vector<TDrawCall>& calls, std::vector<TRect>& bounds,
                         std::vector<uint8_t>& solid, std::vector<uint32_t>& start,
                         std::vector<uint32_t>& entries) const {
    // Two passes: count the calls of each tile, then place them, in call order.
    const size_t tiles = static_cast<size_t>(tilesX_) * tilesY_;
    std::vector<TRect> spans(calls.size());
    bounds.resize(calls.size());
    solid.resize(calls.size());
    start.assign(tiles + 1, 0);
    for (size_t i = 0; i < calls.size(); ++i) {
        const TRect r = Bounds(calls[i]);
        bounds[i] = r;
        solid[i] = calls[i].Kind != TDrawCall::dcFill && calls[i].Item->Solid(calls[i].Pattern);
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

void TSurface::RunHidden(const std::vector<uint32_t>& calls, const TRect& clip) {
    // Each call, in order, drawn only where no later solid call covers it: from its own
    // rectangle in the clip, the sides that a later solid picture spans top to bottom are
    // cut away. Walls laid side by side, say, are then each drawn once, not under the next.
    // The later solid ones, as their places in calls, and their rectangles in the clip.
    solid_.clear();
    for (size_t i = 0; i < calls.size(); ++i)
        if (pendingSolid_[calls[i]]) solid_.push_back(static_cast<uint32_t>(i));
    size_t nextSolid = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        while (nextSolid < solid_.size() && solid_[nextSolid] <= i) ++nextSolid;
        const TRect& b = pendingBounds_[calls[i]];
        TRect r{std::max(b.Left, clip.Left), std::max(b.Top, clip.Top),
                std::min(b.Right, clip.Right), std::min(b.Bottom, clip.Bottom)};
        for (bool cut = nextSolid < solid_.size(); cut && r.Left < r.Right && r.Top < r.Bottom;) {
            cut = false;
            for (size_t k = nextSolid; k < solid_.size(); ++k) {
                const TRect& o = pendingBounds_[calls[solid_[k]]];
                if (o.Top > r.Top || o.Bottom < r.Bottom || o.Right <= r.Left || o.Left >= r.Right)
                    continue;
                if (o.Left <= r.Left) {
                    r.Left = std::min(o.Right, r.Right);
                    cut = true;
                } else if (o.Right >= r.Right) {
                    r.Right = o.Left;
                    cut = true;
                }
            }
        }
        if (r.Left < r.Right && r.Top < r.Bottom) RunCall(pending_[calls[i]], r);
    }
}

TRect TSurface::ChangedInTile(size_t tile, const TRect& area) const {
    // The pixels of a spot come from the calls that touch it, in their order. Where this
    // frame's calls and the last's share a beginning and an end, only the spots that some
    // call between those touches can differ.
    const uint32_t* a = &pendingEntries_[pendingStart_[tile]];
    const uint32_t* b = &lastEntries_[lastStart_[tile]];
    const uint32_t na = pendingStart_[tile + 1] - pendingStart_[tile],
                   nb = lastStart_[tile + 1] - lastStart_[tile];
    uint32_t head = 0;
    while (head < na && head < nb && pending_[a[head]] == last_[b[head]]) ++head;
    if (head == na && head == nb) return TRect{area.Left, area.Top, area.Left, area.Top};
    uint32_t tail = 0;
    while (tail < na - head && tail < nb - head &&
           pending_[a[na - 1 - tail]] == last_[b[nb - 1 - tail]])
        ++tail;
    TRect changed{area.Right, area.Bottom, area.Left, area.Top}; // empty until widened
    auto widen = [&](const TRect& r) {
        changed.Left = std::min(changed.Left, std::max(r.Left, area.Left));
        changed.Top = std::min(changed.Top, std::max(r.Top, area.Top));
        changed.Right = std::max(changed.Right, std::min(r.Right, area.Right));
        changed.Bottom = std::max(changed.Bottom, std::min(r.Bottom, area.Bottom));
    };
    for (uint32_t k = head; k < na - tail; ++k) widen(pendingBounds_[a[k]]);
    for (uint32_t k = head; k < nb - tail; ++k) widen(lastBounds_[b[k]]);
    return changed;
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
    ListTiles(pending_, pendingBounds_, pendingSolid_, pendingStart_, pendingEntries_);
    damage_.clear();
    if (last_.empty()) {
        for (const TDrawCall& c : pending_) RunCall(c, Whole());
        damage_.push_back(Whole());
    } else {
        // Along each row of tiles, each stretch of changed tiles is drawn again with the
        // calls that touch it, clipped to where its pixels can have changed.
        seen_.assign(pending_.size(), 0);
        rowChanged_.resize(static_cast<size_t>(tilesX_));
        uint32_t stretch = 0;
        std::vector<uint32_t> calls;
        auto empty = [](const TRect& r) { return r.Left >= r.Right || r.Top >= r.Bottom; };
        for (int ty = 0; ty < tilesY_; ++ty) {
            const size_t first = static_cast<size_t>(ty) * tilesX_;
            const int top = ty * TileSize, bottom = std::min(height_, top + TileSize);
            for (int tx = 0; tx < tilesX_; ++tx)
                rowChanged_[static_cast<size_t>(tx)] =
                    ChangedInTile(first + tx, TRect{tx * TileSize, top,
                                                    std::min(width_, (tx + 1) * TileSize), bottom});
            for (int tx = 0; tx < tilesX_;) {
                TRect clip = rowChanged_[static_cast<size_t>(tx)];
                if (empty(clip)) {
                    ++tx;
                    continue;
                }
                const int from_x = tx;
                for (++tx; tx < tilesX_ && !empty(rowChanged_[static_cast<size_t>(tx)]); ++tx) {
                    const TRect& more = rowChanged_[static_cast<size_t>(tx)];
                    clip.Right = more.Right;
                    clip.Top = std::min(clip.Top, more.Top);
                    clip.Bottom = std::max(clip.Bottom, more.Bottom);
                }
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
                RunHidden(calls, clip);
                damage_.push_back(clip);
            }
        }
    }
    last_.swap(pending_);
    lastStart_.swap(pendingStart_);
    lastEntries_.swap(pendingEntries_);
    lastBounds_.swap(pendingBounds_);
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
