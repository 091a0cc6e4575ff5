// The head-up display: the open dialog's caption, the panel numbers, the energy bar and the
// seconds left of a bonus, drawn over the sprites.
#pragma once
#include <cstdint>

namespace world {

void DrawHud();
// How many columns of the energy bar are covered, from its right end.
int32_t CoveredEnergyColumns(int32_t energy, int32_t blinkTimer);

} // namespace world
