// Which screen's tick runs.
#pragma once
#include <cstdint>

namespace shell {

// Which screen's tick runs.
enum TScreen : uint8_t {
    scNone = 0,
    scGame = 1,
    scMainMenu = 2,
    scOptions = 3,
    scHighScores = 4,
    scHelp = 5
};

extern uint8_t& CurrentScreen;

void ResetScreensGlobals();

} // namespace shell
