#pragma once
#include <cstdint>
#include <string>

#include "platform/sprites.h"
#include "shell/captions.h"

namespace shell {

// A picture button of a menu screen.
class TMenuButton : public platform::TImageSprite {
public:
    TMenuButton(const std::string& highlightImage, const std::string& normalImage, int32_t highlightFrame,
                int32_t normalFrame, int32_t x, int32_t y);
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

// A button of a menu screen: its pictures and frames, normal and highlighted, and its place.
struct TMenuButtonLayout {
    const char* HighlightImage;
    const char* NormalImage;
    int32_t HighlightFrame, NormalFrame, X, Y;
};

// Starts a menu screen's set-up: the selection and the mouse hand-over.
void BeginMenuSetUp(uint8_t screen, int32_t buttonCount, int32_t selected);
// Creates MenuButtons 1..count from a table.
void CreateMenuButtons(const TMenuButtonLayout* buttons, int count);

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
