// Level items: appearing, armed, burning and exploded, and their stretched drawing.
#include "world/level_item.h"

#include <cmath>
#include <iterator>

#include "services/audio.h"
#include "services/captions.h"
#include "services/interval.h"
#include "services/main_form.h"
#include "world/fire.h"
#include "world/game_state.h"
#include "world/level.h"
#include "world/player.h"
#include "world/pools.h"

namespace world {

namespace {

// Indexed by kind; entry 0 is never used.
const char* const ItemPictures[] = {
    "",
    "Bomb",
    "Mine",
    "Dynamit",
    "LevelGun",
    "LevelMoney10",
    "LevelMoney20",
    "LevelMoney50",
    "LevelEngine",
    "LevelMegaBomb",
    "LevelEnergo",
    "LevelLife",
};
static_assert(std::size(ItemPictures) == ikLife + 1, "one picture per level item kind");
// The bonus items are drawn smaller than their pictures, the hazards at their own size.
constexpr double BonusScale = 0.8;

struct THazardRow {
    int FuseX;                 // the fuse flame's offset from the item; bomb and dynamite only
    double ExplodeX, ExplodeY; // the explosion flame's offset from the item
    int ExplodeZ;              // the mine's is its own Z
    int32_t Damage;            // energy the player loses when the explosion has played
};

// Indexed by hazard kind 1 to 3; row 0 serves every other kind.
const THazardRow Hazards[] = {
    {0, 0, 0, 0, 0},      // no hazard
    {5, -30, -39, 5, 1},  // bomb
    {0, -31, -49, 4, 2},  // mine
    {46, -14, -31, 5, 1}, // dynamite
};
static_assert(std::size(Hazards) == ikDynamite + 1, "one row per hazard kind");

const THazardRow& HazardRow(uint8_t kind) { return Hazards[IsHazard(kind) ? kind : 0]; }

const char* const FuseFlamePicture = "Bomb_Dynamit_Burning";
const char* const ExplosionPicture = "Bomb_Player_Explode";
constexpr int32_t FuseMs = 5000;
constexpr int32_t BlinkMs = 200;
constexpr int ItemZ = 4;

} // namespace

TLevelItem::TLevelItem(uint8_t kind, int32_t slot, double x, double y)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {
    Kind = kind;
    Slot = slot;
    if (IsHazard(Kind)) {
        Arm();
    } else {
        Lifetime = BonusLifetime;
        StartAppearing();
    }
    // Every item starts exactly at its point, whatever Arm shifted.
    X = x;
    Y = y;
    SetZ(ItemZ);
}

void TLevelItem::SetImage(const std::string& name) {
    shell::ShowScaledPicture(*this, name, Kind >= ikGun ? BonusScale : 1.0);
}

void TLevelItem::StartAppearing() {
    Phase = ipAppearing;
    SetImage("ItemStartAnim");
    Frame = 0;
    FrameCount = Image->PatternCount();
    LoopFrames = true;
    FrameSpeed = PatternsPerSecond(10);
}

void TLevelItem::Arm() {
    Phase = ipArmed;
    if (IsHazard(Kind)) Explosive = Kind != ikMine;
    SetImage(ItemPictures[Kind]);
    X -= 12;
    Y -= 12;
    Frame = 0;
    FrameSpeed = 0;
}

void TLevelItem::LightFuse() {
    Phase = ipBurning;
    if (Explosive) {
        Flame = new TFire(FuseFlamePicture, static_cast<int>(std::floor(X + HazardRow(Kind).FuseX)),
                          static_cast<int>(std::floor(Y)), Z());
        HasFlame = true;
    }
    if (Kind == ikMine) {
        // The mine has no fuse flame: its own patterns cycle instead.
        FrameSpeed = PatternsPerSecond(2);
        FrameCount = Image->PatternCount();
        Frame = 0;
        LoopFrames = true;
    }
    if (IsHazard(Kind)) Fuse = FuseMs;
}

void TLevelItem::Explode() {
    Phase = ipExploded;
    shell::PlaySoundEffect("Bomb_Explosion", false);
    const THazardRow& row = HazardRow(Kind);
    if (Explosive) {
        // The fuse flame becomes the explosion.
        Flame->SetImage(ExplosionPicture);
        Flame->X = X + row.ExplodeX;
        Flame->Y = Y + row.ExplodeY;
        Flame->SetZ(row.ExplodeZ);
        Flame->OneShot = true;
        Flame->FrameCount = Flame->Image->PatternCount();
        Flame->Frame = 0;
        Flame->FrameSpeed = PatternsPerSecond(20);
        Visible = false;
    }
    if (Kind == ikMine) {
        HasFlame = true;
        Flame = new TFire(ExplosionPicture, static_cast<int>(std::floor(X + row.ExplodeX)),
                          static_cast<int>(std::floor(Y + row.ExplodeY)), row.ExplodeZ);
        Flame->OneShot = true;
        Flame->FrameCount = Flame->Image->PatternCount();
        Flame->Frame = 0;
        Flame->FrameSpeed = PatternsPerSecond(20);
        Visible = false;
        // A mine taken earlier in this tick has left its pool already; its new flame goes with it.
        if (Deaded()) Flame->MarkDead();
    }
}

void TLevelItem::Render() { shell::RenderStretched(*this); }

void TLevelItem::Advance(int moveCount) {
    PrevFrame = Frame;
    TImageSprite::Advance(moveCount);

    // The appearing animation has wrapped.
    if (Phase == ipAppearing && Frame <= PrevFrame) Arm();

    if (Phase == ipArmed && !IsHazard(Kind)) {
        if (Lifetime > 0)
            Lifetime -= shell::Interval();
        else
            RemoveLevelItem(Slot);
    }

    if (Phase == ipBurning) {
        // Blinks by the fuse as it was before this tick: 200 ms shown, 200 ms hidden.
        Visible = (Fuse / BlinkMs) % 2 != 0;
        Fuse -= shell::Interval();
        if (Fuse <= 0) Explode();
    }

    // The explosion has played once: the blast reaches the player wherever it stands.
    if (Phase == ipExploded && !Flame->Visible) {
        RemoveLevelItem(Slot);
        if (Player) Player->Hit(HazardRow(Kind).Damage);
    }
}

} // namespace world
