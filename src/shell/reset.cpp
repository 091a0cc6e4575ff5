// The reset of every module.
#include "shell/reset.h"

#include "records/records_globals.h"
#include "services/audio.h"
#include "services/captions.h"
#include "services/font_text.h"
#include "services/input_flags.h"
#include "services/menu.h"
#include "services/random.h"
#include "services/screens.h"
#include "services/web.h"
#include "shell/help_screen.h"
#include "shell/high_score_screen.h"
#include "shell/main_menu.h"
#include "shell/options_screen.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/level.h"
#include "world/pools.h"

namespace shell {

// Drops the game's global state module by module, in two depths. ForgetSprites covers the modules
// that hold sprite pointers and is enough when the window goes; ResetAllGlobals runs it first and
// then resets the rest, such as the screen, input, random generator, level and records.
// ForgetSprites frees no sprite itself, so the engine has to be cleared along with it.
void ForgetSprites() {
    ResetCaptionsGlobals();
    ResetMenuGlobals();
    ResetMainMenuGlobals();
    ResetHighScoreScreenGlobals();
    ResetOptionsScreenGlobals();
    ResetHelpScreenGlobals();
    world::ResetGameDialogGlobals();
    world::ResetPoolsGlobals();
    // The game state loses only its sprites here; ResetAllGlobals is where it is reset in full.
    world::ForgetGameStateSprites();
}

void ResetAllGlobals() {
    ForgetSprites();
    ResetScreensGlobals();
    ResetInputFlagsGlobals();
    ResetFontGlobals();
    ResetAudioGlobals();
    ResetRandomGlobals();
    ResetWebGlobals();
    world::ResetGameStateGlobals();
    world::ResetPoolsGlobals();
    world::ResetLevelGlobals();
    records::ResetRecordsGlobals();
}

} // namespace shell
