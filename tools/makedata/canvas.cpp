/*
 * Draws solid shapes, gradients and copies into one vector of colours stored row by row, so pixel
 * (x, y) sits at y * W + x. Shape routines either clip their loops to the canvas and write
 * straight into the vector, or go through Put, which drops pixels outside. Bigger shapes are
 * composed of smaller ones: frames and rounded rectangles from rectangles and discs, thick lines
 * from a chain of discs. Pixels are opaque and the last write wins; see-through areas exist only
 * as a key colour that the caller passes to the routines that need it.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace makedata {

namespace {
// Limits the value before narrowing it to a byte, so 300 becomes 255 and -3 becomes 0 instead of
// wrapping round.
uint8_t Clamp8(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
} // namespace

TColour Mix(TColour a, TColour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {Clamp8(a.R + (b.R - a.R) * t), Clamp8(a.G + (b.G - a.G) * t),
            Clamp8(a.B + (b.B - a.B) * t)};
}

TColour Shade(TColour c, double factor) {
    // Above 1 the colour moves towards white instead of being multiplied, so a zero channel
    // brightens too: at factor 1.2 a channel of 100 becomes 131 and one of 0 becomes 51. From
    // factor 2 on the result is plain white, because Mix limits t.
    if (factor <= 1.0) return {Clamp8(c.R * factor), Clamp8(c.G * factor), Clamp8(c.B * factor)};
    const double t = factor - 1.0;
    return Mix(c, TColour{255, 255, 255}, t);
}

TCanvas::TCanvas(int width, int height, TColour fill)
    : W(width), H(height), Px(static_cast<size_t>(width) * height, fill) {}

// There is no bounds check here, unlike in Put: callers must keep x and y inside the canvas.
TColour TCanvas::Get(int x, int y) const { return Px[static_cast<size_t>(y) * W + x]; }

void TCanvas::Put(int x, int y, TColour c) {
    if (Inside(x, y)) Px[static_cast<size_t>(y) * W + x] = c;
}

void TCanvas::Clear(TColour c) { std::fill(Px.begin(), Px.end(), c); }

void TCanvas::FillRect(int x, int y, int w, int h, TColour c) {
    // Clipping happens in the loop limits: x = -10 with w = 30 fills columns 0 to 19. A zero or
    // negative size runs no iterations.
    for (int j = std::max(0, y); j < std::min(H, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(W, x + w); ++i)
            Px[static_cast<size_t>(j) * W + i] = c;
}

// The four bars lie inside the rectangle, so the frame never grows past w by h.
void TCanvas::FrameRect(int x, int y, int w, int h, int t, TColour c) {
    FillRect(x, y, w, t, c);
    FillRect(x, y + h - t, w, t, c);
    FillRect(x, y, t, h, c);
    FillRect(x + w - t, y, t, h, c);
}

void TCanvas::FillRoundRect(int x, int y, int w, int h, int r, TColour c) {
    // The radius is held to half the shorter side, so a 10 by 24 box asked for radius 8 gets 5.
    // With radius 0 the discs draw nothing and the two rectangles already fill the box.
    r = std::min({r, w / 2, h / 2});
    FillRect(x + r, y, w - 2 * r, h, c);
    FillRect(x, y + r, w, h - 2 * r, c);
    FillCircle(x + r, y + r, r, c);
    FillCircle(x + w - r, y + r, r, c);
    FillCircle(x + r, y + h - r, r, c);
    FillCircle(x + w - r, y + h - r, r, c);
}

void TCanvas::FillEllipse(double cx, double cy, double rx, double ry, TColour c) {
    // A flat ellipse covers nothing, and its radius would be a divisor below.
    if (rx <= 0 || ry <= 0) return;
    for (int j = std::max(0, int(std::floor(cy - ry)));
         j <= std::min(H - 1, int(std::ceil(cy + ry))); ++j)
        for (int i = std::max(0, int(std::floor(cx - rx)));
             i <= std::min(W - 1, int(std::ceil(cx + rx))); ++i) {
            // Distances are measured from the pixel centre and divided by the radii, which turns
            // the ellipse into a unit circle.
            const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Px[static_cast<size_t>(j) * W + i] = c;
        }
}

void TCanvas::ShadedEllipse(double cx, double cy, double rx, double ry, TColour light, TColour mid,
                            TColour dark) {
    if (rx <= 0 || ry <= 0) return;
    const double hx = cx - rx * 0.35, hy = cy - ry * 0.4;
    for (int j = std::max(0, int(std::floor(cy - ry)));
         j <= std::min(H - 1, int(std::ceil(cy + ry))); ++j)
        for (int i = std::max(0, int(std::floor(cx - rx)));
             i <= std::min(W - 1, int(std::ceil(cx + rx))); ++i) {
            const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
            if (dx * dx + dy * dy > 1.0) continue;
            // The distance now runs from the highlight, not the centre. The farthest rim point is
            // about 1 + hypot(0.35, 0.4) = 1.53 away in these units, so d peaks near 1.06.
            const double lx = (i + 0.5 - hx) / rx, ly = (j + 0.5 - hy) / ry;
            const double d =
                std::sqrt(lx * lx + ly * ly) / 1.45; // 0 at the highlight, ~1 at the far rim
            // Three bands rather than a smooth ramp: it reads as drawn, not rendered.
            const TColour c = d < 0.3 ? light : (d < 0.78 ? mid : dark);
            Px[static_cast<size_t>(j) * W + i] = c;
        }
}

void TCanvas::Ring(double cx, double cy, double ro, double ri, TColour c) {
    for (int j = std::max(0, int(std::floor(cy - ro)));
         j <= std::min(H - 1, int(std::ceil(cy + ro))); ++j)
        for (int i = std::max(0, int(std::floor(cx - ro)));
             i <= std::min(W - 1, int(std::ceil(cx + ro))); ++i) {
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            const double d2 = dx * dx + dy * dy;
            // Comparing squares spares a root for every pixel; both rims belong to the ring.
            if (d2 <= ro * ro && d2 >= ri * ri) Px[static_cast<size_t>(j) * W + i] = c;
        }
}

// Scan-line fill with the even-odd rule: where an outline crosses itself, areas enclosed twice
// stay unpainted. The last point joins back to the first.
void TCanvas::FillPolygon(const std::vector<TPoint>& pts, TColour c) {
    if (pts.size() < 3) return;
    double minY = pts[0].Y, maxY = pts[0].Y;
    for (const TPoint& p : pts) {
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    std::vector<double> xs;
    for (int j = std::max(0, int(std::floor(minY))); j <= std::min(H - 1, int(std::ceil(maxY)));
         ++j) {
        const double y = j + 0.5;
        xs.clear();
        for (size_t k = 0; k < pts.size(); ++k) {
            const TPoint& a = pts[k];
            const TPoint& b = pts[(k + 1) % pts.size()];
            // One end counts as on the line and the other must lie strictly beyond it. A vertex
            // exactly on the scan line is thus not counted twice when the outline passes through
            // it, crossings come in pairs, and level edges are skipped, which keeps b.Y - a.Y from
            // being zero.
            if ((a.Y <= y && b.Y > y) || (b.Y <= y && a.Y > y))
                xs.push_back(a.X + (y - a.Y) / (b.Y - a.Y) * (b.X - a.X));
        }
        std::sort(xs.begin(), xs.end());
        // Fills between pairs of crossings, only where pixel centres lie inside: 2.2 to 5.7 paints
        // columns 2 to 5.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int i = std::max(0, int(std::ceil(xs[k] - 0.5)));
                 i <= std::min(W - 1, int(std::floor(xs[k + 1] - 0.5))); ++i)
                Px[static_cast<size_t>(j) * W + i] = c;
    }
}

void TCanvas::Line(double x0, double y0, double x1, double y1, double thickness, TColour c) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    // Two steps per pixel of length leave no gaps. The minimum of 1 keeps the division by steps
    // valid when both ends coincide.
    const int steps = std::max(1, int(std::ceil(len * 2)));
    const double r = thickness / 2.0;
    for (int s = 0; s <= steps; ++s) {
        const double t = double(s) / steps;
        const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        // Thin lines set single pixels, because a disc with a radius under about 0.7 can fall
        // between pixel centres and paint nothing.
        if (r <= 0.75)
            Put(int(std::floor(x)), int(std::floor(y)), c);
        else
            FillCircle(x, y, r, c);
    }
}

void TCanvas::VerticalGradient(int x, int y, int w, int h, TColour top, TColour bottom) {
    for (int j = 0; j < h; ++j)
        FillRect(x, y + j, w, 1, Mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0.0));
}

void TCanvas::GradientOver(int x, int y, int w, int h, TColour key, TColour top, TColour bottom) {
    for (int j = std::max(0, y); j < std::min(H, y + h); ++j) {
        // The blend counts from the unclipped top, so a shape partly above the canvas keeps the
        // same shading on its visible rows.
        const TColour c = Mix(top, bottom, h > 1 ? double(j - y) / (h - 1) : 0.0);
        for (int i = std::max(0, x); i < std::min(W, x + w); ++i)
            if (Get(i, j) != key) Put(i, j, c);
    }
}

void TCanvas::Outline(TColour key, TColour outline, bool diagonals) {
    // Neighbours are read from a copy; otherwise fresh outline pixels would count as shape and the
    // outline would spread across the canvas.
    const TCanvas before = *this;
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            if (before.Get(i, j) != key) continue;
            bool near = false;
            for (int dj = -1; dj <= 1 && !near; ++dj)
                for (int di = -1; di <= 1 && !near; ++di) {
                    if ((di == 0 && dj == 0) || (!diagonals && di != 0 && dj != 0)) continue;
                    const int x = i + di, y = j + dj;
                    near = before.Inside(x, y) && before.Get(x, y) != key;
                }
            // Only key pixels change, so the outline grows outwards and needs a free pixel around
            // the shape; at the canvas edge it is cut off.
            if (near) Put(i, j, outline);
        }
}

void TCanvas::Blit(const TCanvas& src, int dx, int dy, TColour key) {
    for (int j = 0; j < src.H; ++j)
        for (int i = 0; i < src.W; ++i) {
            const TColour c = src.Get(i, j);
            if (c != key) Put(dx + i, dy + j, c);
        }
}

void TCanvas::BlitScaled(const TCanvas& src, int dx, int dy, int dw, int dh, TColour key) {
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i) {
            // Integer scaling picks the source pixel: 10 columns shown in 5 take 0, 2, 4, 6 and 8.
            // A target size of zero never reaches the division.
            const int sx = std::min(src.W - 1, i * src.W / dw),
                      sy = std::min(src.H - 1, j * src.H / dh);
            const TColour c = src.Get(sx, sy);
            if (c != key) Put(dx + i, dy + j, c);
        }
}

TCanvas TCanvas::Mirrored() const {
    TCanvas m(W, H, TColour{});
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) m.Put(W - 1 - i, j, Get(i, j));
    return m;
}

// Parts of the region beyond the canvas stay black, not key coloured.
TCanvas TCanvas::Region(int x, int y, int w, int h) const {
    TCanvas r(w, h, TColour{});
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (Inside(x + i, y + j)) r.Put(i, j, Get(x + i, y + j));
    return r;
}

} // namespace makedata
