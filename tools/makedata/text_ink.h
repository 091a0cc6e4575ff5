#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

// Text rendered from DejaVu Sans Bold (PYREWICK_FONT_FILE) and cut to a hard-edged mask,
// so that fonts and labels share one face and survive the colour key.
namespace makedata {

struct TInkMask {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> On; // 1 where the text has ink
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height && On[size_t(y) * Width + x];
    }
};

struct TInkBounds {
    int Left = 0, Top = 0, Right = -1, Bottom = -1; // inclusive; Right < Left when empty
    bool Empty() const { return Right < Left; }
};

// The whole line box of the text at the given pixel size: row 0 is the font's ascent line.
TInkMask RenderInk(const std::string& text, int pixelSize);
TInkBounds BoundsOf(const TInkMask& mask);
// The row, in RenderInk's coordinates, where capitals start, and the baseline row.
int CapTopRow(int pixelSize);
int BaselineRow(int pixelSize);
// Resamples the mask to a new width (height kept), for glyphs that must fit a narrow box.
TInkMask SquashToWidth(const TInkMask& mask, int width);

// Paints the mask at (x, y) with a vertical gradient from top to bottom (over rows
// gradTop..gradBottom of the mask) and a ring of the outline colour `outlineWidth` wide.
void DrawInk(TCanvas& canvas, const TInkMask& mask, int x, int y, TColour top, TColour bottom,
             int gradTop, int gradBottom, TColour outline, int outlineWidth);

enum class EAlign { Left, Centre, Right };

// A label whose capitals start at row `capY`; x is its left edge, centre or right edge.
// Returns the width of its ink.
int DrawLabel(TCanvas& canvas, const std::string& text, int pixelSize, int x, int capY,
              EAlign align, TColour top, TColour bottom, TColour outline, int outlineWidth = 2);
int LabelWidth(const std::string& text, int pixelSize);

} // namespace makedata
