// Browser, files, cursor, message box and the end of the process on SDL.
#include "platform/sdl/sdl_system.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/regular_file.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_url_file.h"

namespace platform::sdl {

// An Internet shortcut is a few lines of text.
constexpr std::size_t ShortcutFileLimit = 64 << 10;

void TSystem::OpenURL(const std::string& url) {
    // SDL starts xdg-open detached and returns at once; the browser runs beside the game.
    if (!url.empty()) SDL_OpenURL(url.c_str());
}

bool TSystem::FileExists(const std::string& path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(LocalPath(path), ec);
}

void TSystem::OpenFile(const std::string& path) {
    const std::string local = LocalPath(path);
    if (IsShortcutFile(local)) {
        // What the shell does with an Internet shortcut: open the page it names.
        // Read without blocking and within a bound, whatever may have taken the file's place
        // since it was found.
        std::vector<uint8_t> text;
        if (ReadRegularFile(local, ShortcutFileLimit, text) != TFileRead::Ok) return;
        OpenURL(UrlOfShortcut(std::string(text.begin(), text.end())));
        return;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(local, ec);
    if (ec) return;
    OpenURL("file://" + absolute.string());
}

int TSystem::ShowCursor(bool show) {
    cursorCount_ += show ? 1 : -1;
    SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCount_;
}

bool TSystem::CursorShown() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void TSystem::MessageBox(const std::string& text) { InformationBox("Pyre Wick", text); }

void TSystem::InformationBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // Without a screen to show it on (the dummy driver of the tests) stderr is all there is;
    // any other failure to show the box is ignored the same way.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
        return;
    SDL_Window* parent = display_ ? display_->Window() : nullptr;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), parent);
}

uint32_t TSystem::Milliseconds() const { return SDL_GetTicks(); }

uint32_t TSystem::ClockSeed() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void TSystem::Halt(int exitCode) {
    CloseAudioDevice();
    SDL_Quit();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace platform::sdl
