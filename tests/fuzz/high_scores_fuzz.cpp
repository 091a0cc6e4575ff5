// Any hs file reads into a table that survives a save and a second read unchanged.
#include "records/high_scores.h"
#include "save_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PutSaveFile("hs", data, size);
    records::LoadHighScores();
    records::THighScore first[records::TableEntries + 1];
    for (int i = 1; i <= records::TableEntries; ++i) first[i] = records::HighScores[i];
    const std::string check = records::HighScoreCheckString();
    for (unsigned char c : check) {
        if (c < 32) std::abort(); // a check string must fit on one line
    }
    records::SaveHighScores();
    records::LoadHighScores();
    for (int i = 1; i <= records::TableEntries; ++i) {
        if (records::HighScores[i].Name != first[i].Name ||
            records::HighScores[i].Score != first[i].Score) {
            std::abort();
        }
    }
    return 0;
}
