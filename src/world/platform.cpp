// UNBUILT: placeholder bodies so the world links.
#include "world/platform.h"

#include "shell/main_form.h"

namespace world {

TPlatform::TPlatform(const std::string&, uint8_t, int32_t, double, double, double, double, double)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {}
void TPlatform::Advance(int) {}

} // namespace world
