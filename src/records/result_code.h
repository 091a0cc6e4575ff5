// The result message sent to the web service and its coding into 32 URL-safe symbols.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

// The message: type, name, score, key, the version answer's field, free text, "0" padding.
std::string ResultMessage(const std::string& name, int32_t score, const std::string& p,
                          const std::string& addText);

// The text between the fourth and the fifth "|" of a version answer; empty with fewer "|".
std::string VersionAnswerField(std::string answer);

// Entry v: the eight base-2 digits of v, most significant first.
void BuildByteBitsTable(std::array<std::string, 256>& table);
// The byte of the first eight "0"/"1" characters, most significant first.
uint8_t BitsToByte(const std::string& bits);
// Eight "0"/"1" characters per byte of text.
std::string TextToBits(const std::string& text);
// A group of five "0"/"1" characters as a number, plus 1: 1..32.
int BitGroupIndex(const std::string& group);
// One CodeAlphabet symbol per five bits, the bits first filled in front to a multiple of 5.
std::string BitsToCode(std::string bits);

} // namespace records
