/*
 * Turns a submitted code into a checked result in two steps. CodeToText unpacks the symbols into
 * message bytes, then ParseResultMessage walks through the fields with one position that moves
 * forward past each marker. Whether the token is genuine or already used is not decided here but
 * when the result is stored.
 */
#include "scoreserver/result_message.h"

#include <array>

#include "records/code_alphabet.h"

namespace scoreserver {

namespace {

// The alphabet turned round: indexed by byte, it gives the symbol's value, or -1 for a byte
// outside the alphabet.
std::array<int, 256> SymbolValues() {
    std::array<int, 256> values;
    values.fill(-1);
    for (int g = 0; g < records::CodeAlphabetSize; ++g) {
        values[static_cast<unsigned char>(records::CodeAlphabet[g])] = g;
    }
    return values;
}

// The text between from and the next occurrence of mark; false when there is none.
bool TakeUntil(const std::string& s, size_t& from, const std::string& mark, std::string& out) {
    // The first mark ends the field, which may be empty; on failure neither from nor out changes.
    const size_t at = s.find(mark, from);
    if (at == std::string::npos) return false;
    out = s.substr(from, at - from);
    from = at + mark.size();
    return true;
}

bool Expect(const std::string& s, size_t& from, const std::string& literal) {
    if (s.compare(from, literal.size(), literal) != 0) return false;
    from += literal.size();
    return true;
}

bool ParseScore(const std::string& text, int32_t& score) {
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // Refuses an empty text and a lone minus. Eleven characters fit "-2147483648" and keep the
    // 64-bit sum far from overflow.
    if (i == text.size() || text.size() > 11) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    score = static_cast<int32_t>(value);
    return true;
}

} // namespace

bool CodeToText(const std::string& code, std::string& text) {
    static const std::array<int, 256> values = SymbolValues();
    // The game's messages are whole groups of five bytes, eight symbols each.
    if (code.empty() || code.size() % 8 != 0) return false;
    text.clear();
    uint32_t bits = 0;
    int held = 0;
    for (unsigned char c : code) {
        const int v = values[c];
        if (v < 0) return false;
        // At most 7 bits wait from before, so 12 with the new symbol; the mask drops those already
        // written out. Values 14 and 17 give 14 << 5 | 17 = 465 with 10 held, and 465 >> 2 = 116,
        // the letter t. Eight symbols make 40 bits, so none are left over at the end.
        bits = (bits << 5 | static_cast<uint32_t>(v)) & 0x1FFF;
        held += 5;
        if (held >= 8) {
            held -= 8;
            text += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    return true;
}

bool ParseResultMessage(const std::string& message, TResult& result, std::string& why) {
    // Filled apart from the caller's result, which stays untouched when a check fails.
    TResult r;
    size_t at = 0;
    std::string score, key;
    if (message.size() % 5 != 0) return why = "length not a multiple of 5", false;
    if (!Expect(message, at, "type=0|name=")) return why = "not a type 0 result", false;
    if (!TakeUntil(message, at, "|score=", r.Name)) return why = "no score field", false;
    if (!TakeUntil(message, at, "|key=", score)) return why = "no key field", false;
    if (!ParseScore(score, r.Score)) return why = "score not a 32-bit decimal", false;
    if (!TakeUntil(message, at, "|p=", key)) return why = "no p field", false;
    if (key != std::string(1, records::ResultKeyCharacter)) return why = "wrong key", false;
    if (!TakeUntil(message, at, "|add=", r.Token)) return why = "no add field", false;
    // The free text may hold "|z=" itself: the padding field is the last one.
    const size_t z = message.rfind("|z=");
    // The search from the end may find a "|z=" inside an earlier field; z - at would then wrap
    // round.
    if (z == std::string::npos || z < at) return why = "no z field", false;
    r.AddText = message.substr(at, z - at);
    const std::string zeros = message.substr(z + 3);
    if (zeros.find_first_not_of('0') != std::string::npos) return why = "bad padding", false;
    // Only the shortest padding passes: with z = 60 the zeros start at 63, so exactly two are due,
    // making 65. The outer % 5 asks for none, not five, when the length already fits.
    if (zeros.size() != (5 - (z + 3) % 5) % 5) return why = "bad padding", false;
    result = r;
    return true;
}

} // namespace scoreserver
