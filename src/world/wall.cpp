// A still wall block.
#include "world/wall.h"
#include "world/picture.h"

#include "services/main_form.h"

namespace world {

namespace {
constexpr int WallZ = 3;
} // namespace

TWall::TWall(const std::string& name, int32_t slot, double x, double y)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {
    ShowPicture(*this, name);
    Slot = slot;
    X = x;
    Y = y;
    SetZ(WallZ);
}

} // namespace world
