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
    sprites_.push_back(s);
    Restamp(s);
}

void TSpriteEngine::Remove(TSprite* s) {
    if (clearing_) return;
    auto it = std::find(sprites_.begin(), sprites_.end(), s);
    if (it == sprites_.end()) return;
    if (moving_) {
        *it = nullptr; // compacted after the pass, so indices stay put
    } else {
        sprites_.erase(it);
    }
}

void TSpriteEngine::Compact() {
    sprites_.erase(std::remove(sprites_.begin(), sprites_.end(), nullptr), sprites_.end());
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
        Compact();
        throw;
    }
    moving_ = false;
    Compact();
}

void TSpriteEngine::DrawAll() {
    std::vector<TSprite*> order;
    order.reserve(sprites_.size());
    const int w = surface_ ? surface_->Width() : SurfaceWidth,
              h = surface_ ? surface_->Height() : SurfaceHeight;
    for (TSprite* s : sprites_) {
        if (!s || !s->Visible) continue;
        const TRect r = s->GetExtent();
        if (r.Left < w && r.Right > 0 && r.Top < h && r.Bottom > 0) order.push_back(s);
    }
    std::sort(order.begin(), order.end(), [](const TSprite* a, const TSprite* b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->zStamp_ > b->zStamp_;
    });
    for (TSprite* s : order) s->Render();
}

void TSpriteEngine::FreeDead() {
    std::vector<TSprite*> dead;
    for (TSprite* s : sprites_) {
        if (s && s->dead_) dead.push_back(s);
    }
    for (TSprite* s : dead) delete s;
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
