// The options the options file keeps.
#include "records/game_options.h"

namespace records {

TGameOptions GameOptions;

void ResetGameOptionsGlobals() { GameOptions = TGameOptions{}; }

bool IntToBool(int32_t n) { return n != 0; }

int32_t BoolToInt(bool b) { return b ? 1 : 0; }

} // namespace records
