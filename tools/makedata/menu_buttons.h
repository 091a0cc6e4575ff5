#pragma once
#include <string>

#include "canvas.h"

namespace makedata {

// A menu button plate with its label: the lit look is a glowing ember plate, the plain
// look a dark slate one. Same size for both so a button never changes its hover box.
TCanvas DrawMenuButton(int width, int height, const std::string& label, bool lit);

} // namespace makedata
