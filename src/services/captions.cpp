// Backgrounds, captions and the blinking text cursor.
#include "services/captions.h"

#include <cmath>

#include "services/interval.h"
#include "services/main_form.h"

namespace shell {

namespace {

// Puts backgrounds, captions and the text cursor on the form's sprite engine. A caption takes its
// size from its picture through ShowScaledPicture and is drawn by RenderStretched, while the
// cursor only adds blinking by switching Visible, which TCaption's Render obeys.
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

// Under the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

void ShowScaledPicture(platform::TImageSprite& sprite, const std::string& name, double scale) {
    sprite.Image = &MForm->MDXImageList.FindImage(name);
    sprite.Width = RoundHalfEven(sprite.Image->PatternWidth() * scale);
    sprite.Height = RoundHalfEven(sprite.Image->PatternHeight() * scale);
}

void RenderStretched(platform::TImageSprite& sprite) {
    platform::TSurface* surface = sprite.Engine()->Surface();
    if (!sprite.Image || !surface) return;
    // Each edge is rounded by itself instead of rounding the width, so sprites that share an edge
    // meet without a gap. X 1.4 with Width 1.4 covers 1 to 3.
    const platform::TRect r{RoundHalfEven(sprite.X), RoundHalfEven(sprite.Y),
                            RoundHalfEven(sprite.X + sprite.Width),
                            RoundHalfEven(sprite.Y + sprite.Height)};
    sprite.Image->StretchPattern(*surface, r, static_cast<int>(std::floor(sprite.Frame)));
}

TBackground::TBackground(const std::string& name, int listNo)
    : TBackgroundSprite(&MForm->MDXSpriteEngine) {
    SetImage(name, listNo);
    SetMapSize(1, 1);
    Cell(0, 0) = 0;
    Tile = true;
    SetZ(BackgroundZ);
}

// A listNo other than 1 or 2 keeps the present picture; without one the size stays untouched too.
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

void TCaption::SetImage(const std::string& name) { ShowScaledPicture(*this, name, Scale); }

void TCaption::Render() {
    if (Visible) RenderStretched(*this);
}

void TCursorCaption::Advance(int moveCount) {
    TCaption::Advance(moveCount);
    if (Active) {
        BlinkTimer -= Interval();
        if (BlinkTimer <= 0) {
            Visible = !Visible;
            // The overshoot is dropped: at a 16 ms interval the 32nd tick brings 500 down to -12,
            // so a phase lasts 512 ms. A fresh cursor starts at 0 and so switches on its first
            // active tick.
            BlinkTimer = BlinkMs;
        }
    } else {
        Visible = false;
    }
}

} // namespace shell
