#pragma once
#include <cstdint>
#include <string>

namespace scoreserver {

// A result as the game sends it.
struct TResult {
    std::string Name;
    int32_t Score = 0;
    std::string Token; // the field the version answer handed out
    std::string AddText;
};

// The message a code stands for: five bits per symbol of the game's alphabet. False when the
// code holds another character or does not fill whole bytes in groups of five.
bool CodeToText(const std::string& code, std::string& text);

// Reads a result message: its seven fields in their order, type 0, the game's key character,
// a decimal score and the padding that makes its length a multiple of 5. False, with the
// reason, for anything else.
bool ParseResultMessage(const std::string& message, TResult& result, std::string& why);

} // namespace scoreserver
