#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/surface.h"
#include "platform/timer.h"

namespace {

// Writes down every handler call, in order.
class TRecordingForm : public platform::IFormHandlers {
public:
    void FormCreate() override { Log.push_back("create"); }
    void MDXTimerTimer(int) override { Log.push_back("tick"); }
    void FormKeyDown(uint16_t key, platform::TShiftState shift) override {
        Log.push_back("down " + std::to_string(key) + " " + std::to_string(shift));
    }
    void FormKeyUp(uint16_t key, platform::TShiftState shift) override {
        Log.push_back("up " + std::to_string(key) + " " + std::to_string(shift));
    }
    void FormKeyPress(char key) override {
        Log.push_back("press " + std::to_string(static_cast<int>(key)));
    }
    void FormCloseQuery(bool& canClose) override {
        Log.push_back("close");
        canClose = false;
    }
    void MDXDrawMouseMove(platform::TShiftState shift, int x, int y) override {
        Log.push_back("move " + std::to_string(shift) + " " + std::to_string(x) + " " +
                      std::to_string(y));
    }
    void MDXDrawClick() override { Log.push_back("click"); }
    void WMSysCommand(uint32_t command) override {
        Log.push_back("sys " + std::to_string(command));
    }

    std::vector<std::string> Log;
};

struct TRig {
    platform::sdl::TMachine Machine;
    TRecordingForm Form;
    platform::TDXTimer Timer;
    platform::TDXInput Input;
    platform::TApplication App{Form, Machine.System(), Timer, Input};

    std::vector<std::string> Take() {
        std::vector<std::string> log;
        log.swap(Form.Log);
        return log;
    }
};

using TLog = std::vector<std::string>;

long CpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
}

// A window event of the given kind about window, with its two data values.
SDL_Event WindowEvent(SDL_Window* window, uint8_t kind, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

constexpr int32_t HidKey(int usage) {
    return usage | (1 << 30);
} // SDL keycode of a non-character key

} // namespace

TEST(SdlMachine, KeysReachTheHandlersWithWindowsCodes) {
    TRig rig;
    rig.Machine.KeyEvent(rig.App, 27, 0, true);
    EXPECT_EQ(rig.Take(), (TLog{"down 27 0", "press 27"}));
    rig.Machine.KeyEvent(rig.App, 27, 0, true); // auto-repeat: one more of each
    EXPECT_EQ(rig.Take(), (TLog{"down 27 0", "press 27"}));
    rig.Machine.KeyEvent(rig.App, 27, 0, false);
    EXPECT_EQ(rig.Take(), (TLog{"up 27 0"}));
    rig.Machine.KeyEvent(rig.App, '\r', 0, true);
    rig.Machine.KeyEvent(rig.App, '\b', 0, true);
    EXPECT_EQ(rig.Take(), (TLog{"down 13 0", "press 13", "down 8 0", "press 8"}));
    // Letters type through the text events, not the key-down.
    rig.Machine.KeyEvent(rig.App, 'p', 0x1, true);
    rig.Machine.KeyEvent(rig.App, HidKey(224), 0x40, true);
    rig.Machine.KeyEvent(rig.App, HidKey(80), 0x100, true);
    rig.Machine.KeyEvent(rig.App, 'p', 0, false);
    EXPECT_EQ(rig.Take(), (TLog{"down 80 1", "down 17 4", "down 37 2", "up 80 0"}));
    rig.Machine.KeyEvent(rig.App, HidKey(101), 0, true); // no code: nothing
    EXPECT_TRUE(rig.Take().empty());
}

TEST(SdlMachine, TextGivesSingleByteCharacters) {
    TRig rig;
    rig.Machine.TextEvent(rig.App, "a");
    rig.Machine.TextEvent(rig.App, " ");
    rig.Machine.TextEvent(rig.App, "\xC3\xA9"); // e acute: two bytes, dropped
    rig.Machine.TextEvent(rig.App, "Y\xE2\x82\xAC!");
    EXPECT_EQ(rig.Take(), (TLog{"press 97", "press 32", "press 89", "press 33"}));
}

TEST(SdlMachine, MouseMovesAndClicksOnTheSurface) {
    TRig rig;
    rig.Machine.MouseMotion(rig.App, 10, 10, false, 0); // no window yet: nowhere to be
    rig.Machine.MouseButton(rig.App, 10, 10, true, 1);
    rig.Machine.MouseButton(rig.App, 10, 10, false, 1);
    EXPECT_TRUE(rig.Take().empty());

    rig.Machine.Display().Open(false);
    rig.Machine.MouseMotion(rig.App, 100, 50, false, 0);
    rig.Machine.MouseMotion(rig.App, 799, 599, true, 0x1);
    rig.Machine.MouseMotion(rig.App, 800, 10, false, 0);
    EXPECT_EQ(rig.Take(), (TLog{"move 0 100 50", "move 9 799 599"}));

    rig.Machine.MouseButton(rig.App, 100, 100, true, 1);
    EXPECT_TRUE(rig.Take().empty()); // a click comes with the release
    rig.Machine.MouseButton(rig.App, 300, 200, false, 1);
    EXPECT_EQ(rig.Take(), (TLog{"click"}));

    rig.Machine.MouseButton(rig.App, 100, 100, true, 1);
    rig.Machine.MouseButton(rig.App, 900, 100, false, 1); // released off the surface
    rig.Machine.MouseButton(rig.App, -5, 100, true, 1);   // pressed off it
    rig.Machine.MouseButton(rig.App, 100, 100, false, 1);
    rig.Machine.MouseButton(rig.App, 100, 100, false, 1); // a release with no press
    EXPECT_TRUE(rig.Take().empty());

    // A double click acts twice: the first release, then the second press.
    rig.Machine.MouseButton(rig.App, 100, 100, true, 1);
    rig.Machine.MouseButton(rig.App, 100, 100, false, 1);
    rig.Machine.MouseButton(rig.App, 100, 100, true, 2);
    EXPECT_EQ(rig.Take(), (TLog{"click", "click"}));
    rig.Machine.MouseButton(rig.App, 100, 100, false, 2);
    EXPECT_TRUE(rig.Take().empty());
    // A third quick press starts a new pair, like Windows.
    rig.Machine.MouseButton(rig.App, 100, 100, true, 3);
    rig.Machine.MouseButton(rig.App, 100, 100, false, 3);
    EXPECT_EQ(rig.Take(), (TLog{"click"}));
}

TEST(SdlMachine, DisplaySwitchesOneWindowBetweenModes) {
    TRig rig;
    platform::sdl::TDisplay& display = rig.Machine.Display();
    EXPECT_FALSE(display.IsOpen());
    display.Open(false);
    ASSERT_TRUE(display.IsOpen());
    EXPECT_FALSE(display.IsFullScreen());
    int w = 0, h = 0;
    display.WindowSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    auto* window = display.Window();
    ASSERT_NE(window, nullptr);

    platform::TSurface frame;
    frame.Fill(platform::Rgb565(255, 0, 0));
    display.Present(frame);
    display.Close();
    EXPECT_FALSE(display.IsOpen());
    display.Present(frame); // closed: ignored

    display.Open(true);
    EXPECT_TRUE(display.IsOpen());
    EXPECT_TRUE(display.IsFullScreen());
    EXPECT_EQ(display.Window(), window);
    display.Present(frame);
    display.Close();
    display.Open(false);
    EXPECT_FALSE(display.IsFullScreen());
    EXPECT_EQ(display.Window(), window);
    display.WindowSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

// A window manager offers maximising only to a window that may grow; the game takes the
// maximise command as the full-screen switch and keeps its window at 800x600 otherwise.
TEST(SdlMachine, WindowOffersMaximiseYetKeepsItsSize) {
    TRig rig;
    platform::sdl::TDisplay& display = rig.Machine.Display();
    display.Open(false);
    SDL_Window* window = display.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    int w = 0, h = 0;
    SDL_GetWindowMinimumSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);

    rig.Machine.Dispatch(rig.App, WindowEvent(window, SDL_WINDOWEVENT_MAXIMIZED));
    EXPECT_EQ(rig.Take(), (TLog{"sys 61488"}));

    // Dragged larger by its frame: back to 800x600.
    SDL_SetWindowSize(window, 900, 700);
    const SDL_Event event = WindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED);
    rig.Machine.Dispatch(rig.App, event);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(rig.Take().empty());
    // A window manager that insists at once (a tiling one) is not answered at once each
    // time, which would go on for ever; the loop asks again a little later.
    SDL_SetWindowSize(window, 900, 700);
    rig.Machine.Dispatch(rig.App, event);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 700);
    SDL_Delay(300);
    display.KeepWindowSize();
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);

    // Full screen has the screen's size, which stays.
    display.Close();
    display.Open(true);
    int fw = 0, fh = 0;
    SDL_GetWindowSize(window, &fw, &fh);
    ASSERT_GT(fw, 800);
    rig.Machine.Dispatch(rig.App, event);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, fw);
    EXPECT_EQ(h, fh);
    display.Close();
    display.Open(false);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

// The maximise command arrives when the window manager has already moved the window to
// where it maximises it; back from full screen the window stands where the player had it.
TEST(SdlMachine, BackFromFullScreenWhereTheWindowStoodBeforeMaximising) {
    TRig rig;
    platform::sdl::TDisplay& display = rig.Machine.Display();
    display.Open(false);
    SDL_Window* window = display.Window();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowPosition(window, 40, 30); // the player drags it
    rig.Machine.Dispatch(rig.App, WindowEvent(window, SDL_WINDOWEVENT_MOVED, 40, 30));
    SDL_SetWindowPosition(window, 0, 19); // maximised by the window manager, not yet told
    display.Close();
    display.Open(true);
    // The move of the maximise, seen in full screen.
    rig.Machine.Dispatch(rig.App, WindowEvent(window, SDL_WINDOWEVENT_MOVED, 0, 0));
    display.Close();
    display.Open(false);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

TEST(SdlMachine, RepeatedFramesAreNotShownAgain) {
    TRig rig;
    platform::sdl::TDisplay& display = rig.Machine.Display();
    display.Open(false);
    platform::TSurface frame;
    frame.Fill(platform::Rgb565(0, 0, 255));
    display.Present(frame);
    EXPECT_EQ(display.FramesShown(), 1);
    display.Present(frame);
    EXPECT_EQ(display.FramesShown(), 1);
    frame.SetPixel(799, 599, platform::Rgb565(255, 255, 255));
    display.Present(frame);
    EXPECT_EQ(display.FramesShown(), 2);
    display.Redraw(); // uncovered window: the same frame once more
    EXPECT_EQ(display.FramesShown(), 3);
    display.Close();
    display.Open(true); // a new mode shows the last frame at once
    EXPECT_EQ(display.FramesShown(), 4);
    display.Present(frame);
    EXPECT_EQ(display.FramesShown(), 4);
}

TEST(SdlMachineDeathTest, NoDisplayEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            platform::sdl::TMachine machine;
        },
        ::testing::ExitedWithCode(1), "Pyre Wick: no display available: ");
}

TEST(SdlMachineDeathTest, LoopTicksAndTurnsSignalsIntoCloseRequests) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The form asks for a terminate signal at its fifth tick; SDL turns it into a quit
    // event, the loop into a close request, and the close handler ends the process.
    class TForm : public TRecordingForm {
    public:
        explicit TForm(platform::ISystem& system) : system_(system) {}
        void MDXTimerTimer(int) override {
            if (++ticks_ == 5) {
                // 30 ms apart, and asleep in between: a loop that spins burns its whole wall time.
                const uint32_t wall = system_.Milliseconds() - start_;
                const long cpu = CpuMilliseconds() - startCpu_;
                std::fprintf(stderr, "five ticks %s, %s\n", wall >= 150 ? "on time" : "too early",
                             cpu * 2 < static_cast<long>(wall) ? "sleeping" : "spinning");
                std::raise(SIGTERM);
            }
        }
        void FormCreate() override {
            start_ = system_.Milliseconds();
            startCpu_ = CpuMilliseconds();
        }
        void FormCloseQuery(bool&) override {
            std::fprintf(stderr, "close request after %d ticks\n", ticks_);
            system_.Halt(7);
        }

    private:
        platform::ISystem& system_;
        int ticks_ = 0;
        uint32_t start_ = 0;
        long startCpu_ = 0;
    };
    EXPECT_EXIT(
        {
            platform::sdl::TMachine machine;
            TForm form(machine.System());
            platform::TDXTimer timer;
            platform::TDXInput input;
            platform::TApplication app(form, machine.System(), timer, input);
            machine.Run(app);
        },
        ::testing::ExitedWithCode(7), "five ticks on time, sleeping\nclose request after 5 ticks");
}
