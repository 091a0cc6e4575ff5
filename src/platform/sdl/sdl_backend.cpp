// The SDL machine: its devices and the loop that waits for the next tick.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_x11.h"

namespace platform::sdl {

TSdlSession::TSdlSession() {
    // One close event per click on the window's close box; SIGINT and SIGTERM still
    // arrive as SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that brings the window to the front is still a click, as on Windows.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Looking for joysticks at every look for events costs more than the rest of an idle
    // tick; TInput::Refresh does it at its own pace.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Pyre Wick: no display available: %s\n", SDL_GetError());
        std::fflush(stderr);
        std::exit(1);
    }
    SDL_InitSubSystem(SDL_INIT_JOYSTICK); // none is fine: keyboard only
    audioOpen_ = OpenAudioDevice();
    SDL_StartTextInput();
}

TSdlSession::~TSdlSession() {
    CloseAudioDevice();
    SDL_Quit();
}

TMachine::TMachine()
    : audio_(session_.AudioOpen()), music_(session_.AudioOpen()), system_(&display_) {
    input_.OpenJoystick();
}

TMachine::~TMachine() {
    music_.Release();
    audio_.Release();
    input_.CloseJoystick();
}

bool TMachine::SdlWaitSleeps() const {
    // SDL sleeps in the system until an event comes only with a driver that can wait
    // (X11, Wayland), a window on the screen and no joystick to poll; otherwise its wait
    // polls every millisecond.
    if (!display_.IsOpen() || input_.HasJoystick()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

int TMachine::XConnection() {
    if (xConnection_ < 0 && display_.Window()) xConnection_ = XConnectionOf(display_.Window());
    return xConnection_;
}

bool TMachine::WaitEvent(SDL_Event& event, int timeoutMs) {
    if (SdlWaitSleeps()) {
        const int x = XConnection();
        if (x < 0)
            return (timeoutMs < 0 ? SDL_WaitEvent(&event)
                                  : SDL_WaitEventTimeout(&event, timeoutMs)) != 0;
        // SDL's own wait asks the X server for news three times around its sleep, most of
        // the idle cost. Once SDL has emptied its queue (and Xlib's with it), whatever
        // comes next arrives on the connection: sleep on it, and look once it has news.
        if (SDL_PollEvent(&event)) return true;
        if (timeoutMs == 0) return false;
        pollfd connection{x, POLLIN, 0};
        // Time up, or a signal (SIGINT comes as SDL_QUIT with the next look).
        if (poll(&connection, 1, timeoutMs) <= 0) return false;
        return SDL_PollEvent(&event) != 0;
    }
    // Where SDL would poll, sleep in the system until the tick is due instead: the events
    // that came meanwhile are handled before the tick, which is the first to act on them.
    // With the timer stopped, look again now and then for the event that restarts it.
    constexpr int IdleStep = 30;
    if (SDL_PollEvent(&event)) return true;
    if (timeoutMs == 0) return false;
    SDL_Delay(static_cast<Uint32>(timeoutMs < 0 ? IdleStep : timeoutMs));
    return SDL_PollEvent(&event) != 0;
}

int TMachine::Run(TApplication& app, const std::function<bool()>& done) {
    app.Create();
    while (!done || !done()) {
        // Sleep until the next tick is due or the window system has something for us;
        // with the timer stopped (window inactive) only an event wakes us.
        const int wait = app.MillisecondsUntilTick();
        SDL_Event event;
        if (WaitEvent(event, wait)) {
            Dispatch(app, event);
            while (SDL_PollEvent(&event)) Dispatch(app, event);
        } else if (wait < 0 && SdlWaitSleeps()) {
            SDL_Delay(10); // a failed wait must not turn into a busy loop
        }
        app.Idle();
        display_.KeepWindowSize();
    }
    return 0;
}

void TMachine::Dispatch(TApplication& app, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: app.CloseRequest(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        KeyEvent(app, event.key.keysym.sym, event.key.keysym.mod, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT: TextEvent(app, event.text.text); break;
    case SDL_MOUSEMOTION:
        MouseMotion(app, event.motion.x, event.motion.y,
                    (event.motion.state & SDL_BUTTON_LMASK) != 0,
                    static_cast<uint16_t>(SDL_GetModState()));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            MouseButton(app, event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN,
                        event.button.clicks);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: app.CloseRequest(); break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            // The maximise box toggles full screen; the window itself keeps its size.
            // Restored first, so the restore cannot undo the mode the handler sets.
            SDL_RestoreWindow(display_.Window());
            app.SysCommand(SC_MAXIMIZE);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: app.Activate(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pressed_ = false;
            app.Activate(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            display_.KeepWindowSize();
            display_.Redraw();
            break;
        case SDL_WINDOWEVENT_EXPOSED: display_.Redraw(); break;
        case SDL_WINDOWEVENT_MOVED:
            display_.WindowMoved(event.window.data1, event.window.data2);
            break;
        default: break;
        }
        break;
    case SDL_JOYDEVICEADDED: input_.OpenJoystick(); break;
    case SDL_JOYDEVICEREMOVED: input_.JoystickRemoved(event.jdevice.which); break;
    default: break;
    }
}

void TMachine::KeyEvent(TApplication& app, int32_t keycode, uint16_t keymod, bool down) {
    const uint16_t key = VirtualKeyOf(keycode);
    if (key == 0) return;
    const TShiftState shift = ShiftStateOf(keymod, false);
    if (!down) {
        app.KeyUp(key, shift);
        return;
    }
    app.KeyDown(key, shift);
    // These three make no text, yet Windows sends their characters after the key-down.
    if (key == vk::Back || key == vk::Return || key == vk::Escape)
        app.KeyPress(static_cast<char>(key));
}

void TMachine::TextEvent(TApplication& app, const char* utf8) {
    // The game takes 8-bit characters; a character beyond ASCII is dropped whole.
    for (const char* p = utf8; p && *p; ++p)
        if (static_cast<unsigned char>(*p) < 128) app.KeyPress(*p);
}

void TMachine::MouseMotion(TApplication& app, int x, int y, bool leftDown, uint16_t keymod) {
    int sx = 0, sy = 0;
    if (display_.ToSurface(x, y, sx, sy)) app.MouseMove(ShiftStateOf(keymod, leftDown), sx, sy);
}

void TMachine::MouseButton(TApplication& app, int x, int y, bool down, int clicks) {
    int sx = 0, sy = 0;
    const bool onSurface = display_.ToSurface(x, y, sx, sy);
    if (down) {
        pressed_ = false;
        if (!onSurface) return;
        // Windows counts presses in pairs: the second of each pair is the double click,
        // which acts at once and leaves its release without a click.
        if (clicks >= 2 && clicks % 2 == 0)
            app.Click();
        else
            pressed_ = true;
        return;
    }
    const bool click = pressed_ && onSurface;
    pressed_ = false;
    if (click) app.Click();
}

} // namespace platform::sdl
