// Key codes and the shift state of key and mouse events, in Windows' numbering.
#pragma once
#include <cstdint>

namespace platform {

// Shift state of a key or mouse event.
enum TShiftFlag : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8 };
using TShiftState = uint8_t;

// Virtual-key codes the game uses.
namespace vk {
constexpr uint16_t Back = 8, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27,
                   Space = 32, Left = 37, Up = 38, Right = 39, Down = 40;
}

} // namespace platform
