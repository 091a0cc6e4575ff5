// The sprite engine: moving, drawing and freeing the sprites it owns.
#include "platform/sprites.h"

#include <algorithm>
#include <cmath>

namespace platform {

TSprite::TSprite(TSpriteEngine* parent) : engine_(parent) {
    if (engine_) engine_->Add(this);
}

TSprite::~TSprite() {
    if (engine_) engine_->Remove(this);
}

void TSprite::Collide(TSprite*) {}
void TSprite::Render() {}
void TSprite::Advance(int) {}

TRect TSprite::GetExtent() const {
    const int x = static_cast<int>(std::trunc(X)), y = static_cast<int>(std::trunc(Y));
    return TRect{x, y, x + Width, y + Height};
}

bool TSprite::HitTest(TSprite* other) const {
    const TRect a = GetExtent(), b = other->GetExtent();
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

void TSprite::SetZ(int z) {
    if (z == z_) return;
    z_ = z;
    if (engine_) engine_->Restamp(this);
}

void TSprite::MarkDead() { dead_ = true; }

void TImageSprite::Render() {
    if (!Image || !Engine() || !Engine()->Surface()) return;
    Image->Draw(*Engine()->Surface(), static_cast<int>(std::trunc(X)),
                static_cast<int>(std::trunc(Y)), static_cast<int>(std::floor(Frame)));
}

void TImageSprite::Advance(int moveCount) {
    if (FrameCount <= 0) return;
    Frame += FrameSpeed * moveCount;
    if (LoopFrames) {
        if (Frame >= FrameCount || Frame < 0) {
            Frame = std::fmod(Frame, static_cast<double>(FrameCount));
            if (Frame < 0) Frame += FrameCount;
        }
    } else if (Frame >= FrameCount) {
        Frame = FrameCount - 1;
        FrameSpeed = 0;
    }
}

void TBackgroundSprite::SetMapSize(int w, int h) {
    mapWidth_ = std::max(0, w);
    mapHeight_ = std::max(0, h);
    cells_.assign(static_cast<size_t>(mapWidth_) * mapHeight_, 0);
}

TRect TBackgroundSprite::GetExtent() const {
    if (Tile) return TRect{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};
    return TSprite::GetExtent();
}

void TBackgroundSprite::Render() {
    TSurface* surface = Engine() ? Engine()->Surface() : nullptr;
    if (!Image || !surface || mapWidth_ == 0 || mapHeight_ == 0) return;
    const int cw = Image->PatternWidth(), ch = Image->PatternHeight();
    if (cw <= 0 || ch <= 0) return;
    const int ox = static_cast<int>(std::trunc(X)), oy = static_cast<int>(std::trunc(Y));
    if (!Tile) {
        for (int my = 0; my < mapHeight_; ++my)
            for (int mx = 0; mx < mapWidth_; ++mx)
                Image->Draw(*surface, ox + mx * cw, oy + my * ch, Cell(mx, my));
        return;
    }
    // Repeat the map over the whole surface, aligned to the sprite's position.
    const int spanW = cw * mapWidth_, spanH = ch * mapHeight_;
    int startX = ox % spanW, startY = oy % spanH;
    if (startX > 0) startX -= spanW;
    if (startY > 0) startY -= spanH;
    for (int y = startY; y < surface->Height(); y += ch) {
        const int my = ((y - startY) / ch) % mapHeight_;
        for (int x = startX; x < surface->Width(); x += cw) {
            const int mx = ((x - startX) / cw) % mapWidth_;
            Image->Draw(*surface, x, y, Cell(mx, my));
        }
    }
}

TSpriteEngine::~TSpriteEngine() { Clear(); }

void TSpriteEngine::Add(TSprite* s) {
    s->index_ = sprites_.size();
    sprites_.push_back(s);
    Restamp(s);
}

void TSpriteEngine::Remove(TSprite* s) {
    if (clearing_) return;
    const size_t i = s->index_;
    if (i >= sprites_.size() || sprites_[i] != s) return;
    if (moving_ || sweeping_) {
        sprites_[i] = nullptr; // compacted after the pass, so indices stay put
        return;
    }
    sprites_.erase(sprites_.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t j = i; j < sprites_.size(); ++j) sprites_[j]->index_ = j;
}

void TSpriteEngine::Compact() {
    size_t n = 0;
    for (TSprite* s : sprites_) {
        if (!s) continue;
        s->index_ = n;
        sprites_[n++] = s;
    }
    sprites_.resize(n);
}

void TSpriteEngine::MoveAll(int moveCount) {
    const size_t n = sprites_.size();
    moving_ = true;
    try {
        for (size_t i = 0; i < n; ++i) {
            if (sprites_[i]) sprites_[i]->Advance(moveCount);
        }
    } catch (...) {
        moving_ = false;
        if (!sweeping_) Compact();
        throw;
    }
    moving_ = false;
    if (!sweeping_) Compact();
}

namespace {

// Newest first; the stamps are unique, so this order is the only one.
bool DrawnBefore(uint64_t a, uint64_t b) { return a > b; }

// Sorts one Z's entries newest first. They arrive almost in order (newest created first), so an
// insertion sort takes one pass; many sprites moved to the Z out of turn hand over to std::sort.
template <class TEntry>
void SortNewestFirst(TEntry* first, TEntry* last) {
    const size_t budget = 4 * static_cast<size_t>(last - first) + 16;
    size_t moves = 0;
    for (TEntry* i = first + 1; i < last; ++i) {
        if (!DrawnBefore(i->Stamp, (i - 1)->Stamp)) continue;
        const TEntry e = *i;
        TEntry* j = i;
        for (; j > first && DrawnBefore(e.Stamp, (j - 1)->Stamp); --j) *j = *(j - 1);
        *j = e;
        moves += static_cast<size_t>(i - j);
        if (moves > budget) {
            std::sort(first, last, [](const TEntry& a, const TEntry& b) {
                return DrawnBefore(a.Stamp, b.Stamp);
            });
            return;
        }
    }
}

} // namespace

// drawList_ holds the sprites to draw, newest created first; drawOrder_ gets them ascending Z
// and within one Z newest stamped first.
void TSpriteEngine::SortForDrawing() {
    drawOrder_.resize(drawList_.size());
    if (drawList_.empty()) return;
    int zMin = drawList_[0].Z, zMax = zMin;
    for (const TDrawEntry& e : drawList_) {
        zMin = std::min(zMin, e.Z);
        zMax = std::max(zMax, e.Z);
    }
    constexpr int64_t BucketLimit = 256;
    if (static_cast<int64_t>(zMax) - zMin >= BucketLimit) {
        std::copy(drawList_.begin(), drawList_.end(), drawOrder_.begin());
        std::sort(drawOrder_.begin(), drawOrder_.end(),
                  [](const TDrawEntry& a, const TDrawEntry& b) {
                      if (a.Z != b.Z) return a.Z < b.Z;
                      return DrawnBefore(a.Stamp, b.Stamp);
                  });
        return;
    }
    // A few Zs in a narrow range: counted into place, keeping the arrival order within each.
    const size_t buckets = static_cast<size_t>(zMax - zMin) + 1;
    zStarts_.assign(buckets + 1, 0);
    for (const TDrawEntry& e : drawList_) ++zStarts_[static_cast<size_t>(e.Z - zMin) + 1];
    for (size_t b = 1; b <= buckets; ++b) zStarts_[b] += zStarts_[b - 1];
    for (const TDrawEntry& e : drawList_)
        drawOrder_[zStarts_[static_cast<size_t>(e.Z - zMin)]++] = e;
    // Each start has moved to the next one's; walk the buckets from the front again.
    size_t begin = 0;
    for (size_t b = 0; b < buckets; ++b) {
        const size_t end = zStarts_[b];
        if (end - begin > 1) SortNewestFirst(drawOrder_.data() + begin, drawOrder_.data() + end);
        begin = end;
    }
}

void TSpriteEngine::DrawAll() {
    const int w = surface_ ? surface_->Width() : SurfaceWidth,
              h = surface_ ? surface_->Height() : SurfaceHeight;
    drawList_.clear();
    for (size_t i = sprites_.size(); i-- > 0;) {
        TSprite* s = sprites_[i];
        if (!s || !s->Visible) continue;
        const TRect r = s->GetExtent();
        if (r.Left < w && r.Right > 0 && r.Top < h && r.Bottom > 0)
            drawList_.push_back(TDrawEntry{s->z_, s->zStamp_, s});
    }
    SortForDrawing();
    // Taken aside while drawing, in case a Render draws the engine again.
    std::vector<TDrawEntry> order;
    order.swap(drawOrder_);
    for (const TDrawEntry& e : order) e.Sprite->Render();
    order.swap(drawOrder_);
}

void TSpriteEngine::FreeDead() {
    deadScratch_.clear();
    for (TSprite* s : sprites_) {
        if (s && s->dead_) deadScratch_.push_back(s);
    }
    if (deadScratch_.empty()) return;
    // Listed first: a sprite a destructor marks waits for the next sweep, as it always did.
    std::vector<TSprite*> dead;
    dead.swap(deadScratch_);
    const bool wasSweeping = sweeping_;
    sweeping_ = true;
    for (TSprite* s : dead) delete s;
    sweeping_ = wasSweeping;
    if (!sweeping_ && !moving_) Compact();
    dead.swap(deadScratch_);
}

void TSpriteEngine::Clear() {
    std::vector<TSprite*> all;
    all.swap(sprites_);
    clearing_ = true;
    for (TSprite* s : all) {
        if (s) {
            s->engine_ = nullptr;
            delete s;
        }
    }
    clearing_ = false;
}

} // namespace platform
