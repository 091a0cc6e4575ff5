// UNBUILT: placeholder bodies so the world links.
#include "world/hud.h"

namespace world {

void DrawHud() {}

} // namespace world
