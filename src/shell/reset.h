#pragma once

namespace shell {

// Puts every global of the game back to its start value (for tests).
void ResetAllGlobals();
// Clears every reference the globals hold to sprites (the engine owns them).
void ForgetSprites();

} // namespace shell
