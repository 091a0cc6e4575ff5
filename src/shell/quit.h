// The end of the game: save, link file, process end.
#pragma once

namespace shell {

// Saves, opens the link file and ends the process; never returns.
[[noreturn]] void QuitGame();

} // namespace shell
