#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/png_codec.h"

namespace makedata {

// A picture as drawn by our art code, before it is packed into a picture list.
struct TMadePicture {
    std::string Name;
    platform::TRgbImage Image; // patterns laid left to right, top to bottom
    uint32_t PatternWidth = 0; // 0: the whole picture
    uint32_t PatternHeight = 0;
    uint32_t PatternCount = 1;
    uint32_t ColourKey = 0xFF00FF; // transparent colour, 0x00RRGGBB
};

// Every picture of "Images1.dxg" (sprites, menus, fonts) and "Images2.dxg" (backgrounds).
std::vector<TMadePicture> MakeImages1();
std::vector<TMadePicture> MakeImages2();

// One PNG showing every picture with its name, for reviewing the art.
void WriteContactSheet(const std::string& path, const std::vector<TMadePicture>& pictures);

} // namespace makedata
