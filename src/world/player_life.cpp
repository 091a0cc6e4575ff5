// The player's life: appearing, freezing, damage, lost lives, bonuses and what he picks up.
#include "world/player.h"

#include <cmath>
#include <iterator>

#include "services/audio.h"
#include "services/captions.h"
#include "services/interval.h"
#include "world/fire.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/pools.h"

namespace world {

namespace {
constexpr int32_t AppearingMs = 800;
constexpr int32_t FrozenMs = 5000;
constexpr int32_t DyingMs = 2000;
constexpr int32_t StartEnergy = 5;
constexpr double OverlayScale = 0.8;

struct TBonusRow {
    int32_t Time;      // ms
    const char* Panel; // the bonus indicator's picture
};
// By ActiveBonus.
constexpr TBonusRow Bonuses[] = {
    {0, "None"},                 // none
    {20000, "PanelGunBonus"},    // gun
    {10000, "PanelEngineBonus"}, // engine
    {10000, "PanelEnergoBonus"}, // energo shield
};
static_assert(std::size(Bonuses) == bkEnergo + 1, "one row per bonus kind");

enum TPickup : uint8_t { puPoints, puBonus, puMegaBomb, puLife };
struct TItemEffect {
    TPickup What;
    int32_t Value; // points, or the bonus kind
    const char* Sound;
};
// By level item kind; kind 0 never lies on the field.
constexpr TItemEffect ItemEffects[] = {
    {puPoints, 0, "BonusGet"},       // no kind
    {puPoints, 2, "BombGet"},        // bomb
    {puPoints, 5, "BombGet"},        // mine
    {puPoints, 10, "BombGet"},       // dynamite
    {puBonus, bkGun, "BonusGet"},    // gun
    {puPoints, 10, "BonusGet"},      // money 10
    {puPoints, 20, "BonusGet"},      // money 20
    {puPoints, 50, "BonusGet"},      // money 50
    {puBonus, bkEngine, "BonusGet"}, // engine
    {puMegaBomb, 0, "BonusGet"},     // mega bomb: no points of its own
    {puBonus, bkEnergo, "BonusGet"}, // energo shield
    {puLife, 1, "BonusGet"},         // life, without an upper limit
};
static_assert(std::size(ItemEffects) == ikLife + 1, "one effect per level item kind");

// An overlay over the player, drawn beneath him at his Z and scaled as he is.
shell::TCaption* MakeOverlay(const std::string& name, const TPlayer& p) {
    auto* overlay = new shell::TCaption(name, p.X, p.Y);
    overlay->SetZ(p.Z());
    overlay->Scale = OverlayScale;
    overlay->SetImage(name);
    return overlay;
}
} // namespace

void TPlayer::Respawn() {
    X = 500;
    Y = 100;
    VY = 0;
    WallIndex = 0;
    PlatformIndex = 0;
    RemoveSpawnedMonsters();
    State = psAppearing;
    StateTimer = AppearingMs;
    Energy = StartEnergy;
}

void TPlayer::SetNormal() { State = psNormal; }

void TPlayer::Freeze() {
    if (State == psFrozen) return;
    FreezeOverlay = MakeOverlay(Facing == 1 ? "PlayerFreezeRight" : "PlayerFreezeLeft", *this);
    State = psFrozen;
    StateTimer = FrozenMs;
}

void TPlayer::StartDying() {
    State = psDying;
    StateTimer = DyingMs;
}

void TPlayer::Hit(int32_t damage) {
    if (State != psNormal && State != psFrozen) return;
    if (damage < Energy) {
        Energy -= damage;
        shell::PlaySoundEffect("Die3", false);
    } else {
        Energy = 0;
        Die();
    }
}

void TPlayer::Die() {
    if (GameOver) return;
    shell::PlaySoundEffect("Die2", false);
    if (Lives > 1) {
        --Lives;
    } else {
        Lives = 0;
        GameOver = true;
        ShowGameDialog(gdGameOver);
    }
    if (State == psFrozen) platform::ReleaseSprite(FreezeOverlay);
    ClearBonus();
    StopMoving();
    StartDying();
}

void TPlayer::GiveBonus(uint8_t kind) {
    ClearBonus();
    if (kind < bkGun || kind > bkEnergo) return;
    BonusTime = Bonuses[kind].Time;
    const int x = static_cast<int>(std::floor(X)), y = static_cast<int>(std::floor(Y));
    switch (kind) {
    case bkGun:
        // Hidden until a shot shows it.
        GunFlame = new TFire(Facing == 1 ? "ShootFireRight" : "ShootFireLeft", x, y, Z());
        GunFlame->OneShot = true;
        GunFlame->Visible = false;
        break;
    case bkEngine:
        EngineOn = true;
        EngineFlame = new TFire("EngineFire", x, y, Z());
        break;
    default: EnergoOverlay = MakeOverlay("PlayerEnergo", *this); break;
    }
    if (BonusIndicator) BonusIndicator->SetImage(Bonuses[kind].Panel);
    ActiveBonus = kind;
}

void TPlayer::ClearBonus() {
    switch (ActiveBonus) {
    case bkGun: platform::ReleaseSprite(GunFlame); break;
    case bkEngine: platform::ReleaseSprite(EngineFlame); break;
    case bkEnergo: platform::ReleaseSprite(EnergoOverlay); break;
    default: break;
    }
    if (BonusIndicator) BonusIndicator->SetImage(Bonuses[bkNone].Panel);
    ActiveBonus = bkNone;
    BonusTime = 0;
    EngineOn = false;
}

// Appearing, armed and burning items are all taken; an exploded one is not.
void TPlayer::Touch(TLevelItem* item) {
    if (State != psNormal || item->Phase == ipExploded) return;
    const uint8_t kind = item->Kind;
    RemoveLevelItem(item->Slot);
    if (kind >= std::size(ItemEffects)) return;
    const TItemEffect& e = ItemEffects[kind];
    switch (e.What) {
    case puPoints: GameScore = WrappingAdd(GameScore, e.Value); break;
    case puBonus: GiveBonus(static_cast<uint8_t>(e.Value)); break;
    case puMegaBomb: ExplodeMonsters(); break;
    case puLife: Lives = WrappingAdd(Lives, e.Value); break;
    }
    shell::PlaySoundEffect(e.Sound, false);
}

void TPlayer::Touch(TMonster* monster) {
    if (monster->State != msAlive || ActiveBonus == bkEnergo) return;
    if (State == psNormal || State == psFrozen) Die();
}

// The player shows while the hundreds of the timer are odd.
void TPlayer::BlinkDown() {
    StateTimer -= shell::Interval();
    Visible = (StateTimer / 100) % 2 != 0;
}

void TPlayer::CountDownStates() {
    // A state entered here is counted from the next tick on.
    if (State == psAppearing) {
        BlinkDown();
        if (StateTimer <= 0) {
            Visible = true;
            SetNormal();
        }
    } else if (State == psDying) {
        BlinkDown();
        // After the last life the player stays dying; the game-over dialog ends the game.
        if (StateTimer <= 0 && !GameOver) {
            Visible = true;
            Respawn();
        }
    } else if (State == psFrozen) {
        StateTimer -= shell::Interval();
        if (StateTimer <= 0) {
            platform::ReleaseSprite(FreezeOverlay);
            SetNormal();
        }
        StopMoving();
    }
}

void BonusCountdown() {
    if (ActiveBonus == bkNone) return;
    Player->BonusTime -= shell::Interval();
    if (Player->BonusTime <= 0) {
        shell::PlaySoundEffect("BonusLost", false);
        Player->ClearBonus();
    }
}

} // namespace world
