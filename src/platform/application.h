// The application object and the main window's handlers as the back ends call them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/devices.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/timer.h"

namespace platform {

constexpr uint32_t SC_MAXIMIZE = 0xF030;

// The main window's published handlers, as the back end calls them.
class IFormHandlers {
public:
    virtual ~IFormHandlers() = default;
    virtual void FormCreate() = 0;
    virtual void MDXTimerTimer(int lagCount) = 0;
    virtual void FormKeyDown(uint16_t key, TShiftState shift) = 0;
    virtual void FormKeyUp(uint16_t key, TShiftState shift) = 0;
    virtual void FormKeyPress(char key) = 0;
    virtual void FormCloseQuery(bool& canClose) = 0;
    virtual void MDXDrawMouseMove(TShiftState shift, int x, int y) = 0;
    virtual void MDXDrawClick() = 0;
    virtual void WMSysCommand(uint32_t command) = 0;
};

// The application object: runs every handler and tick under the default error handler
// and keeps the timer and the input active only while the window is.
class TApplication {
public:
    TApplication(IFormHandlers& form, ISystem& system, TDXTimer& timer, TDXInput& input)
        : form_(form), system_(system), timer_(timer), input_(input) {}

    std::string Title = "Pyre Wick";

    // Shows the message of an error that escaped fn and goes on.
    void Guard(const std::function<void()>& fn);

    void Create();              // FormCreate, then the clock starts
    void Activate(bool active); // focus gained or lost
    bool Active() const { return active_; }
    // Runs the tick when it is due. Returns true when it ran.
    bool Idle();
    int MillisecondsUntilTick() const {
        return timer_.MillisecondsUntilDue(system_.Milliseconds());
    }

    void KeyDown(uint16_t key, TShiftState shift) {
        Guard([&] { form_.FormKeyDown(key, shift); });
    }
    void KeyUp(uint16_t key, TShiftState shift) {
        Guard([&] { form_.FormKeyUp(key, shift); });
    }
    void KeyPress(char key) {
        Guard([&] { form_.FormKeyPress(key); });
    }
    void MouseMove(TShiftState shift, int x, int y) {
        Guard([&] { form_.MDXDrawMouseMove(shift, x, y); });
    }
    void Click() {
        Guard([&] { form_.MDXDrawClick(); });
    }
    void SysCommand(uint32_t command) {
        Guard([&] { form_.WMSysCommand(command); });
    }
    // A close request of the window; returns whether it may close (never, in this game).
    bool CloseRequest();

private:
    IFormHandlers& form_;
    ISystem& system_;
    TDXTimer& timer_;
    TDXInput& input_;
    bool active_ = true;
};

} // namespace platform
