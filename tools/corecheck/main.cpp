// A program of the game core and the headless machine alone: every core file is linked in, so
// a core file that calls SDL fails this program's link. Run in a folder holding Data/, it
// starts the game, opens a new game from the main menu and runs one tick of it.
#include <cstdio>
#include <exception>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "services/main_form.h"
#include "services/screens.h"

int main() {
    platform::headless::THeadlessBackend machine;
    try {
        shell::TMForm form(machine.Backend());
        form.Application().Create();
        form.MDXTimerTimer(1);                               // the main menu's first frame
        form.Application().KeyDown(platform::vk::Return, 0); // New Game, selected at start
        form.MDXTimerTimer(1);
        if (shell::CurrentScreen != shell::scGame) {
            for (const std::string& m : machine.System.Messages)
                std::fprintf(stderr, "corecheck: %s\n", m.c_str());
            std::fprintf(stderr, "corecheck: no game after New Game (screen %d)\n",
                         shell::CurrentScreen);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corecheck: %s\n", e.what());
        return 1;
    }
    std::printf("corecheck: one game tick on the core alone\n");
    return 0;
}
