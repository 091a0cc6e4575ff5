// Showing a picture of the game's image list on a sprite at its own size.
#include "world/picture.h"

#include "services/main_form.h"

namespace world {

void ShowPicture(platform::TImageSprite& sprite, const std::string& name) {
    sprite.Image = &shell::MForm->MDXImageList.FindImage(name);
    sprite.Width = sprite.Image->PatternWidth();
    sprite.Height = sprite.Image->PatternHeight();
}

void ShowPictureAt(platform::TImageSprite& sprite, const std::string& name, double x, double y,
                   int z) {
    ShowPicture(sprite, name);
    sprite.X = x;
    sprite.Y = y;
    sprite.SetZ(z);
}

} // namespace world
