// The result message and its coding: bits of its bytes, five at a time, as symbols.
#include "records/result_code.h"

#include "records/code_alphabet.h"

namespace records {

std::string ResultMessage(const std::string& name, int32_t score, const std::string& p,
                          const std::string& addText) {
    // Padding to whole groups of 5 bytes gives 40 bits, or 8 symbols, per group, so BitsToCode has
    // nothing to fill in front.
    std::string msg = "type=0|name=" + name + "|score=" + std::to_string(score) +
                      "|key=" + ResultKeyCharacter + "|p=" + p + "|add=" + addText + "|z=";
    while (msg.size() % 5 != 0) msg += '0';
    return msg;
}

std::string VersionAnswerField(std::string answer) {
    std::string p;
    // Each step cuts one field off the front: "a|b|c|d|e|f" gives "e", while "a|b|c|d|e" has no
    // fifth bar and gives an empty text.
    for (int step = 0; step < 5; ++step) {
        const size_t bar = answer.find('|');
        if (bar == std::string::npos) {
            p.clear();
            continue;
        }
        p = answer.substr(0, bar);
        answer.erase(0, bar + 1);
    }
    return p;
}

void BuildByteBitsTable(std::array<std::string, 256>& table) {
    for (int combination = 0; combination < 256; ++combination) {
        std::string digits(8, '0');
        for (int d = 0; d < 8; ++d)
            if (combination & (0x80 >> d)) digits[static_cast<size_t>(d)] = '1';
        // The index comes from BitsToByte, so both agree on bit order: 5 puts "00000101" in entry
        // 5.
        table[BitsToByte(digits)] = digits;
    }
}

uint8_t BitsToByte(const std::string& bits) {
    uint8_t value = 0;
    for (size_t i = 0; i < 8 && i < bits.size(); ++i)
        value = static_cast<uint8_t>(value << 1 | (bits[i] == '1' ? 1 : 0));
    return value;
}

std::string TextToBits(const std::string& text) {
    std::array<std::string, 256> table;
    BuildByteBitsTable(table);
    std::string bits;
    bits.reserve(text.size() * 8);
    // Unsigned, as a byte above 127 could otherwise become a negative index.
    for (unsigned char c : text) bits += table[c];
    return bits;
}

int BitGroupIndex(const std::string& group) {
    int value = 0;
    for (size_t i = 0; i < 5 && i < group.size(); ++i)
        value = value * 2 + (group[i] == '1' ? 1 : 0);
    // One-based: "00101" gives 6, and BitsToCode takes the 1 off again.
    return value + 1;
}

// Filling in front keeps the value: "11111111" becomes "00111" and "11111", 7 and 31, coded "7Z".
std::string BitsToCode(std::string bits) {
    while (bits.size() % 5 != 0) bits.insert(bits.begin(), '0');
    std::string code;
    code.reserve(bits.size() / 5);
    for (size_t i = 0; i < bits.size(); i += 5)
        code += CodeAlphabet[BitGroupIndex(bits.substr(i, 5)) - 1];
    return code;
}

} // namespace records
