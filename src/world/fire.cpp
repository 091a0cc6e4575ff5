// UNBUILT: placeholder bodies so the world links.
#include "world/fire.h"

#include "shell/main_form.h"

namespace world {

TFire::TFire(const std::string&, int, int, int) : TImageSprite(&shell::MForm->MDXSpriteEngine) {}
void TFire::SetImage(const std::string&) {}
void TFire::Render() {}
void TFire::Advance(int) {}
double PatternsPerSecond(double) { return 0; }

} // namespace world
