// The machine as the game sees it: display, sound, music, input and system together.
#pragma once
#include "platform/devices.h"

namespace platform {

// The machine as the game sees it; one of these comes from each back end.
struct TBackend {
    IDisplay* Display = nullptr;
    IAudioDevice* Audio = nullptr;
    IMusicDevice* Music = nullptr;
    IInputSource* Input = nullptr;
    ISystem* System = nullptr;
};

} // namespace platform
