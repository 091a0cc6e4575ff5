// The symbols of a coded result message and the fixed character of its key field.
#pragma once

// The web service (tools/scoreserver) decodes with these very values, so they change only
// together.
namespace records {

// 32 different characters that stand in a URL query unescaped; group value g (0..31) is
// written as CodeAlphabet[g].
inline constexpr char CodeAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr int CodeAlphabetSize = 32;
static_assert(sizeof CodeAlphabet == CodeAlphabetSize + 1, "32 symbols");

// The value of the result message's key field.
inline constexpr char ResultKeyCharacter = 'K';

} // namespace records
