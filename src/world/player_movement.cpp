// The player's tick: walking, riding, falling, the field's edges, water, platforms and walls.
#include "world/player.h"

#include "services/audio.h"
#include "services/captions.h"
#include "services/input_flags.h"
#include "world/collision.h"
#include "world/game_state.h"
#include "world/level.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/platform_sprite.h"
#include "world/pools.h"
#include "world/wall.h"

namespace world {

namespace {
constexpr double Gravity = 400;
// The top of the ground tiles, and how far inside a water tile the body must be to sink.
constexpr double GroundTop = 566;
constexpr double WaterMargin = 17;
constexpr double SunkY = 600;
} // namespace

void TPlayer::Advance(int moveCount) {
    TImageSprite::Advance(moveCount);
    SetHitBox();
    UpdateImage();
    CountDownStates();

    VX = WalkVX;
    if (PlatformIndex > 0) VX += Platforms[PlatformIndex]->Speed;
    X += VX / shell::SpeedDivisor;
    if (X + BodyBox.Right >= PlayArea.Right) X = PlayArea.Right - BodyBox.Right;
    if (X + BodyBox.Left <= PlayArea.Left) X = PlayArea.Left - BodyBox.Left;

    Y += VY / shell::SpeedDivisor;
    if (Y + Height >= PlayArea.Bottom && State != psDying && (State == psAppearing || !OverWater)) {
        Y = PlayArea.Bottom - Height;
        VY = 0;
        InAir = false;
    }
    // OverWater is still last tick's answer: the player sinks one tick after reaching the water.
    if (OverWater && (State == psNormal || State == psFrozen)) {
        shell::PlaySoundEffect("Water", false);
        Y = SunkY;
        Die();
    }
    if (Y <= PlayArea.Top) {
        Y = PlayArea.Top;
        VY = 0;
    }

    CheckCollisions();
    if (NeedsToFall()) {
        InAir = true;
        PlatformIndex = 0;
        WallIndex = 0;
    }
    if (InAir) {
        VY += Gravity / shell::SpeedDivisor;
    } else {
        VY = 0;
    }
    AttachSprites();
}

void TPlayer::CheckCollisions() {
    // Each test reads the position as the collisions before it left it.
    auto body = [this](const platform::TSprite* o) {
        return RectsOverlap(X + BodyBox.Left, Y, BodyBox.Width, Height, o->X, o->Y, o->Width,
                            o->Height);
    };
    auto items = [this](const platform::TSprite* o) {
        return RectsOverlap(X + ItemBox.Left, Y, ItemBox.Width, Height, o->X, o->Y, o->Width,
                            o->Height);
    };
    // What Collide would do with each, called straight: the pool says what kind it is.
    for (int i = 1; i <= PlatformSlots; ++i)
        if (PlatformUsed[i] && body(Platforms[i])) LandOnPlatform(Platforms[i]);
    for (int i = 1; i <= WallSlots; ++i)
        if (WallUsed[i] && body(Walls[i])) HitWall(Walls[i]);
    for (int i = 1; i <= LevelItemSlots; ++i)
        if (LevelItemUsed[i] && items(LevelItems[i])) Touch(LevelItems[i]);
    for (int i = 1; i <= MonsterSlots; ++i)
        if (MonsterUsed[i] && items(Monsters[i])) Touch(Monsters[i]);
}

void TPlayer::Collide(platform::TSprite* other) {
    if (auto* p = dynamic_cast<TPlatform*>(other)) {
        LandOnPlatform(p);
    } else if (auto* w = dynamic_cast<TWall*>(other)) {
        HitWall(w);
    } else if (auto* item = dynamic_cast<TLevelItem*>(other)) {
        Touch(item);
    } else if (auto* m = dynamic_cast<TMonster*>(other)) {
        Touch(m);
    }
}

// Platforms carry the player only from above: he jumps through them and walks through their ends.
void TPlayer::LandOnPlatform(TPlatform* p) {
    const TCollisionSide side =
        GetCollisionSide(X + BodyBox.Left, X + BodyBox.Right, Y, Y + Height, p->X, p->X + p->Width,
                         p->Y, p->Y + p->Height, VX, VY);
    if (side != csTop || VY <= 0) return;
    InAir = false;
    PlatformIndex = p->Slot;
    Y = p->Y - Height;
    VY = 0;
    VX += p->Speed;
}

// Walls are solid from every face; their top catches the feet whichever way the player moves.
void TPlayer::HitWall(TWall* w) {
    const TCollisionSide side =
        GetCollisionSide(X + BodyBox.Left, X + BodyBox.Right, Y, Y + Height, w->X, w->X + w->Width,
                         w->Y, w->Y + w->Height, VX, VY);
    switch (side) {
    case csLeft: X = w->X - BodyBox.Right - 1; break;
    case csRight: X = w->X + w->Width - BodyBox.Left + 1; break;
    case csTop:
        InAir = false;
        WallIndex = w->Slot;
        Y = w->Y - Height;
        VY = 0;
        break;
    case csBottom:
        // Falling again is left to NeedsToFall, which runs right after the collisions.
        InAir = false;
        Y = w->Y + w->Height + 1;
        VY = 0;
        break;
    case csNone: break;
    }
}

bool TPlayer::NeedsToFall() {
    if (State == psDying) return true;
    const double left = X + BodyBox.Left, right = X + BodyBox.Right;
    for (int i = 1; i <= GroundTileCount; ++i) {
        const shell::TCaption* tile = GroundTiles[i];
        if (!tile || GroundKinds[i] != gkWater) continue;
        if (Y + Height >= GroundTop && (State == psNormal || State == psFrozen) &&
            tile->X + WaterMargin < left && right < tile->X + tile->Width - WaterMargin) {
            OverWater = true;
            return true;
        }
    }
    OverWater = false;
    if (PlatformIndex == 0 && WallIndex == 0) return Y != PlayArea.Bottom - Height;

    bool falls = true;
    auto within = [](double v, double from, double to) { return from <= v && v <= to; };
    if (PlatformIndex > 0) {
        const TPlatform* p = Platforms[PlatformIndex];
        if (within(left, p->X, p->X + p->Width) || within(right, p->X, p->X + p->Width))
            falls = false;
    }
    if (WallIndex > 0) {
        const TWall* w = Walls[WallIndex];
        if (within(left, w->X, w->X + w->Width) || within(right, w->X, w->X + w->Width) ||
            (left <= w->X && right >= w->X + w->Width))
            falls = false;
    }
    // A jump leaves a platform or wall at once.
    if (InAir) return true;
    return falls;
}

} // namespace world
