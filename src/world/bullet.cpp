// UNBUILT: placeholder bodies so the world links.
#include "world/bullet.h"

#include "shell/main_form.h"

namespace world {

TBullet::TBullet(uint8_t, int32_t, double, double, double, double, bool, int32_t)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {}
void TBullet::Collide(platform::TSprite*) {}
void TBullet::Advance(int) {}
void TBullet::CheckCollisions() {}
void TBullet::Explode() {}

} // namespace world
