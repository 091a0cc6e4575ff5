// UNBUILT: placeholder bodies so the world links.
#include "world/monster.h"

#include "shell/main_form.h"

namespace world {

TMonster::TMonster(int32_t, int32_t, double, double) : TImageSprite(&shell::MForm->MDXSpriteEngine) {}
void TMonster::Collide(platform::TSprite*) {}
void TMonster::Advance(int) {}
void TMonster::Activate() {}
void TMonster::SetAlive() {}
void TMonster::PlaceOnPlatform(int32_t, double, double) {}
void TMonster::Explode() {}
void TMonster::Shoot(int32_t) {}
void TMonster::CheckWalls() {}
void TMonster::UpdateImage() {}
void TMonster::SetImage(const std::string&) {}
void TMonster::UpdateEngines() {}
void TMonster::CheckEntered() {}
int32_t SignOf(double v) { return v >= 0 ? 1 : -1; }

} // namespace world
