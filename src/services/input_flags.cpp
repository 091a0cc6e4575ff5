// The flags the game reads, from the input states once a tick.
#include "services/input_flags.h"

#include "services/interval.h"
#include "services/main_form.h"

namespace shell {

namespace {

// A press held longer than this is a long press.
constexpr int32_t LongPressMs = 100;

// One struct holds all the flags so that a single assignment resets them; the public references
// stay bound because State is overwritten in place.
struct TInputFlagsState {
    bool UpHeld = false, LeftHeld = false, RightHeld = false;
    bool PausePressed = false, PauseHeld = false;
    bool EscPressed = false, EscHeld = false;
    bool FirePressed = false, FireHeld = false;
    uint8_t JumpPress = 0;
    bool UpWasHeld = false;
    bool JumpArmed = false;
    int32_t UpHoldTime = 0;
    bool CtrlFire = false, CtrlHeld = false;
    double SpeedDivisor = 0;
};

TInputFlagsState State;

} // namespace

bool& UpHeld = State.UpHeld;
bool& LeftHeld = State.LeftHeld;
bool& RightHeld = State.RightHeld;
bool& PausePressed = State.PausePressed;
bool& PauseHeld = State.PauseHeld;
bool& EscPressed = State.EscPressed;
bool& EscHeld = State.EscHeld;
bool& FirePressed = State.FirePressed;
bool& FireHeld = State.FireHeld;
uint8_t& JumpPress = State.JumpPress;
bool& UpWasHeld = State.UpWasHeld;
bool& JumpArmed = State.JumpArmed;
int32_t& UpHoldTime = State.UpHoldTime;
bool& CtrlFire = State.CtrlFire;
bool& CtrlHeld = State.CtrlHeld;
double& SpeedDivisor = State.SpeedDivisor;

void PollInput() {
    const platform::TDXInput& input = MForm->MDXInput;
    auto s = [&](int n) { return input.State(n); };

    UpHeld = s(isUp);
    // The pressed flag must be worked out before the held flag is updated, since it compares with
    // the previous poll. It is therefore true for one poll per press; Escape and fire work the
    // same way.
    PausePressed = s(isPause) && !PauseHeld;
    PauseHeld = s(isPause);
    EscPressed = s(isEscape) && !EscHeld;
    EscHeld = s(isEscape);
    FirePressed = s(isFire) && !FireHeld;
    FireHeld = s(isFire);
    LeftHeld = s(isLeft);
    RightHeld = s(isRight);

    JumpPress = 0;
    if (!s(isUp)) JumpArmed = true;
    if (!JumpArmed) return;
    if (s(isUp)) {
        // At a 16 ms interval the seventh held poll reaches 112, passes the limit and gives a long
        // press while Up is still down. A release before that gives a tap.
        UpHoldTime += Interval();
        if (UpHoldTime > LongPressMs) JumpPress = 2;
    } else if (UpWasHeld && UpHoldTime > 0) {
        JumpPress = 1;
    }
    if (JumpPress != 0) {
        // Clearing the time keeps the release after a long press from counting as a tap as well:
        // UpWasHeld is still true then, but a tap also needs a time above 0.
        UpHoldTime = 0;
        JumpArmed = false;
    }
    UpWasHeld = s(isUp);
}

// With the held flags cleared, a key that is still down at the next poll counts as a new press.
void ResetInputState() {
    PausePressed = PauseHeld = EscPressed = EscHeld = FirePressed = FireHeld = false;
    CtrlFire = CtrlHeld = UpWasHeld = false;
    JumpPress = 0;
    JumpArmed = true;
    UpHoldTime = 0;
    LeftHeld = RightHeld = false;
}

void UpdateSpeedDivisor() {
    const int rate = MForm->MDXTimer.FrameRate();
    SpeedDivisor = rate != 0 ? 1000.0 / rate : 1000.0 / Interval();
}

// Unlike ResetInputState this leaves JumpArmed false, so a poll must see Up released before a jump
// can count.
void ResetInputFlagsGlobals() { State = TInputFlagsState{}; }

} // namespace shell
