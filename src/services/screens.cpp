// Which screen is up.
#include "services/screens.h"

namespace shell {

namespace {

struct TScreensState {
    uint8_t CurrentScreen = scNone;
};

TScreensState State;

} // namespace

uint8_t& CurrentScreen = State.CurrentScreen;

void ResetScreensGlobals() { State = TScreensState{}; }

} // namespace shell
