// The fixed error texts' substitution.
#include "platform/errors.h"

namespace platform {

// Every "%s" receives the same arg; any other '%', even a final one, is copied as is.
std::string FormatMessage(const std::string& pattern, const std::string& arg) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            // Text from arg is not scanned again, so a "%s" inside it stays.
            out += arg;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace platform
