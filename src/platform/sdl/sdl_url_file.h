// Internet shortcut files: the address in their "URL=" line.
#pragma once
#include <string>

// Internet shortcut files (".url"): an INI text whose "URL=" line names the page.
namespace platform::sdl {

// The URL of a shortcut file's text; empty when it has no URL line. Takes LF or CRLF
// line ends, a UTF-8 byte-order mark, and the key in any case, as Windows does.
std::string UrlOfShortcut(const std::string& text);

// Whether a path names a shortcut file (ends in ".url", any case).
bool IsShortcutFile(const std::string& path);

} // namespace platform::sdl
