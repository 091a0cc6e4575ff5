#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace makedata {

// Writes the file only when it is missing or its bytes differ, so a rebuild that
// changes nothing leaves the file times alone. Returns true when it wrote.
bool WriteIfChanged(const std::string& path, const std::vector<uint8_t>& bytes);

// Moves a freshly written file over `path` if it differs, else deletes it.
bool ReplaceIfChanged(const std::string& fresh, const std::string& path);

} // namespace makedata
