// SDL key and modifier values in the Windows numbering of the game's handlers.
#pragma once
#include <cstdint>

#include "platform/keys.h"

// Translation of SDL's key and modifier values into the Windows numbering the game's
// handlers were written against. Kept free of SDL's headers so it can be checked on its own.
namespace platform::sdl {

// The virtual-key code of an SDL keycode (SDL_Keycode's value); 0 for a key the game
// has no code for. Letters give their capital (65-90), whatever the keyboard layout.
uint16_t VirtualKeyOf(int32_t sdlKeycode);

// The shift state of SDL's modifier bits (SDL_Keymod), plus the left mouse button.
TShiftState ShiftStateOf(uint16_t sdlKeymod, bool leftButtonDown);

} // namespace platform::sdl
