// The game's 36 input states, refreshed once a tick.
#pragma once
#include "platform/devices.h"

namespace platform {

constexpr int InputStateCount = 36;

// The 36 input states, refreshed from keyboard and joystick once a tick.
class TDXInput {
public:
    void SetSource(IInputSource* source) { source_ = source; }
    // While the window is not active every state reads not held.
    void SetActive(bool active) { active_ = active; }
    bool Active() const { return active_; }
    void Update();
    bool State(int n) const { return n >= 0 && n < InputStateCount && states_[n]; }

    // The key bound to each state (first of its three assigns); 0 for none.
    static int KeyOf(int state);

private:
    IInputSource* source_ = nullptr;
    bool active_ = true;
    bool states_[InputStateCount] = {};
};

} // namespace platform
