#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_keys.h"

namespace {

// SDL's keycode of a key that types no character: its USB HID usage id with bit 30 set.
constexpr int32_t HidKey(int usage) { return usage | (1 << 30); }

struct TKeyCase {
    const char* name;
    int32_t keycode;
    uint16_t virtualKey;
};

} // namespace

TEST(SdlKeys, MapsTheKeysTheGameUsesToWindowsCodes) {
    const TKeyCase cases[] = {
        {"Left", HidKey(80), 37},
        {"Up", HidKey(82), 38},
        {"Right", HidKey(79), 39},
        {"Down", HidKey(81), 40},
        {"Space", ' ', 32},
        {"Return", '\r', 13},
        {"Keypad Enter", HidKey(88), 13},
        {"Escape", 27, 27},
        {"Backspace", '\b', 8},
        {"Tab", '\t', 9},
        {"Left Ctrl", HidKey(224), 17},
        {"Right Ctrl", HidKey(228), 17},
        {"Left Shift", HidKey(225), 16},
        {"Right Shift", HidKey(229), 16},
        {"Left Alt", HidKey(226), 18},
        {"Right Alt", HidKey(230), 18},
        {"A", 'a', 65},
        {"N", 'n', 78},
        {"P", 'p', 80},
        {"Y", 'y', 89},
        {"Z", 'z', 90},
        {"0", '0', 48},
        {"9", '9', 57},
        {"F1", HidKey(58), 112},
        {"F12", HidKey(69), 123},
        {"Home", HidKey(74), 36},
        {"Delete", 127, 46},
        {"Application", HidKey(101), 0},
        {"Left bracket", '[', 0},
        {"nothing", 0, 0},
    };
    for (const TKeyCase& c : cases)
        EXPECT_EQ(platform::sdl::VirtualKeyOf(c.keycode), c.virtualKey) << c.name;
}

TEST(SdlKeys, CapitalLettersAreNotKeycodes) {
    // SDL reports letter keys in lower case only; 'A' (65) is no key of its own.
    EXPECT_EQ(platform::sdl::VirtualKeyOf('A'), 0);
}

TEST(SdlKeys, ShiftStateFromModifierBits) {
    using namespace platform;
    // SDL_Keymod: left/right shift 0x1/0x2, ctrl 0x40/0x80, alt 0x100/0x200, num lock 0x1000.
    EXPECT_EQ(sdl::ShiftStateOf(0, false), 0);
    EXPECT_EQ(sdl::ShiftStateOf(0x1, false), ssShift);
    EXPECT_EQ(sdl::ShiftStateOf(0x2, false), ssShift);
    EXPECT_EQ(sdl::ShiftStateOf(0x40, false), ssCtrl);
    EXPECT_EQ(sdl::ShiftStateOf(0x80, false), ssCtrl);
    EXPECT_EQ(sdl::ShiftStateOf(0x100, false), ssAlt);
    EXPECT_EQ(sdl::ShiftStateOf(0x200, false), ssAlt);
    EXPECT_EQ(sdl::ShiftStateOf(0x1000, false), 0);
    EXPECT_EQ(sdl::ShiftStateOf(0x0, true), ssLeft);
    EXPECT_EQ(sdl::ShiftStateOf(0x301, true), ssShift | ssAlt | ssLeft);
}

TEST(SdlKeys, JoystickAxesScaleToAThousand) {
    EXPECT_EQ(platform::sdl::ScaleAxis(0), 0);
    EXPECT_EQ(platform::sdl::ScaleAxis(32767), 1000);
    EXPECT_EQ(platform::sdl::ScaleAxis(-32768), -1000);
    EXPECT_EQ(platform::sdl::ScaleAxis(16384), 500);
    EXPECT_EQ(platform::sdl::ScaleAxis(-16384), -500);
    // 5 % of the range, the dead zone's edge.
    EXPECT_EQ(platform::sdl::ScaleAxis(1639), 50);
}
