// The service's secret, kept in a file of its own beside the database.
#pragma once
#include <string>

#include "scoreserver/version_token.h"

namespace scoreserver {

// Reads the key from `file`, or makes a new one there (mode 0600) when there is none. Throws
// std::runtime_error naming the file when it can neither read a key there nor make one.
TServiceKey LoadOrMakeKey(const std::string& file);

} // namespace scoreserver
