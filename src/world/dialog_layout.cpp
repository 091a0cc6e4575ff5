// The level intro's caption, the one dialog text that changes with the game.
#include "world/dialog_layout.h"

#include "shell/font_text.h"

namespace world {

TLevelIntroCaption LevelIntroCaption(int32_t level) {
    return {"L E V E L   " + std::to_string(level), 326 - 8 * shell::ExtraDigits(level), 284};
}

} // namespace world
