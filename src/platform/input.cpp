// The input states, from the keys and the first joystick.
#include "platform/input.h"

#include "platform/keys.h"

namespace platform {

namespace {

// The key of each state that has one; the rest are joystick buttons only.
constexpr int KeyMap[InputStateCount] = {
    vk::Up, vk::Down, vk::Left, vk::Right, vk::Space, 'P', vk::Escape, 'Y', 'N',
};

// A stick must leave the middle by more than this (of 1000) to count.
constexpr int DeadZone = 50;

} // namespace

int TDXInput::KeyOf(int state) { return state >= 0 && state < InputStateCount ? KeyMap[state] : 0; }

void TDXInput::Update() {
    for (bool& s : states_) s = false;
    if (!source_ || !active_) return;
    source_->Refresh();
    for (int n = 0; n < InputStateCount; ++n) {
        if (KeyMap[n] != 0 && source_->KeyDown(KeyMap[n])) states_[n] = true;
    }
    if (!source_->HasJoystick()) return;
    const int x = source_->JoystickAxis(0), y = source_->JoystickAxis(1);
    if (y < -DeadZone) states_[0] = true;
    if (y > DeadZone) states_[1] = true;
    if (x < -DeadZone) states_[2] = true;
    if (x > DeadZone) states_[3] = true;
    for (int b = 1; b <= 32; ++b) {
        if (source_->JoystickButton(b)) states_[3 + b] = true;
    }
}

} // namespace platform
