// UNBUILT: placeholder bodies so the world links.
#include "world/wall.h"

#include "shell/main_form.h"

namespace world {

TWall::TWall(const std::string&, int32_t, double, double) : TImageSprite(&shell::MForm->MDXSpriteEngine) {}

} // namespace world
