#include "records/game_options.h"

namespace records {

TGameOptions GameOptions;

void ResetGameOptionsGlobals() { GameOptions = TGameOptions{}; }

bool IntToBool(std::int32_t N) {
    return N != 0;
}

std::int32_t BoolToInt(bool B) {
    return B ? 1 : 0;
}

}  // namespace records
