#include "platform/sdl/sdl_backend.h"
#include "shell/main_form.h"

int main() {
    platform::sdl::TMachine machine;
    shell::TMForm form(machine.Backend());
    return machine.Run(form.Application());
}
