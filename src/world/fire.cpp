// Flames and explosions that follow the sprite owning them.
#include "world/fire.h"

#include <cmath>

#include "services/captions.h"
#include "services/main_form.h"

namespace world {

double PatternsPerSecond(double patterns) {
    return shell::MForm->MDXTimer.Interval / 1000.0 * patterns;
}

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
void TFire::SetImage(const std::string& name) {
    Image = &shell::MForm->MDXImageList.FindImage(name);
    Width = shell::RoundHalfEven(Image->PatternWidth() * Scale);
    Height = shell::RoundHalfEven(Image->PatternHeight() * Scale);
}

void TFire::Render() {
    if (!Image || !Engine()->Surface()) return;
    const platform::TRect r{shell::RoundHalfEven(X), shell::RoundHalfEven(Y),
                            shell::RoundHalfEven(X + Width), shell::RoundHalfEven(Y + Height)};
    Image->StretchPattern(*Engine()->Surface(), r, static_cast<int>(std::floor(Frame)));
}

void TFire::Advance(int moveCount) {
    PrevFrame = Frame;
    TImageSprite::Advance(moveCount);
    // A wrap shows as a frame no later than before; a hidden flame keeps animating.
    if (OneShot && Visible && Frame <= PrevFrame) Visible = false;
}

} // namespace world
