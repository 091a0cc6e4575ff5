// Keyboard and joystick levels from SDL.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/sdl/sdl_keys.h"

namespace platform::sdl {

namespace {

// Ticks between two looks for a joystick plugged in while none is open.
constexpr int JoystickLookInterval = 10;

} // namespace

int ScaleAxis(int raw) {
    if (raw < -32768) raw = -32768;
    if (raw > 32767) raw = 32767;
    return raw < 0 ? raw * 1000 / 32768 : raw * 1000 / 32767;
}

TInput::~TInput() { CloseJoystick(); }

void TInput::OpenJoystick() {
    if (joystick_ || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    for (int i = 0; i < SDL_NumJoysticks() && !joystick_; ++i) joystick_ = SDL_JoystickOpen(i);
}

void TInput::JoystickRemoved(int32_t instanceId) {
    if (joystick_ && SDL_JoystickInstanceID(joystick_) == instanceId) {
        CloseJoystick();
        OpenJoystick();
    }
}

void TInput::CloseJoystick() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    axes_ = {};
    buttons_ = 0;
}

void TInput::Refresh() {
    keys_.fill(false);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; state && sc < count; ++sc) {
        if (!state[sc]) continue;
        // Through the layout's keycode, so a held key reads as the same code its key-down gave.
        const uint16_t key = VirtualKeyOf(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc)));
        if (key != 0 && key < keys_.size()) keys_[key] = true;
    }

    axes_ = {};
    buttons_ = 0;
    // SDL no longer reads the joysticks at every look for events (TSdlSession): ours is read
    // here, and without one, a look for a new one every few ticks is soon enough. Devices
    // coming and going arrive as events from here.
    if (!joystick_) {
        if (untilLookForJoysticks_-- <= 0) {
            untilLookForJoysticks_ = JoystickLookInterval;
            SDL_JoystickUpdate();
        }
        return;
    }
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick_)) return;
    const int axes = SDL_JoystickNumAxes(joystick_);
    for (int a = 0; a < 2 && a < axes; ++a)
        axes_[static_cast<size_t>(a)] = ScaleAxis(SDL_JoystickGetAxis(joystick_, a));
    const int buttons = SDL_JoystickNumButtons(joystick_);
    for (int b = 0; b < 32 && b < buttons; ++b)
        if (SDL_JoystickGetButton(joystick_, b)) buttons_ |= 1u << b;
}

} // namespace platform::sdl
