// The version answer's token: its issue time and a keyed check, so that it proves itself.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace scoreserver {

using TServiceKey = std::array<uint8_t, 32>;

// The length of every token, in characters of the URL-safe base-64 alphabet.
constexpr size_t TokenLength = 32;

// A token issued at `issued` (seconds since 1970), unique by seven random bytes of its own.
std::string MakeToken(const TServiceKey& key, int64_t issued);

// True, with its issue time, when the token was made by MakeToken with this key.
bool ReadToken(const TServiceKey& key, const std::string& token, int64_t& issued);

// Fills `bytes` from the kernel's random source; throws when it cannot.
void RandomBytes(uint8_t* bytes, size_t count);

} // namespace scoreserver
