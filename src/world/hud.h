// The head-up display over the side panels.
#pragma once

namespace world {

void DrawHud();

} // namespace world
