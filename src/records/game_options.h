// The options the options file keeps: full screen, music, sound and the free text.
#pragma once

#include <cstdint>
#include <string>

namespace records {

struct TGameOptions {
    bool FullScreen = false;
    bool MusicOn = false;
    bool SoundOn = false;
    std::string AddText; // the free text of the options screen
};

extern TGameOptions GameOptions;

// Every option off and no free text, as before the options file is read.
void ResetGameOptionsGlobals();

bool IntToBool(int32_t n);
int32_t BoolToInt(bool b);

} // namespace records
