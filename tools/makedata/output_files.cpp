/*
 * Replaces built files only when their content changes. Both public functions compare the target
 * with the new bytes, then rename the new file over it; if the rename fails they remove the new
 * file and throw.
 */
#include "makedata/output_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/data_files.h"
#include "platform/errors.h"

namespace makedata {

namespace {

bool SameBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    // Comparing sizes first spares reading a file whose length already differs.
    if (std::filesystem::file_size(path, error) != bytes.size() || error) return false;
    return platform::ReadWholeFile(path) == bytes;
}

} // namespace

bool WriteIfChanged(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (SameBytes(path, bytes)) return false;
    // Next to the target first, then renamed: an interrupted build never leaves half a file.
    const std::string temp = path + ".new";
    platform::WriteWholeFile(temp, bytes);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw platform::EError(path + ": cannot be written");
    }
    return true;
}

// The fresh file does not outlive the call in the normal case, whether moved or removed. It should
// sit on the same file system as path, since a rename may fail across two.
bool ReplaceIfChanged(const std::string& fresh, const std::string& path) {
    const std::vector<uint8_t> bytes = platform::ReadWholeFile(fresh);
    if (SameBytes(path, bytes)) {
        std::remove(fresh.c_str());
        return false;
    }
    if (std::rename(fresh.c_str(), path.c_str()) != 0) {
        std::remove(fresh.c_str());
        throw platform::EError(path + ": cannot be written");
    }
    return true;
}

} // namespace makedata
