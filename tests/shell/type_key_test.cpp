// The typing rule shared by the name entry and the options' free text.
#include <gtest/gtest.h>

#include <string>

#include "shell/name_entry.h"

namespace {

TEST(TypeKey, LettersGoInUpperCasedWhileTheyFitSpacesAlwaysAndBackspaceTakesOneOff) {
    struct TCase {
        const char* Before;
        char Key;
        bool LetterFits;
        const char* After;
    };
    // LetterFits holds back letters alone: with false, 'c' is refused while a space and Backspace
    // (8) still work. '{' comes right after 'z', and '\xe4' is negative where char is signed, so
    // both test the edges of the letter check.
    const TCase cases[] = {
        {"AB", 'c', true, "ABC"},  {"AB", 'C', true, "ABC"},   {"AB", 'c', false, "AB"},
        {"AB", ' ', false, "AB "}, {"AB", ' ', true, "AB "},   {"AB", 8, false, "A"},
        {"", 8, true, ""},         {"AB", '1', true, "AB"},    {"AB", 13, true, "AB"},
        {"AB", '{', true, "AB"},   {"AB", '\xe4', true, "AB"}, {"", 'z', true, "Z"},
    };
    for (const TCase& c : cases) {
        std::string text = c.Before;
        shell::TypeKey(text, c.Key, c.LetterFits);
        // The key is printed as a number because 8 and 13 have no visible character.
        EXPECT_EQ(text, c.After) << c.Before << " + " << int(c.Key) << " fits " << c.LetterFits;
    }
}

} // namespace
