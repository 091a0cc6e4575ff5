#pragma once
#include <cstdint>
#include <string>

#include "canvas.h"

// Shapes that recur across the art: the panels of menus and dialogs, the flame that gives
// the game its name, the round bomb, a night sky, and a fixed-seed dice for scatter.
namespace makedata {

// A small linear congruential generator: the art must be the same on every build.
class TDice {
public:
    explicit TDice(uint32_t seed) : State(seed * 2654435761u + 12345u) {}
    uint32_t Next() {
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    }
    int Below(int n) { return n <= 0 ? 0 : int(Next() % uint32_t(n)); }
    double Unit() { return double(Next() & 0xFFFF) / 65535.0; }

private:
    uint32_t State;
};

// Rounded dark panel with a light rim and a darker inner bevel.
void DrawPanel(TCanvas& c, int x, int y, int w, int h, int radius);
// Panel with a title band and the title text.
void DrawTitledPanel(TCanvas& c, int x, int y, int w, int h, const std::string& title);

// A flame standing on (cx, baseY), w wide and h tall; phase 0..1 sways its tip.
void DrawFlame(TCanvas& c, double cx, double baseY, double w, double h, double phase);
// The same flame pointing along a direction: angle 0 points up, +90 right, -90 left, 180 down.
void DrawJet(TCanvas& c, double baseX, double baseY, double length, double width, double angleDeg,
             double phase);
// Round black bomb centred at (cx, cy) with radius r, its fuse leaving at the upper right.
void DrawBomb(TCanvas& c, double cx, double cy, double r, bool lit, double phase);
// Stars over the canvas above maxY.
void ScatterStars(TCanvas& c, uint32_t seed, int count, int maxY);
// A five-pointed star.
void DrawStar(TCanvas& c, double cx, double cy, double rOuter, double rInner, TColour colour);

} // namespace makedata
