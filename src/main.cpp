// The program: makes the SDL machine and the main window, then runs the loop.
#include <cstdio>
#include <exception>

#include "platform/sdl/sdl_backend.h"
#include "services/main_form.h"

int main() {
    platform::sdl::TMachine machine;
    try {
        shell::TMForm form(machine.Backend());
        return machine.Run(form.Application());
    } catch (const std::exception& e) {
        // The window itself could not be made: nothing else can run.
        std::fprintf(stderr, "Pyre Wick: %s\n", e.what());
        return 1;
    }
}
