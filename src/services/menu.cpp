// What every menu screen shares: buttons, selection, mouse and the frame.
#include "services/menu.h"

#include "services/audio.h"
#include "services/main_form.h"
#include "services/screens.h"

namespace shell {

namespace {

// Runs a menu screen from set-up to tear-down on one shared state. SetUpMenu builds the
// background, captions and buttons from a layout; the keyboard helpers and HoverSelect only change
// MenuSelected, and UpdateMenuButtons then brings the pictures into line with it. MenuFrame does
// this once a frame before it moves and draws the sprites. TearDownMenu removes the background and
// buttons again.
constexpr int ButtonZ = 7;
constexpr double TableX = 26, TableY = 126;

struct TMenuState {
    // Buttons count from 1, so slot 0 stays empty and a MenuSelected of 0 means that no button is
    // selected.
    TMenuButton* MenuButtons[MaxMenuButtons + 1] = {};
    int32_t MenuButtonCount = 0;
    int32_t MenuSelected = 0;
    bool MouseMoved = false;
    int32_t MouseX = 0, MouseY = 0;
    TBackground* ScreenBackground = nullptr;
};

TMenuState State;

} // namespace

TMenuButton* (&MenuButtons)[MaxMenuButtons + 1] = State.MenuButtons;
int32_t& MenuButtonCount = State.MenuButtonCount;
int32_t& MenuSelected = State.MenuSelected;
bool& MouseMoved = State.MouseMoved;
int32_t& MouseX = State.MouseX;
int32_t& MouseY = State.MouseY;
TBackground*& ScreenBackground = State.ScreenBackground;

TMenuButton::TMenuButton(const std::string& highlightImage, const std::string& normalImage,
                         int32_t highlightFrame, int32_t normalFrame, int32_t x, int32_t y)
    : TImageSprite(&MForm->MDXSpriteEngine), HighlightImage(highlightImage),
      NormalImage(normalImage), HighlightFrame(highlightFrame), NormalFrame(normalFrame) {
    Image = &MForm->MDXImageList.FindImage(normalImage);
    Width = Image->PatternWidth();
    Height = Image->PatternHeight();
    FrameCount = Image->PatternCount();
    LoopFrames = true;
    FrameSpeed = 0;
    Frame = normalFrame;
    X = x;
    Y = y;
    SetZ(ButtonZ);
    // Starting unlit makes the first UpdateMenuButtons light the selected button, with its sound.
    Highlighted = false;
}

void TMenuButton::ShowHighlighted() {
    PlaySoundEffect("Button_Activated", false);
    Image = &MForm->MDXImageList.FindImage(HighlightImage);
    Frame = HighlightFrame;
}

void TMenuButton::ShowNormal() {
    Image = &MForm->MDXImageList.FindImage(NormalImage);
    Frame = NormalFrame;
}

// The layout's ButtonCount must not exceed MaxMenuButtons, as the loop fills slots 1 to
// ButtonCount without a check. addCaptions may be null.
void SetUpMenu(const TMenuScreen& menu, int32_t selected, void (*addCaptions)()) {
    CurrentScreen = menu.Screen;
    MenuButtonCount = menu.ButtonCount;
    MenuSelected = selected;
    MouseMoved = false;
    // The previous screen's buttons are released already; a screen entered without
    // leaving one must not keep its stale entries either.
    for (TMenuButton*& b : MenuButtons) b = nullptr;
    ScreenBackground = new TBackground("MainMenuBackground", 1);
    if (addCaptions) addCaptions();
    for (int i = 0; i < menu.ButtonCount; ++i) {
        const TMenuButtonLayout& b = menu.Buttons[i];
        const std::string active = std::string(b.Picture) + "_Active";
        const std::string inactive = std::string(b.Picture) + "_Inactive";
        // The layout decides which picture means selected: with hpActive the "_Active" one is the
        // highlight, otherwise the two swap roles.
        const bool activeLit = menu.Highlight == hpActive;
        MenuButtons[i + 1] =
            new TMenuButton(activeLit ? active : inactive, activeLit ? inactive : active, b.Frame,
                            b.Frame, b.X, b.Y);
    }
}

void TearDownMenu() {
    CurrentScreen = scNone;
    DestroySprite(ScreenBackground);
    RemoveMenuButtons();
}

TCaption* NewScreenTable(const char* picture) { return new TCaption(picture, TableX, TableY); }

void SelectPreviousButton() {
    if (MenuSelected > 1) --MenuSelected;
}

// The selection stops at the last button and does not wrap round, just as SelectPreviousButton
// stops at 1.
void SelectNextButton() {
    if (MenuSelected < MenuButtonCount) ++MenuSelected;
}

// The box edges count as inside, and where buttons overlap the lowest number wins. Off every
// button the selection stays as it was. MouseMoved is not cleared here, so while it stays true a
// pointer resting on a button overrides the keyboard's choice.
void HoverSelect() {
    if (!MouseMoved || MenuButtonCount <= 0) return;
    const double mx = MouseX, my = MouseY;
    for (int i = 1; i <= MenuButtonCount && i <= MaxMenuButtons; ++i) {
        const TMenuButton* b = MenuButtons[i];
        if (!b) continue;
        if (b->Y <= my && my <= b->Y + b->Height && b->X <= mx && mx <= b->X + b->Width) {
            MenuSelected = i;
            return;
        }
    }
}

void UpdateMenuButtons() {
    for (int i = 1; i <= MenuButtonCount && i <= MaxMenuButtons; ++i) {
        if (i != MenuSelected && MenuButtons[i]) {
            MenuButtons[i]->ShowNormal();
            MenuButtons[i]->Highlighted = false;
        }
    }
    // The Highlighted test limits ShowHighlighted to the frame where the selection changes;
    // without it the activation sound would start again every frame.
    if (MenuSelected >= 1 && MenuSelected <= MaxMenuButtons && MenuButtons[MenuSelected] &&
        !MenuButtons[MenuSelected]->Highlighted) {
        MenuButtons[MenuSelected]->ShowHighlighted();
        MenuButtons[MenuSelected]->Highlighted = true;
    }
}

void MenuFrame(int lagCount, void (*drawTexts)()) {
    // The selection has to be settled before drawing, so that the frame already shows the button
    // under the mouse as lit.
    HoverSelect();
    UpdateMenuButtons();
    MForm->MDXSpriteEngine.FreeDead();
    MForm->MDXDraw.ClearBackBuffer();
    MForm->MDXSpriteEngine.MoveAll(lagCount);
    MForm->MDXSpriteEngine.DrawAll();
    // Texts come after the sprites so that they lie on top of them, and before the frame is
    // presented.
    if (drawTexts) drawTexts();
    MForm->MDXDraw.ReleaseCanvas();
    MForm->MDXDraw.PresentFrame();
}

void MenuTick(int lagCount) { MenuFrame(lagCount, nullptr); }

void RemoveMenuButtons() {
    for (TMenuButton*& b : MenuButtons) ReleaseSprite(b);
}

void ResetMenuGlobals() { State = TMenuState{}; }

} // namespace shell
