// The options the options file keeps.
#include "records/game_options.h"

namespace records {

TGameOptions GameOptions;

void ResetGameOptionsGlobals() { GameOptions = TGameOptions{}; }

bool IntToBool(std::int32_t n) { return n != 0; }

std::int32_t BoolToInt(bool b) { return b ? 1 : 0; }

} // namespace records
