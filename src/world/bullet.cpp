// Bullets: flight, the bombs' fall, leaving the field and what a shot meets.
#include "world/bullet.h"

#include <cmath>
#include <iterator>

#include "services/audio.h"
#include "services/input_flags.h"
#include "services/main_form.h"
#include "world/collision.h"
#include "world/fire.h"
#include "world/game_state.h"
#include "world/monster.h"
#include "world/picture.h"
#include "world/player.h"
#include "world/pools.h"
#include "world/wall.h"

namespace world {

namespace {

enum TBulletEffect : uint8_t { beHit, beFreeze };

struct TBulletKindRow {
    const char* Picture;      // the player's shot
    const char* EnemyPicture; // fired by a monster
    bool IsBomb;              // falls, and explodes where it lands
    TBulletEffect OnPlayer;
};

// Indexed by kind 1 to 5; row 0 is never used.
const TBulletKindRow BulletKinds[] = {
    {"", "", false, beHit},
    {"BulletPlayer", "BulletEnemy", false, beHit},
    {"Spittle1", "Spittle1", false, beFreeze},
    {"Spittle2", "Spittle2", false, beHit},
    {"Monster7_Bomb1", "Monster7_Bomb1", true, beHit},
    {"Monster7_Bomb2", "Monster7_Bomb2", true, beFreeze},
};

static_assert(std::size(BulletKinds) == btFreezingBomb + 1, "one row per bullet kind");

constexpr double GravityAccel = 400; // pixels per second, per second
constexpr int BulletZ = 6;

} // namespace

bool IsBombKind(uint8_t kind) { return kind <= btFreezingBomb && BulletKinds[kind].IsBomb; }

TBullet::TBullet(uint8_t kind, int32_t slot, double x, double y, double vx, double vy, bool enemy,
                 int32_t damage)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {
    Slot = slot;
    Kind = kind;
    Gravity = false;
    Exploded = false;
    const TBulletKindRow& row = BulletKinds[Kind];
    if (row.IsBomb) {
        Gravity = true;
        IsBomb = true;
    }
    ShowPicture(*this, enemy ? row.EnemyPicture : row.Picture);
    X = x;
    Y = y;
    SetZ(BulletZ);
    VX = vx;
    VY = vy;
    Enemy = enemy;
    Damage = damage;
}

void TBullet::Advance(int moveCount) {
    TImageSprite::Advance(moveCount);

    if (Exploded && !Explosion->Visible) RemoveBullet(Slot);

    const double sd = shell::SpeedDivisor;
    X += VX / sd;
    Y += VY / sd;
    // After the move: a bomb dropped with no speed keeps its place in its first tick.
    if (Gravity) VY += GravityAccel / sd;

    // The bottom counts as left once the lower edge passes it, the other sides once wholly beyond.
    const TPlayArea& a = PlayArea;
    if (X > a.Right || X < a.Left - Width || Y + Height > a.Bottom || Y < a.Top - Height) {
        if (Gravity) {
            // Whichever side a bomb leaves by, it lands on the bottom line.
            Y = a.Bottom - Height;
            Explode();
        } else {
            RemoveBullet(Slot);
        }
    }

    // Also after a removal above: a shot that left still meets what it overlaps.
    CheckCollisions();
}

void TBullet::CheckCollisions() {
    // Once exploded a bomb meets nothing: every hit below would return at once.
    if (Exploded) return;
    double x = X, y = Y, w = Width, h = Height;
    // Monsters' shots pass the monsters.
    if (!Enemy) {
        for (int i = 1; i <= MonsterSlots; ++i) {
            if (!MonsterUsed[i]) continue;
            TMonster* m = Monsters[i];
            if (!RectsOverlap(x, y, w, h, m->X, m->Y, m->Width, m->Height)) continue;
            HitMonster(*m);
            x = X, y = Y, w = Width, h = Height;
        }
    }
    for (int i = 1; i <= WallSlots; ++i) {
        if (!WallUsed[i]) continue;
        const TWall* wall = Walls[i];
        if (!RectsOverlap(x, y, w, h, wall->X, wall->Y, wall->Width, wall->Height)) continue;
        // A second wall would change nothing: the shot is hidden and removed again, or the bomb
        // has exploded.
        HitWall();
        break;
    }
    // The player's shots pass the player.
    if (Enemy && Player &&
        RectsOverlap(X, Y, Width, Height, Player->X + Player->ItemBox.Left, Player->Y,
                     Player->ItemBox.Width, Player->Height))
        HitPlayer(*Player);
}

void TBullet::Collide(platform::TSprite* other) {
    if (TMonster* m = dynamic_cast<TMonster*>(other)) {
        HitMonster(*m);
    } else if (TPlayer* p = dynamic_cast<TPlayer*>(other)) {
        HitPlayer(*p);
    } else if (dynamic_cast<TWall*>(other)) {
        HitWall();
    }
}

// A bomb explodes where it hits; any other shot is used up.
void TBullet::Impact() {
    if (IsBomb)
        Explode();
    else
        RemoveBullet(Slot);
}

void TBullet::HitMonster(TMonster& m) {
    if (Exploded || Enemy) return;
    Impact();
    if (m.HitPoints > 1) {
        --m.HitPoints;
    } else if (m.State == msAlive) {
        GameScore = WrappingAdd(GameScore, m.Points);
        m.Explode();
    }
}

void TBullet::HitPlayer(TPlayer& p) {
    if (Exploded || !Enemy) return;
    Impact();
    // Used up without effect while the player is not in plain play or the shield runs.
    if (p.State != psNormal || ActiveBonus == bkEnergo) return;
    if (BulletKinds[Kind].OnPlayer == beHit)
        p.Hit(Damage);
    else
        p.Freeze();
}

void TBullet::HitWall() {
    if (Exploded) return;
    Visible = false;
    Impact();
}

void TBullet::Explode() {
    if (Exploded) return;
    shell::PlaySoundEffect("Bomb_Explosion", false);
    Visible = false;
    VY = 0;
    Gravity = false;
    Explosion = new TFire("Bomb_Player_Explode", static_cast<int>(std::floor(X - 20)),
                          static_cast<int>(std::floor(Y - 50)), Z());
    Explosion->FrameSpeed = PatternsPerSecond(20);
    Explosion->OneShot = true;
    Exploded = true;
}

} // namespace world
