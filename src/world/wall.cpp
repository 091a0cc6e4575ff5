// A still wall block at its place.
#include "world/wall.h"
#include "world/picture.h"

#include "services/main_form.h"

namespace world {

namespace {
constexpr int WallZ = 3;
} // namespace

TWall::TWall(const std::string& name, int32_t slot, double x, double y)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {
    ShowPictureAt(*this, name, x, y, WallZ);
    Slot = slot;
}

} // namespace world
