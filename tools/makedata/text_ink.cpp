/*
 * Renders text into masks of one byte a pixel, measures their ink and paints them on a canvas.
 * RenderInk gets a font from a cache kept by pixel size and thresholds the smooth glyphs; BoundsOf
 * then finds the inked box. DrawLabel joins these steps: it measures the text, aligns by ink
 * rather than by the line box, and hands the mask to DrawInk. Failures in SDL_ttf or in surface
 * conversion are thrown as runtime_error.
 */
#include "text_ink.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace makedata {

namespace {

class TFontShelf {
public:
    TFontShelf() {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    }
    // The fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last.
    ~TFontShelf() {
        for (auto& [size, font] : Fonts) TTF_CloseFont(font);
        TTF_Quit();
    }
    TTF_Font* Get(int pixelSize) {
        auto it = Fonts.find(pixelSize);
        if (it != Fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(PYREWICK_FONT_FILE, pixelSize);
        if (!font)
            throw std::runtime_error(std::string("cannot open font " PYREWICK_FONT_FILE ": ") +
                                     TTF_GetError());
        TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
        Fonts[pixelSize] = font;
        return font;
    }

private:
    std::map<int, TTF_Font*> Fonts;
};

// The shelf is built on first use and lives until the program exits; it owns the fonts, so callers
// must not close them.
TTF_Font* FontOfSize(int pixelSize) {
    static TFontShelf shelf;
    return shelf.Get(pixelSize);
}

} // namespace

TInkMask RenderInk(const std::string& text, int pixelSize) {
    TTF_Font* font = FontOfSize(pixelSize);
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw)
        throw std::runtime_error(std::string("SDL_ttf cannot render \"") + text +
                                 "\": " + TTF_GetError());
    // RGBA32 puts alpha in the fourth byte on either byte order, which the read of row[x * 4 + 3]
    // relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) throw std::runtime_error("cannot convert a text surface");
    TInkMask mask;
    mask.Width = s->w;
    mask.Height = s->h;
    mask.On.assign(size_t(s->w) * s->h, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            mask.On[size_t(y) * s->w + x] = row[x * 4 + 3] >= 110 ? 1 : 0; // hard edge, bold enough
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return mask;
}

TInkBounds BoundsOf(const TInkMask& m) {
    // The box starts inside out, so a mask without ink keeps Right = -1 below Left and counts as
    // Empty().
    TInkBounds b{m.Width, m.Height, -1, -1};
    for (int y = 0; y < m.Height; ++y)
        for (int x = 0; x < m.Width; ++x)
            if (m.At(x, y)) {
                b.Left = std::min(b.Left, x);
                b.Right = std::max(b.Right, x);
                b.Top = std::min(b.Top, y);
                b.Bottom = std::max(b.Bottom, y);
            }
    return b;
}

int CapTopRow(int pixelSize) { return BoundsOf(RenderInk("H", pixelSize)).Top; }
int BaselineRow(int pixelSize) { return BoundsOf(RenderInk("H", pixelSize)).Bottom; }

TInkMask SquashToWidth(const TInkMask& m, int width) {
    TInkMask out;
    out.Width = width;
    out.Height = m.Height;
    out.On.assign(size_t(width) * m.Height, 0);
    for (int y = 0; y < m.Height; ++y)
        for (int x = 0; x < width; ++x) {
            // Area sampling: the new column takes the share of ink in its source span.
            const double a = double(x) * m.Width / width, b = double(x + 1) * m.Width / width;
            double ink = 0;
            // Squashing 10 columns to 4 gives column 1 the span 2.5 to 5: half of source column 2
            // and all of 3 and 4. It needs 0.45 * 2.5 = 1.125 of ink, so one full column is too
            // little, but one and a half suffice.
            for (int sx = int(a); sx < int(std::ceil(b)) && sx < m.Width; ++sx) {
                const double lo = std::max(a, double(sx)), hi = std::min(b, double(sx + 1));
                if (m.At(sx, y)) ink += hi - lo;
            }
            out.On[size_t(y) * width + x] = ink >= 0.45 * (b - a) ? 1 : 0;
        }
    return out;
}

void DrawInk(TCanvas& canvas, const TInkMask& m, int x, int y, TColour top, TColour bottom,
             int gradTop, int gradBottom, TColour outline, int ow) {
    // The whole outline goes down before the fill, or the ring of one stroke would cover its
    // neighbour. A width of 1 stamps a full 3 by 3 square; a width of 2 stamps 5 by 5 without the
    // corners.
    if (ow > 0)
        for (int j = 0; j < m.Height; ++j)
            for (int i = 0; i < m.Width; ++i) {
                if (!m.At(i, j)) continue;
                for (int dj = -ow; dj <= ow; ++dj)
                    for (int di = -ow; di <= ow; ++di)
                        if (di * di + dj * dj <= ow * ow + (ow > 1 ? 1 : ow))
                            canvas.Put(x + i + di, y + j + dj, outline);
            }
    const int span = std::max(1, gradBottom - gradTop);
    for (int j = 0; j < m.Height; ++j) {
        // Rows above gradTop give a share below 0 and rows past gradBottom, such as descenders,
        // one above 1; both reach Mix unclamped.
        const TColour c = Mix(top, bottom, double(j - gradTop) / span);
        for (int i = 0; i < m.Width; ++i)
            if (m.At(i, j)) canvas.Put(x + i, y + j, c);
    }
}

int LabelWidth(const std::string& text, int pixelSize) {
    const TInkBounds b = BoundsOf(RenderInk(text, pixelSize));
    return b.Empty() ? 0 : b.Right - b.Left + 1;
}

int DrawLabel(TCanvas& canvas, const std::string& text, int pixelSize, int x, int capY,
              EAlign align, TColour top, TColour bottom, TColour outline, int ow) {
    const TInkMask m = RenderInk(text, pixelSize);
    const TInkBounds b = BoundsOf(m);
    if (b.Empty()) return 0;
    const int w = b.Right - b.Left + 1;
    // With w = 10 and x = 100 the ink covers 95..104 when centred and 91..100 when right-aligned.
    const int left = align == EAlign::Left ? x : (align == EAlign::Centre ? x - w / 2 : x - w + 1);
    const int capTop = CapTopRow(pixelSize), base = BaselineRow(pixelSize);
    // Taking off b.Left and capTop cancels the blank margins of the mask. The gradient follows the
    // capitals' rows, so labels of one size shade alike whatever their letters.
    DrawInk(canvas, m, left - b.Left, capY - capTop, top, bottom, capTop, base, outline, ow);
    return w;
}

} // namespace makedata
