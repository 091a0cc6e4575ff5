// Monsters: the kind tables, wall contacts, movement by kind, guns and explosions.
#include "world/monster.h"

#include <cmath>
#include <iterator>

#include "services/audio.h"
#include "services/input_flags.h"
#include "services/interval.h"
#include "services/main_form.h"
#include "services/random.h"
#include "world/bullet.h"
#include "world/collision.h"
#include "world/fire.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/platform_sprite.h"
#include "world/player.h"
#include "world/pools.h"
#include "world/wall.h"

namespace world {

// One row per table, one column per kind; column 0 is unused.
// clang-format off
const int32_t MonsterMuzzleX[MonsterKinds + 1]      = {0, 0, 0, 0, 20, 0, 13, 20};
const int32_t MonsterMuzzleY[MonsterKinds + 1]      = {0, 0, 0, 0, 8, 0, 7, 40};
const int32_t MonsterEngineX[MonsterKinds + 1][3]   = {{0, 0, 0}, {0, 0, 0}, {0, -4, 30},
                                                       {0, -11, 0}, {0, 0, 0}, {0, -4, 30},
                                                       {0, -4, 30}, {0, 78, 0}};
const int32_t MonsterEngineY[MonsterKinds + 1]      = {0, 0, 42, 0, 0, 44, 41, 0};
const uint8_t MonsterSideEngine[MonsterKinds + 1]   = {0, 0, 0, 1, 0, 0, 0, 1};
const uint8_t MonsterFixedMuzzle[MonsterKinds + 1]  = {0, 0, 1, 0, 0, 1, 1, 1};
const int32_t MonsterEngineCount[MonsterKinds + 1]  = {0, 0, 2, 1, 0, 2, 2, 1};
const int32_t MonsterDamage[MonsterKinds + 1]       = {0, 0, 0, 0, 1, 1, 2, 5};
const int32_t MonsterHitPoints[MonsterKinds + 1]    = {0, 1, 1, 2, 2, 1, 2, 2};
const int32_t MonsterPoints[MonsterKinds + 1]       = {0, 10, 10, 20, 20, 20, 30, 30};
const int32_t MonsterGunInterval[MonsterKinds + 1][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                                         {0, 0, 0}, {0, 1000, 0}, {0, 0, 0},
                                                         {0, 1500, 1000}, {0, 2000, 3000}};
const int32_t MonsterRandSpeedMax[MonsterKinds + 1] = {0, 0, 100, 0, 0, 0, 80, 0};
const int32_t MonsterRandSpeedMin[MonsterKinds + 1] = {0, 0, 50, 0, 0, 0, 50, 0};
// clang-format on

namespace {

enum TMovement : uint8_t { mvWalk, mvBounce, mvCross, mvChase };
// Which speed the picture follows: none (one picture), the walking speed, or VX.
enum TFacingBy : uint8_t { fbNone, fbWalkSpeed, fbVX };

struct TMonsterStartRow {
    double VX, VY;
    int Z;
    int32_t GunCount;
    uint8_t GunBullet[3];     // 1-based
    const char* PictureRight; // the only picture when the kind does not turn
    const char* PictureLeft;
    TFacingBy FacingBy;
    bool Animated; // the walk cycle at 10 patterns per second
    TMovement Movement;
    int32_t RandomChangeOdds; // a bouncer's draw; 1 to 4 of it change a speed
};

const TMonsterStartRow MonsterStart[] = {
    {0, 0, 5, 0, {0, 0, 0}, "", "", fbNone, false, mvWalk, 0},
    {0, 0, 5, 0, {0, 0, 0}, "Monster1Right", "Monster1Left", fbWalkSpeed, true, mvWalk, 0},
    {20, 20, 6, 0, {0, 0, 0}, "Monster2", "", fbNone, false, mvBounce, 100},
    {200, 0, 6, 0, {0, 0, 0}, "Monster3Right", "Monster3Left", fbVX, false, mvCross, 0},
    {0, 0, 5, 1, {0, btShot, 0}, "Monster4Right", "Monster4Left", fbWalkSpeed, true, mvWalk, 0},
    {-100, -100, 6, 0, {0, 0, 0}, "Monster5", "", fbNone, false, mvChase, 0},
    {100, 100, 6, 2, {0, btFreezingSpit, btSpit}, "Monster6", "", fbNone, false, mvBounce, 200},
    {-50, 0, 6, 2, {0, btBomb, btFreezingBomb}, "Monster7", "", fbNone, false, mvCross, 0},
};

static_assert(std::size(MonsterStart) == MonsterKinds + 1, "one row per monster kind");

// Not the full value of pi: the aim of the shots depends on this constant.
constexpr double Pi = 3.14159;
constexpr double BulletSpeed = 200;

} // namespace

int32_t SignOf(double v) { return v >= 0 ? 1 : -1; }

TMonster::TMonster(int32_t kind, int32_t slot, double x, double y)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {
    Slot = slot;
    Kind = kind;
    VX = 0;
    VY = 0;
    WalkSpeed = 0;
    X = x;
    Y = y;
    SetZ(5);

    const TMonsterStartRow& row = MonsterStart[Kind];
    VX = row.VX;
    VY = row.VY;
    SetZ(row.Z);
    GunCount = row.GunCount;
    for (int g = 1; g <= GunCount; ++g) {
        GunBullet[g] = row.GunBullet[g];
        // A gun first tries one full interval after creation.
        GunTimer[g] = MonsterGunInterval[Kind][g];
    }

    EngineCount = MonsterEngineCount[Kind];
    SideEngine = MonsterSideEngine[Kind] != 0;
    // Chosen once: a side flame does not turn with the monster.
    const char* enginePicture = "EngineFire";
    if (SideEngine) enginePicture = VX >= 0 ? "EngineFireLeft" : "EngineFireRight";
    for (int i = 1; i <= EngineCount; ++i)
        Engines[i] = new TFire(enginePicture, static_cast<int>(std::floor(X)),
                               static_cast<int>(std::floor(Y)), Z());
    UpdateEngines();

    FixedMuzzle = MonsterFixedMuzzle[Kind] != 0;
    Damage = MonsterDamage[Kind];
    Points = MonsterPoints[Kind];
    HitPoints = MonsterHitPoints[Kind];
    PlatformIndex = 0;
    RandSpeedMax = MonsterRandSpeedMax[Kind];
    RandSpeedMin = MonsterRandSpeedMin[Kind];

    UpdateImage();
    if (row.Animated) {
        Frame = 0;
        FrameCount = Image->PatternCount();
        LoopFrames = true;
        FrameSpeed = PatternsPerSecond(10);
    }

    HasExplosion = false;
    Activate();
}

void TMonster::Activate() {
    State = msCreating;
    SetAlive();
}

void TMonster::SetAlive() { State = msAlive; }

void TMonster::SetImage(const std::string& name) { ShowPicture(*this, name); }

void TMonster::UpdateImage() {
    const TMonsterStartRow& row = MonsterStart[Kind];
    bool right = true;
    if (row.FacingBy == fbWalkSpeed) right = WalkSpeed >= 0;
    if (row.FacingBy == fbVX) right = VX >= 0;
    const char* name = right ? row.PictureRight : row.PictureLeft;
    // The list never changes under a live sprite, so the same name finds the same picture.
    if (name == shownPicture_ && Image == shownImage_) {
        Width = Image->PatternWidth();
        Height = Image->PatternHeight();
        return;
    }
    SetImage(name);
    shownPicture_ = name;
    shownImage_ = Image;
}

void TMonster::UpdateEngines() {
    for (int i = 1; i <= EngineCount; ++i) {
        Engines[i]->X = X + MonsterEngineX[Kind][i];
        Engines[i]->Y = Y + MonsterEngineY[Kind];
    }
}

void TMonster::PlaceOnPlatform(int32_t index, double offset, double speed) {
    // A free slot holds a stale reference or none: there is nothing to stand on.
    if (index < 1 || index > PlatformSlots || !PlatformUsed[index]) return;
    PlatformIndex = index;
    X = Platforms[index]->X + offset;
    Y = Platforms[index]->Y - Height;
    WalkSpeed = speed;
}

void TMonster::CheckWalls() {
    double x = X, y = Y, width = Width, height = Height;
    for (int i = 1; i <= WallSlots; ++i) {
        if (!WallUsed[i]) continue;
        const TWall* w = Walls[i];
        if (!RectsOverlap(x, y, width, height, w->X, w->Y, w->Width, w->Height)) continue;
        HitWall(*w);
        // A wall may have moved the monster: the next is tested where it now is.
        x = X, y = Y, width = Width, height = Height;
    }
}

void TMonster::Collide(platform::TSprite* other) {
    if (const TWall* w = dynamic_cast<const TWall*>(other)) HitWall(*w);
}

void TMonster::HitWall(const TWall& wall) {
    const TWall* w = &wall;
    // The walking speed counts on both axes.
    const TCollisionSide side =
        GetCollisionSide(X, X + Width, Y, Y + Height, w->X, w->X + w->Width, w->Y, w->Y + w->Height,
                         VX + WalkSpeed, VY + WalkSpeed);
    switch (side) {
    case csLeft:
        WalkSpeed = -WalkSpeed;
        VX = -VX;
        X = w->X - Width - 1;
        break;
    case csRight:
        WalkSpeed = -WalkSpeed;
        VX = -VX;
        X = w->X + w->Width + 1;
        break;
    case csTop:
    case csBottom: VY = -VY; break;
    case csNone: break;
    }
}

void TMonster::CheckEntered() {
    if (Entered) return;
    if (X > PlayArea.Left && X + Width < PlayArea.Right && Y > PlayArea.Top &&
        Y + Height < PlayArea.Bottom)
        Entered = true;
}

void TMonster::Explode() {
    shell::PlaySoundEffect("Monster_Explosion", false);
    State = msExploding;
    HasExplosion = true;
    // Integer divisions that truncate toward zero.
    const int a = (Width - 44) / 2, b = (Height - 57) / 2;
    Explosion = new TFire("MonsterExplode", static_cast<int>(std::floor(X - a)),
                          static_cast<int>(std::floor(Y - b)), Z());
    Explosion->OneShot = true;
    Explosion->FrameSpeed = PatternsPerSecond(20);
    for (int i = 1; i <= EngineCount; ++i) Engines[i]->Visible = false;
    Visible = false;
}

void TMonster::Shoot(int32_t gun) {
    if (State != msAlive) return;
    double a = (shell::Random(1000) / 2000.0 - 0.25) * Pi;
    if (WalkSpeed < 0) a += Pi;
    const uint8_t b = GunBullet[gun];
    double vx = 0, vy = 0;
    // A bomb is dropped with no speed.
    if (!IsBombKind(b)) {
        vx = std::cos(a) * BulletSpeed;
        vy = std::sin(a) * BulletSpeed;
    }
    const double startX = FixedMuzzle ? X + MonsterMuzzleX[Kind]
                                      : SignOf(WalkSpeed) * MonsterMuzzleX[Kind] + Width / 2.0 + X;
    const double startY = Y + MonsterMuzzleY[Kind];
    AddBullet(b, true, Damage, startX, startY, vx, vy);
}

void TMonster::Advance(int moveCount) {
    TImageSprite::Advance(moveCount);
    CheckWalls();
    UpdateImage();
    CheckEntered();

    if (State == msExploding && !Explosion->Visible) {
        RemoveMonster(Slot);
        return;
    }

    const double sd = shell::SpeedDivisor;
    const TMonsterStartRow& row = MonsterStart[Kind];
    switch (row.Movement) {
    case mvWalk:
        // A free slot carries nobody: the reference left in it is stale.
        if (PlatformIndex > 0 && PlatformUsed[PlatformIndex]) {
            const TPlatform* p = Platforms[PlatformIndex];
            // Tested before the move, so a walker may pass an end by one step before it turns.
            if (X >= p->X + p->Width - Width || X <= p->X) WalkSpeed = -WalkSpeed;
            X += (p->Speed + WalkSpeed) / sd;
        }
        break;
    case mvBounce:
        X += VX / sd;
        Y += VY / sd;
        if (Entered) {
            if (X + Width >= PlayArea.Right || X <= PlayArea.Left) {
                VX = -VX;
            } else if (Y + Height >= PlayArea.Bottom || Y <= PlayArea.Top) {
                VY = -VY;
            } else {
                const int32_t r = shell::Random(row.RandomChangeOdds);
                const int32_t span = RandSpeedMax - RandSpeedMin;
                if (r == 1) VX = shell::Random(span) + RandSpeedMin;
                if (r == 2) VX = shell::Random(span) - RandSpeedMin;
                if (r == 3) VY = shell::Random(span) + RandSpeedMin;
                if (r == 4) VY = shell::Random(span) - RandSpeedMin;
            }
        }
        break;
    case mvCross:
        X += VX / sd;
        // Gone once a gap of more than its own width lies between it and the field; the tick goes
        // on.
        if (X >= PlayArea.Right + Width + 1 || X + Width <= PlayArea.Left - Width - 1)
            RemoveMonster(Slot);
        break;
    case mvChase:
        X += VX / sd;
        Y += VY / sd;
        if (Player) {
            VX = (Player->X - X) / 4;
            VY = (Player->Y - Y) / 4;
        }
        break;
    }

    for (int g = 1; g <= GunCount; ++g) {
        if (GunTimer[g] > 0) {
            GunTimer[g] -= shell::Interval();
        } else {
            if (shell::Random(3) == 0) Shoot(g);
            GunTimer[g] = MonsterGunInterval[Kind][g];
        }
    }

    UpdateEngines();
}

} // namespace world
