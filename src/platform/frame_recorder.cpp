// The recorder of a surface's drawing calls: tiles, call numbers and the redraw of changes.
#include "platform/frame_recorder.h"

#include <algorithm>
#include <cstring>

#include "platform/pictures.h"

namespace platform {

namespace {

void FillRows(const TPixelRows& target, uint16_t colour, const TRect& clip) {
    const size_t w = static_cast<size_t>(clip.Right - clip.Left);
    const size_t width = static_cast<size_t>(target.Width);
    if (clip.Left == 0 && clip.Right == target.Width) {
        // Whole rows at once; clearing to black happens every frame: let memset do it.
        uint16_t* from = target.Pixels + static_cast<size_t>(clip.Top) * width;
        const size_t n = w * static_cast<size_t>(clip.Bottom - clip.Top);
        if ((colour & 0xFF) == (colour >> 8))
            std::memset(from, colour & 0xFF, n * sizeof(uint16_t));
        else
            std::fill(from, from + n, colour);
        return;
    }
    for (int y = clip.Top; y < clip.Bottom; ++y) {
        uint16_t* row = target.Pixels + static_cast<size_t>(y) * width + clip.Left;
        std::fill(row, row + w, colour);
    }
}

uint64_t HashOf(const TDrawCall& c) {
    uint64_t w[5];
    std::memcpy(w, &c, sizeof w);
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    for (uint64_t x : w) h = (h ^ x) * 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 29);
}

bool Empty(const TRect& r) { return r.Left >= r.Right || r.Top >= r.Bottom; }

} // namespace

void TDrawCall::Run(const TPixelRows& target, const TRect& clip) const {
    switch (Kind) {
    case dcFill: FillRows(target, static_cast<uint16_t>(Left), clip); break;
    case dcDraw: Item->DrawNow(target, Left, Top, Pattern, clip); break;
    case dcStretch: Item->StretchNow(target, TRect{Left, Top, Right, Bottom}, Pattern, clip); break;
    }
}

TFrameRecorder::TFrameRecorder(int width, int height, int tileShift)
    : width_(width), height_(height), tileShift_(tileShift),
      tilesX_((width + (1 << tileShift) - 1) >> tileShift),
      tilesY_((height + (1 << tileShift) - 1) >> tileShift) {}

bool TFrameRecorder::RunFrame(const TPixelRows& target, std::vector<TRect>& damage) {
    std::vector<TDrawCall>& calls = pending_.Calls;
    if (calls.front().Kind != TDrawCall::dcFill) {
        // Drawn over what was there: all of it runs, and no later frame can rely on it.
        for (const TDrawCall& c : calls) c.Run(target, target.Whole());
        calls.clear();
        Forget();
        damage.assign(1, target.Whole());
        return true;
    }
    DropCovered(target);
    if (calls == last_.Calls) {
        calls.clear();
        return false;
    }
    ListTiles();
    NumberCalls();
    damage.clear();
    if (last_.Calls.empty()) {
        for (const TDrawCall& c : calls) c.Run(target, target.Whole());
        damage.push_back(target.Whole());
    } else {
        RedrawChanged(target, damage);
    }
    KeepAsLast();
    return !damage.empty();
}

void TFrameRecorder::DropCovered(const TPixelRows& target) {
    // What lies under a call that covers the whole surface is never seen: the clear under
    // a full-screen background, say. The frame starts at the last such call.
    std::vector<TDrawCall>& calls = pending_.Calls;
    size_t from = calls.size() - 1;
    auto coversAll = [&target](const TDrawCall& c) {
        return c.Kind == TDrawCall::dcDraw && c.Left <= 0 && c.Top <= 0 &&
               c.Item->Covers(target.Width, target.Height, c.Left, c.Top, c.Pattern);
    };
    while (from > 0 && !coversAll(calls[from])) --from;
    if (from > 0) calls.erase(calls.begin(), calls.begin() + static_cast<long>(from));
}

TRect TFrameRecorder::Bounds(const TDrawCall& c) const {
    if (c.Kind == TDrawCall::dcDraw)
        return TRect{c.Left, c.Top, c.Left + c.Item->PatternWidth(),
                     c.Top + c.Item->PatternHeight()};
    if (c.Kind == TDrawCall::dcStretch) return TRect{c.Left, c.Top, c.Right, c.Bottom};
    return TRect{0, 0, width_, height_};
}

void TFrameRecorder::ListTiles() {
    // Two passes: count the calls of each tile, then place them, in call order.
    const std::vector<TDrawCall>& calls = pending_.Calls;
    const size_t tiles = static_cast<size_t>(tilesX_) * tilesY_;
    std::vector<TRect>& spans = scratch_.Spans;
    std::vector<uint32_t>& start = pending_.Start;
    spans.resize(calls.size());
    pending_.Bounds.resize(calls.size());
    pending_.Solid.resize(calls.size());
    start.assign(tiles + 1, 0);
    for (size_t i = 0; i < calls.size(); ++i) {
        const TRect r = Bounds(calls[i]);
        pending_.Bounds[i] = r;
        pending_.Solid[i] =
            calls[i].Kind != TDrawCall::dcFill && calls[i].Item->Solid(calls[i].Pattern);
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
    std::vector<uint32_t>& entries = pending_.Entries;
    entries.resize(start[tiles]);
    std::vector<uint32_t>& at = scratch_.At;
    at.assign(start.begin(), start.end() - 1);
    for (size_t i = 0; i < calls.size(); ++i) {
        const TRect& t = spans[i];
        for (int ty = t.Top; ty < t.Bottom; ++ty)
            for (int tx = t.Left; tx < t.Right; ++tx)
                entries[at[static_cast<size_t>(ty) * tilesX_ + tx]++] = static_cast<uint32_t>(i);
    }
}

void TFrameRecorder::NumberCalls() {
    const std::vector<TDrawCall>& calls = pending_.Calls;
    std::vector<uint32_t>& table = pending_.Table;
    std::vector<uint64_t>& ids = pending_.Ids;
    const std::vector<uint32_t>& lastTable = last_.Table;
    // Twice as many places as calls, at least: the probes stay short.
    size_t size = 64;
    while (size < 2 * calls.size()) size *= 2;
    table.assign(size, 0);
    ids.resize(calls.size());
    const size_t lastMask = lastTable.size() - 1;
    const bool known = !last_.Calls.empty() && !lastTable.empty();
    for (size_t i = 0; i < calls.size(); ++i) {
        const TDrawCall& c = calls[i];
        const uint64_t h = HashOf(c);
        uint64_t id = 0;
        bool found = false;
        if (known)
            for (size_t at = h & lastMask; lastTable[at] != 0; at = (at + 1) & lastMask) {
                const uint32_t j = lastTable[at] - 1;
                if (last_.Calls[j] == c) {
                    id = last_.Ids[j];
                    found = true;
                    break;
                }
            }
        if (!found) id = ++newCallId_;
        ids[i] = id;
        // The same call twice in a frame keeps its first place in the table.
        size_t at = h & (size - 1);
        while (table[at] != 0 && !(calls[table[at] - 1] == c)) at = (at + 1) & (size - 1);
        if (table[at] == 0)
            table[at] = static_cast<uint32_t>(i + 1);
        else
            ids[i] = ids[table[at] - 1];
    }
}

TRect TFrameRecorder::ChangedInTile(size_t tile, const TRect& area) const {
    // The pixels of a spot come from the calls that touch it, in their order. Where this
    // frame's calls and the last's share a beginning and an end, only the spots that some
    // call between those touches can differ.
    const uint32_t* a = &pending_.Entries[pending_.Start[tile]];
    const uint32_t* b = &last_.Entries[last_.Start[tile]];
    const uint32_t na = pending_.Start[tile + 1] - pending_.Start[tile],
                   nb = last_.Start[tile + 1] - last_.Start[tile];
    uint32_t head = 0;
    const uint64_t* ida = pending_.Ids.data();
    const uint64_t* idb = last_.Ids.data();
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
    for (uint32_t k = head; k < na - tail; ++k) widen(pending_.Bounds[a[k]]);
    for (uint32_t k = head; k < nb - tail; ++k) widen(last_.Bounds[b[k]]);
    return changed;
}

void TFrameRecorder::RedrawChanged(const TPixelRows& target, std::vector<TRect>& damage) {
    // Along each row of tiles, each stretch of changed tiles is drawn again with the calls
    // that touch it, clipped to where its pixels can have changed.
    scratch_.Seen.assign(pending_.Calls.size(), 0);
    scratch_.Stretch = 0;
    std::vector<TRect>& changed = scratch_.RowChanged;
    changed.resize(static_cast<size_t>(tilesX_));
    const int size = TileSize();
    for (int ty = 0; ty < tilesY_; ++ty) {
        const size_t first = static_cast<size_t>(ty) * tilesX_;
        const int top = ty * size, bottom = std::min(height_, top + size);
        for (int tx = 0; tx < tilesX_; ++tx)
            changed[static_cast<size_t>(tx)] = ChangedInTile(
                first + tx, TRect{tx * size, top, std::min(width_, (tx + 1) * size), bottom});
        for (int tx = 0; tx < tilesX_;) {
            TRect clip = changed[static_cast<size_t>(tx)];
            if (Empty(clip)) {
                ++tx;
                continue;
            }
            const int from = tx;
            for (++tx; tx < tilesX_ && !Empty(changed[static_cast<size_t>(tx)]); ++tx) {
                const TRect& more = changed[static_cast<size_t>(tx)];
                clip.Right = more.Right;
                clip.Top = std::min(clip.Top, more.Top);
                clip.Bottom = std::max(clip.Bottom, more.Bottom);
            }
            RedrawStretch(target, first + from, first + tx, clip);
            damage.push_back(clip);
        }
    }
}

void TFrameRecorder::RedrawStretch(const TPixelRows& target, size_t first, size_t end,
                                   const TRect& clip) {
    // Each call that touches a tile of the stretch, once, in call order.
    const uint32_t stretch = ++scratch_.Stretch;
    std::vector<uint32_t>& calls = scratch_.Calls;
    calls.clear();
    uint32_t* seen = scratch_.Seen.data();
    const uint32_t* entries = pending_.Entries.data();
    for (size_t k = first; k < end; ++k) {
        const uint32_t* const stop = entries + pending_.Start[k + 1];
        for (const uint32_t* e = entries + pending_.Start[k]; e != stop; ++e) {
            if (seen[*e] == stretch) continue;
            seen[*e] = stretch;
            calls.push_back(*e);
        }
    }
    std::sort(calls.begin(), calls.end());
    RunHidden(target, calls, clip);
}

void TFrameRecorder::RunHidden(const TPixelRows& target, const std::vector<uint32_t>& calls,
                               const TRect& clip) {
    // Each call is drawn only where no later solid call (one without a see-through pixel)
    // covers it: from its rectangle in the clip, the sides that later solid pictures span
    // top to bottom are cut away. Walls laid side by side, say, are then each drawn once,
    // not under the next. Going from the last call to the first, the later solid ones are
    // those already passed: the ones that span the clip's whole height as a merged list of
    // column ranges (most of them, in a band of tile height), the others one by one.
    std::vector<TSpan>& cover = scratch_.Cover;
    std::vector<TRect>& partial = scratch_.Partial;
    std::vector<TRect>& visible = scratch_.Visible;
    cover.clear();
    partial.clear();
    visible.resize(calls.size());
    for (size_t i = calls.size(); i-- > 0;) {
        const TRect& b = pending_.Bounds[calls[i]];
        TRect r{std::max(b.Left, clip.Left), std::max(b.Top, clip.Top),
                std::min(b.Right, clip.Right), std::min(b.Bottom, clip.Bottom)};
        for (bool cut = true; cut && !Empty(r);) {
            cut = false;
            // The range holding the left edge moves it to the range's end; the one holding
            // the right edge moves that to its start. Ranges are merged where they touch.
            for (const TSpan& o : cover) {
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
            for (const TRect& o : partial) {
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
        visible[i] = r;
        if (!pending_.Solid[calls[i]]) continue;
        if (b.Top <= clip.Top && b.Bottom >= clip.Bottom)
            AddCover(std::max(b.Left, clip.Left), std::min(b.Right, clip.Right));
        else
            partial.push_back(b);
    }
    for (size_t i = 0; i < calls.size(); ++i)
        if (!Empty(visible[i])) pending_.Calls[calls[i]].Run(target, visible[i]);
}

void TFrameRecorder::AddCover(int left, int right) {
    if (left >= right) return;
    // Sorted, apart from one another: the new range swallows every one it meets or touches.
    std::vector<TSpan>& cover = scratch_.Cover;
    auto first = std::lower_bound(cover.begin(), cover.end(), left,
                                  [](const TSpan& s, int x) { return s.Right < x; });
    auto last = first;
    while (last != cover.end() && last->Left <= right) {
        left = std::min(left, last->Left);
        right = std::max(right, last->Right);
        ++last;
    }
    if (first == last) {
        cover.insert(first, TSpan{left, right});
        return;
    }
    *first = TSpan{left, right};
    cover.erase(first + 1, last);
}

void TFrameRecorder::KeepAsLast() {
    // The pixels are now this frame's result; its calls are what the next one compares to.
    last_.Swap(pending_);
    pending_.Calls.clear();
}

} // namespace platform
