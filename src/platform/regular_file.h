// Reading files others may have put in place: regular files only, up to a limit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reading files that something other than the game may have put in place. Only regular files
// are read: they are opened without blocking, so a FIFO cannot hold the game up waiting for a
// writer, and a link to a device such as /dev/zero is refused instead of being read for ever.
// Nothing beyond the caller's limit is taken in.
namespace platform {

enum class TFileRead { Ok, CannotOpen, NotRegular, TooLarge, CannotRead };

// On Ok, bytes holds the whole file; otherwise it is left empty.
TFileRead ReadRegularFile(const std::string& path, std::size_t limit, std::vector<uint8_t>& bytes);

// Why a read failed, for a message that goes after the file's name.
const char* FileReadProblem(TFileRead result);

// True when the path names a regular file that this process can open for reading.
bool IsReadableRegularFile(const std::string& path);

} // namespace platform
