// Showing a picture of the game's image list on a sprite at its own size.
#pragma once
#include <string>

#include "platform/sprites.h"

namespace world {

// The named picture on the sprite, one pattern unscaled: Width and Height are its pattern
// size. Throws "Image '%s' not found" for a name the list does not hold.
void ShowPicture(platform::TImageSprite& sprite, const std::string& name);
// The same, with the sprite put at its place and Z.
void ShowPictureAt(platform::TImageSprite& sprite, const std::string& name, double x, double y,
                   int z);

} // namespace world
