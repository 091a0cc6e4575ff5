// Internet shortcut files: the address in their "URL=" line.
#include "platform/sdl/sdl_url_file.h"

#include <cctype>

namespace platform::sdl {

namespace {

// Cuts whitespace from both ends; blank input gives an empty string. The casts matter because
// isspace is undefined for negative char values.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool EqualsNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end together, so "UR" and "URLS" each fail against "URL".
    return i == a.size() && b[i] == 0;
}

} // namespace

std::string UrlOfShortcut(const std::string& text) {
    size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline runs to the end of the text; pos then passes the size and
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The first matching key wins, whatever its section. Splitting at the first '=' keeps
        // later ones in the address, and Trim drops a CRLF's '\r'.
        if (EqualsNoCase(Trim(line.substr(0, eq)), "URL")) return Trim(line.substr(eq + 1));
    }
    return std::string();
}

bool IsShortcutFile(const std::string& path) {
    // The length check comes first because size() - 4 would wrap on a shorter path.
    return path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".url");
}

} // namespace platform::sdl
