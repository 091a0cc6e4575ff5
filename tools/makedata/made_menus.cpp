// The menu screens: the shared background with the title, the buttons of every screen,
// the options and high-score panels, the pointer and the text cursor.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "glyph_columns.h"
#include "menu_buttons.h"
#include "motifs.h"
#include "palette.h"
#include "picture_kit.h"
#include "shell/options_screen.h"
#include "text_ink.h"

namespace makedata {

namespace {

struct TButtonArt {
    const char* Name;
    int Width, Height;
    std::vector<std::string> Labels; // one pattern per label
    bool Lit;
    int Copies; // buttons shown at pattern 1 carry the same art twice
};

// On the main menu the "_Inactive" picture is the highlighted one; on the other screens
// it is the "_Active" picture.
const std::vector<TButtonArt>& ButtonArt() {
    static const std::vector<std::string> MainItems{"NEW GAME", "OPTIONS", "HIGH SCORES", "HELP",
                                                    "HOME PAGE"};
    static const std::vector<TButtonArt> Table{
        {"MainMenuButtons_Active", 260, 44, MainItems, false, 1},
        {"MainMenuButtons_Inactive", 260, 44, MainItems, true, 1},
        {"MainMenu_Exit_Active", 260, 44, {"EXIT"}, false, 1},
        {"MainMenu_Exit_Inactive", 260, 44, {"EXIT"}, true, 1},
        {"Options_BackButton_Active", 170, 40, {"BACK"}, true, 2},
        {"Options_BackButton_Inactive", 170, 40, {"BACK"}, false, 2},
        {"ClearButton_Active", 180, 40, {"CLEAR"}, true, 2},
        {"ClearButton_Inactive", 180, 40, {"CLEAR"}, false, 2},
        {"ViewButton_Active", 180, 40, {"VIEW"}, true, 2},
        {"ViewButton_Inactive", 180, 40, {"VIEW"}, false, 2},
        {"BackButton_Active", 180, 40, {"BACK"}, true, 2},
        {"BackButton_Inactive", 180, 40, {"BACK"}, false, 2},
        {"Help_PreviousButton_Active", 190, 40, {"PREVIOUS"}, true, 2},
        {"Help_PreviousButton_Inactive", 190, 40, {"PREVIOUS"}, false, 2},
        {"Help_NextButton_Active", 190, 40, {"NEXT"}, true, 2},
        {"Help_NextButton_Inactive", 190, 40, {"NEXT"}, false, 2},
        {"Help_BackButton_Active", 190, 40, {"BACK"}, true, 2},
        {"Help_BackButton_Inactive", 190, 40, {"BACK"}, false, 2},
    };
    return Table;
}

// The option rows' buttons are one picture for all four rows, so they carry no label:
// they frame the label that the options panel shows beneath them.
TCanvas DrawOptionFrame(bool lit) {
    const int w = 250, h = 42;
    TCanvas c(w, h, pal::Key);
    if (lit) {
        c.FillRoundRect(0, 0, w, h, 12, pal::Ink);
        c.FillRoundRect(2, 2, w - 4, h - 4, 10, pal::FlameYellow);
        c.FillRoundRect(4, 4, w - 8, h - 8, 8, pal::FlameOrange);
        c.FillRoundRect(6, 6, w - 12, h - 12, 6, pal::Ink);
        c.FillRoundRect(7, 7, w - 14, h - 14, 5, pal::Key);
        DrawFlame(c, 18, h - 9.0, 12, 24, 0.3);
    } else {
        c.FillRoundRect(2, 2, w - 4, h - 4, 10, pal::Ink);
        c.FillRoundRect(4, 4, w - 8, h - 8, 8, pal::PanelLight);
        c.FillRoundRect(6, 6, w - 12, h - 12, 6, pal::Key);
    }
    return c;
}

// Row labels sit inside the option frames (buttons at x 31, rows 221/269/317/365).
struct TOptionRow {
    const char* Label;
    int ScreenY; // top of the row's button
};
const TOptionRow OptionRows[] = {
    {"DISPLAY MODE", 221}, {"MUSIC", 269}, {"SOUND EFFECTS", 317}, {"FREE TEXT", 365}};
constexpr int TableX = 26, TableY = 126;
constexpr int CursorW = 20, CursorH = 6;

// Screen x just right of the farthest ink the free text can reach: a letter goes in while
// the text ends left of the margin less the cursor, and the widest letter may be that one.
int FreeTextFieldEnd() {
    int widest = 0;
    for (int i = 'A' - 47; i <= 'Z' - 47; ++i) widest = std::max(widest, BigGlyphWidths[i]);
    return shell::FreeTextRightMargin - CursorW - 1 + widest;
}

TCanvas DrawOptionsTable() {
    TCanvas c(748, 320, pal::Key);
    DrawTitledPanel(c, 0, 0, 748, 320, "OPTIONS");
    for (const TOptionRow& row : OptionRows) {
        const int y = row.ScreenY - TableY;
        c.FillRoundRect(31 - TableX + 6, y + 6, 238, 30, 6, pal::PanelDeep);
        DrawLabel(c, row.Label, 17, 31 - TableX + 28, y + 14, EAlign::Left, pal::White, pal::Cream,
                  pal::Ink, 2);
        if (row.ScreenY != OptionRows[3].ScreenY) {
            // A groove under the values, from x 292 to the panel's right.
            c.FillRect(286 - TableX, y + 36, 430, 2, pal::PanelDeep);
            continue;
        }
        // The free text's field: a lit line as long as typing lets the text run.
        const int left = 286 - TableX, right = FreeTextFieldEnd() - TableX;
        c.FillRect(left, y + 36, right - left, 2, pal::PanelRim);
        c.FillRect(left, y + 38, right - left, 1, pal::Ink);
    }
    return c;
}

TCanvas DrawHighScoreTable() {
    TCanvas c(748, 340, pal::Key);
    DrawTitledPanel(c, 0, 0, 748, 340, "HIGH SCORES");
    // Column heads above the rows drawn by the game (rank 55, name 190, score 466).
    const int headY = 76;
    DrawLabel(c, "NO", 15, 55 - TableX, headY, EAlign::Left, pal::TextDim, pal::TextDim, pal::Ink,
              2);
    DrawLabel(c, "NAME", 15, 190 - TableX, headY, EAlign::Left, pal::TextDim, pal::TextDim,
              pal::Ink, 2);
    DrawLabel(c, "SCORE", 15, 466 - TableX, headY, EAlign::Left, pal::TextDim, pal::TextDim,
              pal::Ink, 2);
    // Every other row a step lighter than the panel's gradient behind it, so the stripes
    // keep the same contrast from the top of the table to the bottom.
    for (int i = 1; i <= 10; i += 2) {
        const int y = 200 + 24 * i - TableY - 1;
        for (int yy = y; yy < y + 24; ++yy)
            for (int xx = 24; xx < 724; ++xx) {
                const TColour b = c.Get(xx, yy);
                if (b != pal::Key)
                    c.Put(xx, yy,
                          TColour{uint8_t(std::min(255, b.R + 20)),
                                  uint8_t(std::min(255, b.G + 20)),
                                  uint8_t(std::min(255, b.B + 24))});
            }
    }
    // Medals for the first three places, left of the ranks.
    const TColour medals[3] = {pal::Gold, pal::Silver, pal::Bronze};
    for (int i = 0; i < 3; ++i) {
        const double cy = 200 + 24 * (i + 1) - TableY + 10;
        c.FillCircle(16, cy, 8, pal::Ink);
        c.FillCircle(16, cy, 6.5, medals[i]);
        c.FillCircle(14, cy - 2, 2, pal::White);
    }
    return c;
}

TCanvas DrawBombPointer() {
    TCanvas c(40, 36, pal::Key);
    DrawBomb(c, 17, 21, 13, true, 0.25);
    c.Outline(pal::Key, pal::Ink);
    return c;
}

TCanvas DrawCursor() {
    TCanvas c(CursorW, CursorH, pal::Key);
    c.FillRect(0, 0, CursorW, CursorH, pal::Ink);
    c.VerticalGradient(1, 1, CursorW - 2, CursorH - 2, pal::FlameYellow, pal::FlameRed);
    return c;
}

void DrawTitle(TCanvas& c) {
    // A warm glow behind the letters, then the name in flame colours.
    for (int k = 0; k < 6; ++k)
        c.FillEllipse(400, 96, 360 - k * 28, 64 - k * 6,
                      Mix(pal::NightTop, pal::Ember, 0.08 + k * 0.07));
    DrawLabel(c, "PYRE WICK", 86, 400, 54, EAlign::Centre, pal::FlameWhite, pal::FlameRed, pal::Ink,
              5);
    DrawFlame(c, 78, 142, 34, 70, 0.15);
    DrawFlame(c, 722, 142, 34, 70, 0.65);
    // The wick of the name: a small flame on the last letter.
    // On a whole pixel, as the letters are.
    const int flameX = 400 + LabelWidth("PYRE WICK", 86) / 2 - 12;
    DrawFlame(c, flameX, 52, 16, 30, 0.4);
}

TCanvas DrawMainMenuBackground() {
    TCanvas c(800, 600, pal::NightTop);
    c.VerticalGradient(0, 0, 800, 470, pal::NightTop, pal::NightLow);
    c.VerticalGradient(0, 470, 800, 130, pal::NightLow, pal::Ember);
    ScatterStars(c, 7, 260, 460);
    // A crescent moon with a glow round its lit rim. Its shadowed side is the sky itself
    // (without the stars behind it), not a disc of a colour of its own.
    for (int y = 200; y < 300; ++y)
        for (int x = 600; x < 700; ++x) {
            const double moon = std::hypot(x + 0.5 - 650, y + 0.5 - 250),
                         shadow = std::hypot(x + 0.5 - 668, y + 0.5 - 236);
            if (moon < 40)
                c.Put(x, y,
                      shadow >= 36 ? pal::Cream : Mix(pal::NightTop, pal::NightLow, y / 469.0));
            else if (moon < 46 && shadow >= 36)
                c.Put(x, y, Mix(c.Get(x, y), pal::Cream, 0.25));
        }
    // Far hills and a town whose windows glow like embers.
    std::vector<TPoint> hills{{0, 600}, {0, 480}};
    for (int x = 0; x <= 800; x += 20)
        hills.push_back({double(x), 470 + 22 * std::sin(x * 0.011) + 12 * std::sin(x * 0.031 + 1)});
    hills.push_back({800, 600});
    c.FillPolygon(hills, Mix(pal::NightLow, pal::Ink, 0.55));
    TDice dice(11);
    for (int x = 10; x < 800; x += 34 + dice.Below(20)) {
        const int bw = 24 + dice.Below(22), bh = 40 + dice.Below(70);
        const int top = 540 - bh;
        c.FillRect(x, top, bw, 600 - top, pal::Ink);
        if (dice.Below(3) == 0)
            c.FillPolygon({{double(x - 3), double(top)},
                           {x + bw / 2.0, double(top - 14)},
                           {double(x + bw + 3), double(top)}},
                          pal::Ink);
        for (int wy = top + 8; wy < 590; wy += 12)
            for (int wx = x + 5; wx + 5 < x + bw; wx += 9)
                if (dice.Below(3) == 0)
                    c.FillRect(wx, wy, 4, 5, dice.Below(4) ? pal::FlameOrange : pal::FlameYellow);
    }
    // Embers drifting up from the town.
    for (int i = 0; i < 60; ++i) {
        const int x = dice.Below(800), y = 300 + dice.Below(260);
        c.FillRect(x, y, 2, 2, dice.Below(2) ? pal::FlameOrange : pal::FlameYellow);
    }
    DrawTitle(c);
    return c;
}

} // namespace

void AddMenuPictures(std::vector<TMadePicture>& out) {
    out.push_back(PictureOf("MainMenuBackground", DrawMainMenuBackground()));
    out.push_back(PictureOf("BombPointer", DrawBombPointer()));
    for (const TButtonArt& art : ButtonArt()) {
        std::vector<TCanvas> frames;
        for (int copy = 0; copy < art.Copies; ++copy)
            for (const std::string& label : art.Labels)
                frames.push_back(DrawMenuButton(art.Width, art.Height, label, art.Lit));
        out.push_back(PictureOfFrames(art.Name, frames));
    }
    out.push_back(
        PictureOfFrames("Options_Button_Active", {DrawOptionFrame(true), DrawOptionFrame(true)}));
    out.push_back(PictureOfFrames("Options_Button_Inactive",
                                  {DrawOptionFrame(false), DrawOptionFrame(false)}));
    out.push_back(PictureOf("OptionsTable", DrawOptionsTable()));
    out.push_back(PictureOf("Cursor", DrawCursor()));
    out.push_back(PictureOf("HighScoreTable", DrawHighScoreTable()));
}

} // namespace makedata
