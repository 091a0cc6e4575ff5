// The high-score table: sorting, its start values and its check string.
#include "records/high_scores.h"

#include <algorithm>
#include <utility>

namespace records {

namespace {

// NOLINTNEXTLINE(bugprone-reserved-identifier): names the loop of the implicit array copy.
struct THighScoresState {
    THighScore HighScores[SpareEntry + 1] = {};
    std::string HighScoreCheck;
};

THighScoresState State;

} // namespace

THighScore (&HighScores)[SpareEntry + 1] = State.HighScores;
std::string& HighScoreCheck = State.HighScoreCheck;

void ResetHighScoresGlobals() { State = THighScoresState{}; }

void SwapHighScores(int i, int j) { std::swap(HighScores[i], HighScores[j]); }

// A plain bubble sort on purpose: equal scores are never swapped, so a new
// result in the spare slot ends below an older equal one.
void SortHighScores() {
    for (int p = 1; p <= TableEntries; ++p) {
        for (int a = 1; a <= SpareEntry - p; ++a)
            if (HighScores[a].Score < HighScores[a + 1].Score) SwapHighScores(a, a + 1);
    }
}

// The spare slot is left alone: it may still hold the last new result.
void ResetHighScores() {
    for (int i = 1; i <= TableEntries; ++i) {
        HighScores[i].Name = "ANONYMOUS";
        HighScores[i].Score = (11 - i) * 100;
    }
}

char MixCheckChar(char c, char d) {
    const unsigned sum = static_cast<unsigned char>(c) + static_cast<unsigned char>(d);
    return static_cast<char>(sum % CheckModulus + CheckAddend);
}

std::string HighScoreCheckString() {
    size_t n = 0;
    for (int i = 1; i <= TableEntries; ++i) n = std::max(n, HighScores[i].Name.size());
    std::string s(n, static_cast<char>(CheckFillChar));
    for (int i = 1; i <= TableEntries; ++i) {
        const std::string& name = HighScores[i].Name;
        for (size_t j = 0; j < name.size(); ++j) s[j] = MixCheckChar(s[j], name[j]);
        // Only as many digits as the longest name has characters count.
        const std::string digits = std::to_string(HighScores[i].Score);
        for (size_t j = 0; j < std::min(digits.size(), n); ++j)
            s[j] = MixCheckChar(s[j], digits[j]);
    }
    return s;
}

bool HighScoresValid() { return HighScoreCheckString() == HighScoreCheck; }

} // namespace records
