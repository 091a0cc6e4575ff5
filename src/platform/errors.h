// The error the application's default handler shows to the player.
#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// An error that the application's default handler shows to the player.
class EError : public std::runtime_error {
public:
    explicit EError(const std::string& message) : std::runtime_error(message) {}
};

// printf-style "%s" substitution for the fixed error texts ("Image '%s' not found").
std::string FormatMessage(const std::string& pattern, const std::string& arg);

} // namespace platform
