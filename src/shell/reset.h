// Puts the game's state back to its start, for tests and when the window goes.
#pragma once

namespace shell {

// Puts every module of the game back to its start state (for tests).
void ResetAllGlobals();
// Resets every module that holds sprites: the engine owns and frees them, so once it has
// cleared them no module may keep a pointer to one.
void ForgetSprites();

} // namespace shell
