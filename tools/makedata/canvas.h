#pragma once
#include <cstdint>
#include <vector>

// A tiny software drawing kit for the art: solid shapes without anti-aliasing (the
// pictures use a colour key, which has no partial transparency), gradients, outlines and
// blits. Coordinates are in pixels; a pixel is covered when its centre lies in the shape.
namespace makedata {

struct TColour {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TColour& o) const { return R == o.R && G == o.G && B == o.B; }
    bool operator!=(const TColour& o) const { return !(*this == o); }
};

TColour Mix(TColour a, TColour b, double t); // t 0 gives a, 1 gives b
TColour Shade(TColour c, double factor);     // < 1 darker, > 1 lighter

struct TPoint {
    double X = 0, Y = 0;
};

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(int width, int height, TColour fill);

    int Width() const { return W; }
    int Height() const { return H; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
    TColour Get(int x, int y) const;
    void Put(int x, int y, TColour c);
    const std::vector<TColour>& Pixels() const { return Px; }

    void Clear(TColour c);
    void FillRect(int x, int y, int w, int h, TColour c);
    void FrameRect(int x, int y, int w, int h, int thickness, TColour c);
    void FillRoundRect(int x, int y, int w, int h, int radius, TColour c);
    void FillEllipse(double cx, double cy, double rx, double ry, TColour c);
    void FillCircle(double cx, double cy, double r, TColour c) { FillEllipse(cx, cy, r, r, c); }
    // Ellipse lit from the upper left: light at the highlight, dark at the far rim.
    void ShadedEllipse(double cx, double cy, double rx, double ry, TColour light, TColour mid,
                       TColour dark);
    void Ring(double cx, double cy, double rOuter, double rInner, TColour c);
    void FillPolygon(const std::vector<TPoint>& points, TColour c);
    void Line(double x0, double y0, double x1, double y1, double thickness, TColour c);
    void VerticalGradient(int x, int y, int w, int h, TColour top, TColour bottom);
    // Recolours only pixels that are not the key, top to bottom (for shading a drawn shape).
    void GradientOver(int x, int y, int w, int h, TColour key, TColour top, TColour bottom);

    // Puts a ring of the outline colour around everything that is not the key.
    void Outline(TColour key, TColour outline, bool diagonals = true);
    // Copies the pixels of src that are not its key, unscaled or scaled (nearest sampling).
    void Blit(const TCanvas& src, int dx, int dy, TColour key);
    void BlitScaled(const TCanvas& src, int dx, int dy, int dw, int dh, TColour key);

    TCanvas Mirrored() const;
    TCanvas Region(int x, int y, int w, int h) const;

private:
    int W = 0, H = 0;
    std::vector<TColour> Px;
};

} // namespace makedata
