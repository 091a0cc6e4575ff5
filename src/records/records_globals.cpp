/*
 * Clears the shared record state in place, entry by entry, including index 0 and the spare slot,
 * touching no files.
 */
#include "records/records_globals.h"

#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/save_files.h"

namespace records {

void ResetRecordsGlobals() {
    for (THighScore& entry : HighScores) {
        entry = THighScore{};
    }
    HighScoreCheck.clear();
    GameOptions = TGameOptions{};
    SaveFolder = "Data/Save";
    SaveStepHook = nullptr;
}

}  // namespace records
