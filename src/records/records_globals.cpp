// The records' reset.
#include "records/records_globals.h"

#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/save_files.h"

namespace records {

void ResetRecordsGlobals() {
    ResetHighScoresGlobals();
    ResetGameOptionsGlobals();
    ResetSaveFilesGlobals();
}

} // namespace records
