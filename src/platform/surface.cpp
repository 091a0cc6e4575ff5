// RGB565 pictures in memory, and the recording of the back buffer's drawing calls.
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

#include "platform/pictures.h"

namespace platform {

TSurface::TSurface(int width, int height, int tileShift)
    : width_(width), height_(height), tileShift_(tileShift),
      tilesX_((width + (1 << tileShift) - 1) >> tileShift),
      tilesY_((height + (1 << tileShift) - 1) >> tileShift),
      pixels_(static_cast<size_t>(width) * height, 0) {}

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
                         std::vector<uint32_t>& entries) {
    // Two passes: count the calls of each tile, then place them, in call order.
    const size_t tiles = static_cast<size_t>(tilesX_) * tilesY_;
    std::vector<TRect>& spans = spans_;
    spans.resize(calls.size());
    bounds.resize(calls.size());
    solid.resize(calls.size());
    start.assign(tiles + 1, 0);
    for (size_t i = 0; i < calls.size(); ++i) {
        const TRect r = Bounds(calls[i]);
        bounds[i] = r;
        solid[i] = calls[i].Kind != TDrawCall::dcFill && calls[i].Item->Solid(calls[i].Pattern);
        TRect& t = spans[i];
        const int edge = TileSize() - 1;
        t.Left = std::max(r.Left, 0) >> tileShift_;
        t.Top = std::max(r.Top, 0) >> tileShift_;
        t.Right = (std::min(r.Right, width_) + edge) >> tileShift_;
        t.Bottom = (std::min(r.Bottom, height_) + edge) >> tileShift_;
        for (int ty = t.Top; ty < t.Bottom; ++ty)
            for (int tx = t.Left; tx < t.Right; ++tx)
                ++start[static_cast<size_t>(ty) * tilesX_ + tx + 1];
    }
    for (size_t k = 0; k < tiles; ++k) start[k + 1] += start[k];
    entries.resize(start[tiles]);
    std::vector<uint32_t>& at = at_;
    at.assign(start.begin(), start.end() - 1);
    for (size_t i = 0; i < calls.size(); ++i) {
        const TRect& t = spans[i];
        for (int ty = t.Top; ty < t.Bottom; ++ty)
            for (int tx = t.Left; tx < t.Right; ++tx)
                entries[at[static_cast<size_t>(ty) * tilesX_ + tx]++] = static_cast<uint32_t>(i);
    }
}

namespace {

uint64_t HashOf(const TDrawCall& c) {
    uint64_t w[5];
    std::memcpy(w, &c, sizeof w);
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    for (uint64_t x : w) h = (h ^ x) * 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 29);
}

} // namespace

void TSurface::NumberCalls() {
    // Twice as many places as calls, at least: the probes stay short.
    size_t size = 64;
    while (size < 2 * pending_.size()) size *= 2;
    pendingTable_.assign(size, 0);
    pendingIds_.resize(pending_.size());
    const size_t lastMask = lastTable_.size() - 1;
    const bool known = !last_.empty() && !lastTable_.empty();
    for (size_t i = 0; i < pending_.size(); ++i) {
        const TDrawCall& c = pending_[i];
        const uint64_t h = HashOf(c);
        uint64_t id = 0;
        bool found = false;
        if (known)
            for (size_t at = h & lastMask; lastTable_[at] != 0; at = (at + 1) & lastMask) {
                const uint32_t j = lastTable_[at] - 1;
                if (last_[j] == c) {
                    id = lastIds_[j];
                    found = true;
                    break;
                }
            }
        if (!found) id = ++newCallId_;
        pendingIds_[i] = id;
        // The same call twice in a frame keeps its first place in the table.
        size_t at = h & (size - 1);
        while (pendingTable_[at] != 0 && !(pending_[pendingTable_[at] - 1] == c))
            at = (at + 1) & (size - 1);
        if (pendingTable_[at] == 0)
            pendingTable_[at] = static_cast<uint32_t>(i + 1);
        else
            pendingIds_[i] = pendingIds_[pendingTable_[at] - 1];
    }
}

void TSurface::RunHidden(const std::vector<uint32_t>& calls, const TRect& clip) {
    // Each call is drawn only where no later solid call (one without a see-through pixel)
    // covers it: from its rectangle in the clip, the sides that later solid pictures span
    // top to bottom are cut away. Walls laid side by side, say, are then each drawn once,
    // not under the next. Going from the last call to the first, the later solid ones are
    // those already passed: the ones that span the clip's whole height as a merged list of
    // column ranges (most of them, in a band of tile height), the others one by one.
    cover_.clear();
    partial_.clear();
    visible_.resize(calls.size());
    auto empty = [](const TRect& r) { return r.Left >= r.Right || r.Top >= r.Bottom; };
    for (size_t i = calls.size(); i-- > 0;) {
        const TRect& b = pendingBounds_[calls[i]];
        TRect r{std::max(b.Left, clip.Left), std::max(b.Top, clip.Top),
                std::min(b.Right, clip.Right), std::min(b.Bottom, clip.Bottom)};
        for (bool cut = true; cut && !empty(r);) {
            cut = false;
            // The range holding the left edge moves it to the range's end; the one holding
            // the right edge moves that to its start. Ranges are merged where they touch.
            for (const TSpan& o : cover_) {
                if (o.Left > r.Left) {
                    if (o.Left < r.Right && o.Right >= r.Right) {
                        r.Right = o.Left;
                        cut = true;
                    }
                } else if (o.Right > r.Left) {
                    r.Left = std::min(o.Right, r.Right);
                    cut = true;
                }
            }
            for (const TRect& o : partial_) {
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
        visible_[i] = r;
        if (!pendingSolid_[calls[i]]) continue;
        if (b.Top <= clip.Top && b.Bottom >= clip.Bottom)
            AddCover(std::max(b.Left, clip.Left), std::min(b.Right, clip.Right));
        else
            partial_.push_back(b);
    }
    for (size_t i = 0; i < calls.size(); ++i)
        if (!empty(visible_[i])) RunCall(pending_[calls[i]], visible_[i]);
}

void TSurface::AddCover(int left, int right) {
    if (left >= right) return;
    // Sorted, apart from one another: the new range swallows every one it meets or touches.
    auto first = std::lower_bound(cover_.begin(), cover_.end(), left,
                                  [](const TSpan& s, int x) { return s.Right < x; });
    auto last = first;
    while (last != cover_.end() && last->Left <= right) {
        left = std::min(left, last->Left);
        right = std::max(right, last->Right);
        ++last;
    }
    if (first == last) {
        cover_.insert(first, TSpan{left, right});
        return;
    }
    *first = TSpan{left, right};
    cover_.erase(first + 1, last);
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
    const uint64_t* ida = pendingIds_.data();
    const uint64_t* idb = lastIds_.data();
    while (head < na && head < nb && ida[a[head]] == idb[b[head]]) ++head;
    if (head == na && head == nb) return TRect{area.Left, area.Top, area.Left, area.Top};
    uint32_t tail = 0;
    while (tail < na - head && tail < nb - head && ida[a[na - 1 - tail]] == idb[b[nb - 1 - tail]])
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
    auto coversAll = [this](const TDrawCall& c) {
        return c.Kind == TDrawCall::dcDraw && c.Left <= 0 && c.Top <= 0 &&
               c.Item->Covers(*this, c.Left, c.Top, c.Pattern);
    };
    while (from > 0 && !coversAll(pending_[from])) --from;
    if (from > 0) pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(from));
    if (pending_ == last_) {
        pending_.clear();
        return;
    }
    ListTiles(pending_, pendingBounds_, pendingSolid_, pendingStart_, pendingEntries_);
    NumberCalls();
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
        std::vector<uint32_t>& calls = stretchCalls_;
        auto empty = [](const TRect& r) { return r.Left >= r.Right || r.Top >= r.Bottom; };
        for (int ty = 0; ty < tilesY_; ++ty) {
            const size_t first = static_cast<size_t>(ty) * tilesX_;
            const int size = TileSize(), top = ty * size, bottom = std::min(height_, top + size);
            for (int tx = 0; tx < tilesX_; ++tx)
                rowChanged_[static_cast<size_t>(tx)] = ChangedInTile(
                    first + tx, TRect{tx * size, top, std::min(width_, (tx + 1) * size), bottom});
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
    lastIds_.swap(pendingIds_);
    lastTable_.swap(pendingTable_);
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
