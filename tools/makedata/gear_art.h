#pragma once
#include "canvas.h"

// The hero's gear, drawn at any size: shared by the level items that grant it, the HUD
// icons that show it running, the hero pictures and the help pages.
namespace makedata {

// A chunky blaster whose muzzle ends at (muzzleX, muzzleY); s scales it (1 = 30 px long).
void DrawBlaster(TCanvas& c, double muzzleX, double muzzleY, double s, bool pointsRight);
// A twin-tank jet pack whose nozzles end on bottomY, centred on cx; s = 1 is 20 x 30.
void DrawJetPack(TCanvas& c, double cx, double bottomY, double s);
// The energo shield: a cyan crest with a lightning bolt.
void DrawShieldCrest(TCanvas& c, double cx, double cy, double r);
// A gold coin with its value.
void DrawCoin(TCanvas& c, double cx, double cy, double r, int value);
// A heart.
void DrawHeart(TCanvas& c, double cx, double cy, double r, TColour colour, TColour shine);

} // namespace makedata
