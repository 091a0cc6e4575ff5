// The records' reset, for tests.
#pragma once

namespace records {

// Puts the table, the options, the check string and the save settings back
// to how they are before anything has been read.
void ResetRecordsGlobals();

} // namespace records
