#pragma once
#include <string>
#include <vector>

#include "canvas.h"
#include "made_picture.h"

namespace makedata {

// Lays equal-sized frames side by side in one row and packs them as a picture.
TMadePicture PictureOfFrames(const std::string& name, const std::vector<TCanvas>& frames);
TMadePicture PictureOf(const std::string& name, const TCanvas& canvas);
// The frames again (for pictures that reuse another's art, like the help pages).
TCanvas FrameOf(const TMadePicture& picture, int index);
// Orders-dithers every pixel but the key to the RGB565 colours the game shows, so that a
// smooth gradient keeps its shades instead of falling into bands when the game truncates it.
void DitherTo565(TMadePicture& picture);
const TMadePicture& FindPicture(const std::vector<TMadePicture>& pictures, const std::string& name);

// Each art group draws its pictures into the list.
void AddFontPictures(std::vector<TMadePicture>& out);
void AddMenuPictures(std::vector<TMadePicture>& out);
void AddHudPictures(std::vector<TMadePicture>& out);
void AddSceneryPictures(std::vector<TMadePicture>& out);
void AddFlamePictures(std::vector<TMadePicture>& out);
void AddPlayerPictures(std::vector<TMadePicture>& out);
void AddItemPictures(std::vector<TMadePicture>& out);
void AddMonsterPictures(std::vector<TMadePicture>& out);
// The help pages show the real sprites, so they are drawn from the finished list.
void AddHelpPictures(std::vector<TMadePicture>& out);
void AddBackgroundPictures(std::vector<TMadePicture>& out);

} // namespace makedata
