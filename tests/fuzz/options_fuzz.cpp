// Any options file reads into options that survive a save and a second read unchanged.
#include "records/game_options.h"
#include "records/high_scores.h"
#include "save_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PutSaveFile("options", data, size);
    records::LoadOptions();
    const records::TGameOptions first = records::GameOptions;
    records::HighScoresValid();
    records::SaveOptions();
    records::LoadOptions();
    const records::TGameOptions& again = records::GameOptions;
    if (again.FullScreen != first.FullScreen || again.MusicOn != first.MusicOn ||
        again.SoundOn != first.SoundOn || again.AddText != first.AddText ||
        !records::HighScoresValid()) {
        std::abort();
    }
    return 0;
}
