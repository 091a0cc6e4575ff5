// Backgrounds, captions and the blinking text cursor.
#include "services/captions.h"

#include <cmath>

#include "services/main_form.h"

namespace shell {

namespace {

struct TCaptionsState {
    TCursorCaption* TextCursor = nullptr;
};

TCaptionsState State;

constexpr int BackgroundZ = 2, CaptionZ = 6;
// How long the cursor stays shown or hidden.
constexpr int32_t BlinkMs = 500;
} // namespace

TCursorCaption*& TextCursor = State.TextCursor;

void ResetCaptionsGlobals() { State = TCaptionsState{}; }

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

TBackground::TBackground(const std::string& name, int listNo)
    : TBackgroundSprite(&MForm->MDXSpriteEngine) {
    SetImage(name, listNo);
    SetMapSize(1, 1);
    Cell(0, 0) = 0;
    Tile = true;
    SetZ(BackgroundZ);
}

void TBackground::SetImage(const std::string& name, int listNo) {
    if (listNo == 1) {
        Image = &MForm->MDXImageList.FindImage(name);
    } else if (listNo == 2) {
        Image = &MForm->MDXImageList2.FindImage(name);
    }
    if (Image) {
        Width = Image->PatternWidth();
        Height = Image->PatternHeight();
    }
}

TCaption::TCaption(const std::string& name, double x, double y)
    : TImageSprite(&MForm->MDXSpriteEngine) {
    Scale = 1.0;
    SetImage(name);
    X = x;
    Y = y;
    SetZ(CaptionZ);
}

void TCaption::SetImage(const std::string& name) {
    Image = &MForm->MDXImageList.FindImage(name);
    Width = RoundHalfEven(Image->PatternWidth() * Scale);
    Height = RoundHalfEven(Image->PatternHeight() * Scale);
}

void TCaption::Render() {
    if (!Visible || !Image || !Engine()->Surface()) return;
    const platform::TRect r{RoundHalfEven(X), RoundHalfEven(Y), RoundHalfEven(X + Width),
                            RoundHalfEven(Y + Height)};
    Image->StretchPattern(*Engine()->Surface(), r, static_cast<int>(std::floor(Frame)));
}

void TCursorCaption::Advance(int moveCount) {
    TCaption::Advance(moveCount);
    if (Active) {
        BlinkTimer -= MForm->MDXTimer.Interval;
        if (BlinkTimer <= 0) {
            Visible = !Visible;
            BlinkTimer = BlinkMs;
        }
    } else {
        Visible = false;
    }
}

} // namespace shell
