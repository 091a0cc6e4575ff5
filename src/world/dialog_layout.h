// Where each dialog's window stands and the texts drawn on it, in the big font.
#pragma once
#include <array>
#include <cstdint>
#include <iterator>
#include <string>

namespace world {

struct TDialogText {
    const char* Text; // nullptr: no text
    int32_t X, Y;
};

struct TDialogLayout {
    const char* Sound; // nullptr: silent
    const char* Window;
    double X, Y;
    int32_t Timer; // ms; 0: no timer
    // The texts every frame of the dialog draws; the level number, the name and the send
    // query's answer line come on top of these.
    std::array<TDialogText, 3> Texts;
};

// The dialogs that open over the playfield.
enum TGameDialogKind : uint8_t {
    gdNone = 0,
    gdLevelIntro,
    gdPause,
    gdFinishQuery,
    gdLevelCompleted,
    gdGameOver,
    gdNameEntry,
    gdSendQuery
};

// By dialog kind; kind 0 is no dialog.
inline constexpr TDialogLayout DialogLayouts[] = {
    {nullptr, nullptr, 0, 0, 0, {}},
    {nullptr, "WindowSmall", 292, 242, 2000, {}},
    {nullptr, "WindowSmall", 292, 242, 0, {{{"P A U S E", 343, 284}}}},
    {nullptr, "Window", 260, 217, 0, {{{"F I N I S H  G A M E ?", 276, 274}, {"Y / N", 371, 313}}}},
    {"Level_Complete", "WindowMedium", 260, 242, 2000, {{{"LEVEL COMPLETED", 273, 286}}}},
    {"GameOver", "Window", 260, 217, 2000, {{{"G A M E  O V E R", 290, 287}}}},
    {nullptr, "WindowMedium", 260, 217, 0, {{{"Y O U R  N A M E:", 290, 237}}}},
    {nullptr,
     "WindowBig",
     200,
     200,
     0,
     {{{"SEND THE RESULT", 280, 217}, {"TO WORLD@S", 315, 262}, {"HIGHSCORES PAGE?", 270, 307}}}},
};

static_assert(std::size(DialogLayouts) == gdSendQuery + 1, "one layout per dialog kind");

struct TLevelIntroCaption {
    std::string Text;
    int32_t X, Y;
};
// The level intro's caption: the number moves left by a step per extra digit.
TLevelIntroCaption LevelIntroCaption(int32_t level);

// Draws one text, or the fixed texts of a dialog kind, in the font style set.
void DrawDialogText(const TDialogText& t);
void DrawDialogTexts(uint8_t kind);

inline constexpr int32_t NameX = 290, NameY = 277;
// The send query's last line: the question, or the note shown while the result goes out.
inline constexpr TDialogText SendAnswerText = {"Y / N", 375, 352};
inline constexpr TDialogText SendWaitText = {"PLEASE WAIT", 312, 352};

} // namespace world
