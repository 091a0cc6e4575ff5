// The options screen: the three switches, the free text and its entry.
#include "shell/options_screen.h"

#include <string>

#include "records/game_options.h"
#include "services/font_text.h"
#include "services/menu.h"
#include "services/screens.h"
#include "shell/name_entry.h"

namespace shell {

namespace {

struct TOptionsScreenState {
    TCaption* OptionsTitle = nullptr;
};

TOptionsScreenState State;

constexpr TMenuButtonLayout OptionsButtons[] = {
    {"Options_Button", 1, 31, 221},     // oiDisplayMode
    {"Options_Button", 1, 31, 269},     // oiMusic
    {"Options_Button", 1, 31, 317},     // oiSound
    {"Options_Button", 1, 31, 365},     // oiFreeText
    {"Options_BackButton", 1, 57, 460}, // oiBack
};
constexpr TMenuScreen OptionsMenu = MenuScreen(scOptions, hpActive, OptionsButtons);

constexpr double CursorMinX = 292, CursorY = 390;
constexpr int CursorZ = 7;

// One row of two values and the slash between them; the first value is the current one
// when the option equals FirstWhen.
struct TOptionRow {
    bool records::TGameOptions::*Option;
    bool FirstWhen;
    int32_t Y;
    const char* First;
    int32_t FirstX, SlashX;
    const char* Second;
    int32_t SecondX;
};

const TOptionRow OptionRows[] = {
    {&records::TGameOptions::FullScreen, false, 226, "WINDOW", 292, 394, "FULL SCREEN", 406},
    {&records::TGameOptions::MusicOn, true, 274, "ON", 292, 326, "OFF", 339},
    {&records::TGameOptions::SoundOn, true, 322, "ON", 292, 326, "OFF", 339},
};

constexpr uint8_t OtherValueFont = fsMediumInactive, CurrentValueFont = fsMediumActive,
                  FreeTextFont = fsBig;

void DrawValue(const char* text, bool current, int32_t x, int32_t y) {
    SetFontStyle(current ? CurrentValueFont : OtherValueFont);
    DrawFontText(text, x, y);
}

bool Typing() { return TextCursor && TextCursor->Active; }

} // namespace

TCaption*& OptionsTitle = State.OptionsTitle;

void ShowOptions() {
    SetUpMenu(OptionsMenu, oiBack, [] {
        TextCursor = new TCursorCaption("Cursor", CursorMinX, CursorY);
        TextCursor->SetZ(CursorZ);
        TextCursor->Active = false;
        OptionsTitle = NewScreenTable("OptionsTable");
    });
}

void OptionsTick(int lagCount) {
    // The cursor follows the free text as the previous frame drew it: the free text is
    // drawn last, so LastCharX still holds its end here.
    MenuFrame(lagCount, [] {
        if (Typing()) PlaceOptionsCursor();
        DrawOptionsText();
    });
}

void CloseOptions() {
    DestroySprite(OptionsTitle);
    DestroySprite(TextCursor);
    TearDownMenu();
}

void DrawOptionsText() {
    for (const TOptionRow& row : OptionRows) {
        const bool firstCurrent = records::GameOptions.*row.Option == row.FirstWhen;
        DrawValue(row.First, firstCurrent, row.FirstX, row.Y);
        DrawValue("/", false, row.SlashX, row.Y);
        DrawValue(row.Second, !firstCurrent, row.SecondX, row.Y);
    }
    SetFontStyle(FreeTextFont);
    DrawFontText(records::GameOptions.AddText, FreeTextX, FreeTextY);
}

void PlaceOptionsCursor() { PlaceTextCursor(CursorMinX, records::GameOptions.AddText); }

// A set-up cut short by a missing picture leaves no cursor: then there is nothing to type into.
void ShowTextCursor() {
    if (!TextCursor) return;
    PlaceOptionsCursor();
    TextCursor->Active = true;
}

void HideTextCursor() {
    if (TextCursor) TextCursor->Active = false;
}

void OptionsKeyPress(char key) {
    if (!Typing()) return;
    TypeKey(records::GameOptions.AddText, key, LastCharX < FreeTextRightMargin - TextCursor->Width);
}

void ResetOptionsScreenGlobals() { State = TOptionsScreenState{}; }

} // namespace shell
