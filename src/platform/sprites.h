// The sprite engine and its image and background sprites.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/pictures.h"

namespace platform {

class TSpriteEngine;

// A retained sprite. The engine owns every sprite created with it as parent.
class TSprite {
public:
    explicit TSprite(TSpriteEngine* parent);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    // The overridable slots, in their order.
    virtual void Collide(TSprite* other);
    virtual void Render();
    virtual void Advance(int moveCount);
    virtual TRect GetExtent() const;
    virtual bool HitTest(TSprite* other) const;

    double X = 0, Y = 0;
    int Width = 0, Height = 0;
    bool Visible = true;

    int Z() const { return z_; }
    void SetZ(int z);
    void MarkDead();
    bool Deaded() const { return dead_; }
    TSpriteEngine* Engine() const { return engine_; }

private:
    friend class TSpriteEngine;
    TSpriteEngine* engine_;
    int z_ = 0;
    uint64_t zStamp_ = 0; // when it was created or last moved to its Z
    size_t index_ = 0;    // where the engine holds it
    bool dead_ = false;
};

class TImageSprite : public TSprite {
public:
    explicit TImageSprite(TSpriteEngine* parent) : TSprite(parent) {}
    void Render() override;               // the current pattern, unscaled, at trunc(X), trunc(Y)
    void Advance(int moveCount) override; // the animation step

    TPictureCollectionItem* Image = nullptr;
    double Frame = 0;
    double FrameSpeed = 0;
    int FrameCount = 0;
    bool LoopFrames = false;
};

// A map of picture cells; with Tile set the map repeats over the whole surface.
class TBackgroundSprite : public TSprite {
public:
    explicit TBackgroundSprite(TSpriteEngine* parent) : TSprite(parent) {}
    void Render() override;
    TRect GetExtent() const override; // covers the whole surface when tiled
    void SetMapSize(int w, int h);
    int MapWidth() const { return mapWidth_; }
    int MapHeight() const { return mapHeight_; }
    int& Cell(int x, int y) { return cells_[static_cast<size_t>(y) * mapWidth_ + x]; }

    TPictureCollectionItem* Image = nullptr;
    bool Tile = false;

private:
    int mapWidth_ = 0, mapHeight_ = 0;
    std::vector<int> cells_;
};

class TSpriteEngine {
public:
    TSpriteEngine() = default;
    ~TSpriteEngine();
    TSpriteEngine(const TSpriteEngine&) = delete;
    TSpriteEngine& operator=(const TSpriteEngine&) = delete;

    void SetSurface(TSurface* surface) { surface_ = surface; }
    TSurface* Surface() const { return surface_; }

    // Advance on every sprite in creation order; sprites made during the pass wait a tick.
    void MoveAll(int moveCount);
    // Render visible sprites meeting the surface, ascending Z; among equal Z the one
    // created or moved there last is drawn first.
    void DrawAll();
    void FreeDead();
    void Clear(); // destroys every sprite

    int Count() const { return static_cast<int>(sprites_.size()); }
    TSprite* Item(int i) const { return sprites_.at(i); }

    double X = 0, Y = 0; // the engine's origin; kept at 0, 0

private:
    friend class TSprite;
    void Add(TSprite* s);
    void Remove(TSprite* s);
    void Restamp(TSprite* s) { s->zStamp_ = ++stamp_; }
    void Compact();
    void SortForDrawing();

    // One sprite to draw: its Z and stamp copied, so that sorting reads no sprite.
    struct TDrawEntry {
        int Z;
        uint64_t Stamp;
        TSprite* Sprite;
    };

    std::vector<TSprite*> sprites_; // creation order
    TSurface* surface_ = nullptr;
    uint64_t stamp_ = 0;
    bool clearing_ = false;
    bool moving_ = false;   // during MoveAll, and
    bool sweeping_ = false; // during FreeDead, a removed sprite leaves a hole, filled after
    // Kept from frame to frame so that drawing allocates nothing.
    std::vector<TDrawEntry> drawList_, drawOrder_;
    std::vector<size_t> zStarts_;
    std::vector<TSprite*> deadScratch_;
};

// Marks a holder's sprite dead for the engine's next sweep and clears the holder, so that
// nothing reads the sprite once the sweep has freed it. A cleared holder is left alone.
template <class T>
void ReleaseSprite(T*& sprite) {
    if (sprite) sprite->MarkDead();
    sprite = nullptr;
}

// Destroys a holder's sprite at once and clears the holder.
template <class T>
void DestroySprite(T*& sprite) {
    delete sprite;
    sprite = nullptr;
}

} // namespace platform
