// The SDL machine: SDL's start, the devices and the event loop.
#pragma once
#include <functional>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_system.h"

union SDL_Event;

namespace platform::sdl {

// Starts SDL for the game: video is required, sound and joysticks are not.
class TSdlSession {
public:
    // Without a display the game cannot run: prints why on stderr and ends the process (1).
    TSdlSession();
    TSdlSession(const TSdlSession&) = delete;
    TSdlSession& operator=(const TSdlSession&) = delete;
    ~TSdlSession();
    bool AudioOpen() const { return audioOpen_; }

private:
    bool audioOpen_ = false;
};

// The real machine: SDL's window, sound and input, and the loop that feeds the
// application its events and ticks.
class TMachine {
public:
    TMachine();
    TMachine(const TMachine&) = delete;
    TMachine& operator=(const TMachine&) = delete;
    ~TMachine();

    TBackend Backend() { return TBackend{&display_, &audio_, &music_, &input_, &system_}; }
    // Creates the form, then waits for events and ticks until the process ends, or until
    // done (when given) says so after a round; then it returns 0.
    int Run(TApplication& app, const std::function<bool()>& done = {});
    // Handles one event of the window system.
    void Dispatch(TApplication& app, const SDL_Event& event);

    // What Dispatch makes of the events, in SDL's values but without its types.
    // keycode is an SDL_Keycode, keymod SDL_Keymod bits; x and y are window pixels.
    void KeyEvent(TApplication& app, int32_t keycode, uint16_t keymod, bool down);
    void TextEvent(TApplication& app, const char* utf8);
    void MouseMotion(TApplication& app, int x, int y, bool leftDown, uint16_t keymod);
    void MouseButton(TApplication& app, int x, int y, bool down, int clicks);

    TDisplay& Display() { return display_; }
    TSystem& System() { return system_; }

private:
    bool SdlWaitSleeps() const;
    // Waits up to timeoutMs (-1: no limit) for an event; false when none came.
    bool WaitEvent(SDL_Event& event, int timeoutMs);
    // The X server connection's descriptor, or -1 where the window is not on X11.
    int XConnection();

    TSdlSession session_; // first in, last out: everything below uses SDL
    TDisplay display_;
    TAudio audio_;
    TMusic music_;
    TInput input_;
    TSystem system_;
    // A left press began on the surface; its release there is a click.
    bool pressed_ = false;
    int xConnection_ = -1;
};

} // namespace platform::sdl
