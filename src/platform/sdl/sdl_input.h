// Keyboard and joystick on SDL.
#pragma once
#include <array>
#include <cstdint>

#include "platform/devices.h"

struct _SDL_Joystick; // NOLINT(bugprone-reserved-identifier): SDL's name, declared ahead

namespace platform::sdl {

// A raw SDL axis value (-32768..32767) on the -1000..1000 range the game reads.
int ScaleAxis(int raw);

// Keyboard and the first joystick, read when the tick asks (Refresh).
class TInput : public IInputSource {
public:
    TInput() = default;
    TInput(const TInput&) = delete;
    TInput& operator=(const TInput&) = delete;
    ~TInput() override;

    void Refresh() override;
    bool KeyDown(int virtualKey) const override {
        return virtualKey >= 0 && virtualKey < static_cast<int>(keys_.size()) &&
               keys_[static_cast<size_t>(virtualKey)];
    }
    bool HasJoystick() const override { return joystick_ != nullptr; }
    int JoystickAxis(int axis) const override {
        return axis == 0 || axis == 1 ? axes_[static_cast<size_t>(axis)] : 0;
    }
    bool JoystickButton(int button) const override {
        return button >= 1 && button <= 32 && (buttons_ >> (button - 1) & 1u) != 0;
    }

    // Takes the first joystick when none is open (at start and when one is plugged in).
    void OpenJoystick();
    // A joystick was unplugged; lets go of ours when it was that one.
    void JoystickRemoved(int32_t instanceId);
    void CloseJoystick();

private:
    std::array<bool, 256> keys_{};
    _SDL_Joystick* joystick_ = nullptr;
    std::array<int, 2> axes_{};
    uint32_t buttons_ = 0;
    int untilLookForJoysticks_ = 0; // refreshes until the next look for a plugged-in one
};

} // namespace platform::sdl
