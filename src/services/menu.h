// What every menu screen shares: buttons, selection, mouse and the frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sprites.h"
#include "services/captions.h"

namespace shell {

// A picture button of a menu screen.
class TMenuButton : public platform::TImageSprite {
public:
    TMenuButton(const std::string& highlightImage, const std::string& normalImage,
                int32_t highlightFrame, int32_t normalFrame, int32_t x, int32_t y);
    void ShowHighlighted();
    void ShowNormal();

    bool Highlighted = false;
    std::string HighlightImage;
    std::string NormalImage;
    int32_t HighlightFrame = 0;
    int32_t NormalFrame = 0;
};

constexpr int MaxMenuButtons = 6;

extern TMenuButton* (&MenuButtons)[MaxMenuButtons + 1]; // 1-based
extern int32_t& MenuButtonCount;
extern int32_t& MenuSelected;
extern bool& MouseMoved;
extern int32_t &MouseX, &MouseY;
extern TBackground*& ScreenBackground;

// A button of a menu screen: its two pictures "<Picture>_Active" and "<Picture>_Inactive", the
// frame it shows of either, and its place.
struct TMenuButtonLayout {
    const char* Picture;
    int32_t Frame, X, Y;
};

// Which of its two pictures a highlighted button of a screen shows.
enum THighlightPicture : uint8_t { hpActive, hpInactive };

// A menu screen: which screen it is, the picture of its highlighted buttons and its buttons, in
// their order.
struct TMenuScreen {
    uint8_t Screen;
    THighlightPicture Highlight;
    const TMenuButtonLayout* Buttons;
    int32_t ButtonCount;
};

template <size_t N>
constexpr TMenuScreen MenuScreen(uint8_t screen, THighlightPicture highlight,
                                 const TMenuButtonLayout (&buttons)[N]) {
    static_assert(N >= 1 && N <= MaxMenuButtons, "a menu screen has 1 to MaxMenuButtons buttons");
    return TMenuScreen{screen, highlight, buttons, static_cast<int32_t>(N)};
}

// Sets a menu screen up: the selection and the mouse hand-over, the menu background, the
// screen's own captions (made by addCaptions; none when it is null), then MenuButtons 1..n.
void SetUpMenu(const TMenuScreen& menu, int32_t selected, void (*addCaptions)());
// Takes the screen down again: no screen, the background destroyed, the buttons released.
// The screen's own captions are its own to destroy.
void TearDownMenu();

// The picture at the head of a menu screen below the title (its table or page), at its place.
TCaption* NewScreenTable(const char* picture);

void SelectPreviousButton();
void SelectNextButton();
void HoverSelect();
void UpdateMenuButtons();
void MenuTick(int lagCount);
// The frame of a menu screen, with the screen's texts drawn over its sprites.
void MenuFrame(int lagCount, void (*drawTexts)());
void RemoveMenuButtons();
using platform::DestroySprite;
using platform::ReleaseSprite;

void ResetMenuGlobals();

} // namespace shell
