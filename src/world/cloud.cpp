// UNBUILT: placeholder bodies so the world links.
#include "world/cloud.h"

#include "shell/main_form.h"

namespace world {

TCloud::TCloud(const std::string&, int32_t, double, double, double) : TImageSprite(&shell::MForm->MDXSpriteEngine) {}
void TCloud::Advance(int) {}

} // namespace world
