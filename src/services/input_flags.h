// The flags the game reads, set once a tick from the input states.
#pragma once
#include <cstdint>

namespace shell {

// Flags the game reads, set once a tick from the input states.
extern bool &UpHeld, &LeftHeld, &RightHeld;
extern bool &PausePressed, &PauseHeld;
extern bool &EscPressed, &EscHeld;
extern bool &FirePressed, &FireHeld;
extern uint8_t& JumpPress; // 0 none, 1 tap, 2 long press
extern bool& UpWasHeld;
extern bool& JumpArmed;
extern int32_t& UpHoldTime; // ms, counted in timer intervals
// The Ctrl key's fire request, kept by the window's key handlers.
extern bool &CtrlFire, &CtrlHeld;
// Per-second speeds are divided by this to give one tick's step.
extern double& SpeedDivisor;

// Input states of MDXInput that the game uses.
enum TInputState {
    isUp = 0,
    isLeft = 2,
    isRight = 3,
    isFire = 4,
    isPause = 5,
    isEscape = 6,
    isYes = 7,
    isNo = 8
};

void PollInput();
void ResetInputState();
void UpdateSpeedDivisor();

void ResetInputFlagsGlobals();

} // namespace shell
