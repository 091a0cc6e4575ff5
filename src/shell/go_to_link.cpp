// Opening the link file at quit.
#include "shell/go_to_link.h"

#include "services/main_form.h"

namespace shell {

void OpenLinkFile() {
    platform::ISystem& system = *MForm->Backend().System;
    if (system.FileExists("play.url")) system.OpenFile("play.url");
}

} // namespace shell
