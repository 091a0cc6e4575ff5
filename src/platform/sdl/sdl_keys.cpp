// SDL's key and modifier values in the game's numbering.
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

namespace platform::sdl {

// The letter, digit, F-key and keypad 1-9 tests rely on those keycodes running without a gap, so
// one subtraction places the key: F5 gives 112 + 4 = 116. The switch takes the keys that have no
// such run.
uint16_t VirtualKeyOf(int32_t sdlKeycode) {
    const SDL_Keycode key = sdlKeycode;
    // SDL gives letters and digits as their (lower-case) characters, so the layout's
    // own letter reaches the game, as Windows' virtual keys do.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(112 + (key - SDLK_F1));
    // SDL puts keypad 0 after keypad 9, not before keypad 1, so it is left out of this run and has
    // its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<uint16_t>(97 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return vk::Return;
    // Left and right fold into one code, so in TInput::Refresh either key held down sets the same
    // entry.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::Menu;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    // TInput::Refresh skips a 0, so keys without a code never mark an entry as held.
    default: return 0;
    }
}

TShiftState ShiftStateOf(uint16_t sdlKeymod, bool leftButtonDown) {
    TShiftState shift = 0;
    // Each KMOD mask holds the left and the right bit, so either key is enough. Other bits, such
    // as Caps Lock, are ignored.
    if (sdlKeymod & KMOD_SHIFT) shift |= ssShift;
    if (sdlKeymod & KMOD_ALT) shift |= ssAlt;
    if (sdlKeymod & KMOD_CTRL) shift |= ssCtrl;
    if (leftButtonDown) shift |= ssLeft;
    return shift;
}

} // namespace platform::sdl
