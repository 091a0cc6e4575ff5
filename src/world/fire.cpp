// Flames and explosions: their scaled pictures, their drawing and the one-shot animation.
#include "world/fire.h"

#include <cmath>

#include "services/captions.h"
#include "services/interval.h"
#include "services/main_form.h"

namespace world {

double PatternsPerSecond(double patterns) { return shell::Interval() / 1000.0 * patterns; }

TFire::TFire(const std::string& name, int x, int y, int z)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {
    Scale = 1.0;
    SetImage(name);
    X = x;
    Y = y;
    SetZ(z);
    Frame = 0;
    FrameCount = Image->PatternCount();
    FrameSpeed = PatternsPerSecond(10);
    LoopFrames = true;
    OneShot = false;
}

// Frame and its speed stay: an owner that switches to a picture of another length sets FrameCount.
void TFire::SetImage(const std::string& name) { shell::ShowScaledPicture(*this, name, Scale); }

void TFire::Render() { shell::RenderStretched(*this); }

void TFire::Advance(int moveCount) {
    PrevFrame = Frame;
    TImageSprite::Advance(moveCount);
    // A wrap shows as a frame no later than before; a hidden flame keeps animating.
    if (OneShot && Visible && Frame <= PrevFrame) Visible = false;
}

} // namespace world
