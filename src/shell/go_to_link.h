// Opening the link file at quit.
#pragma once

namespace shell {

// Opens "play.url" of the working directory with the shell, when it exists.
void OpenLinkFile();

} // namespace shell
