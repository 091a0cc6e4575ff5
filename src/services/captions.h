// Backgrounds, captions and the blinking text cursor of the screens.
#pragma once
#include <string>

#include "platform/sprites.h"

namespace shell {

// A picture repeated over the whole surface, behind everything else.
class TBackground : public platform::TBackgroundSprite {
public:
    TBackground(const std::string& name, int listNo);
    void SetImage(const std::string& name, int listNo);
};

// A picture at a point, scaled by Scale; always frame 0.
class TCaption : public platform::TImageSprite {
public:
    TCaption(const std::string& name, double x, double y);
    void SetImage(const std::string& name);
    void Render() override;
    double Scale = 1.0;
};

// The blinking text cursor.
class TCursorCaption : public TCaption {
public:
    using TCaption::TCaption;
    void Advance(int moveCount) override;
    bool Active = false;
    int32_t BlinkTimer = 0;
};

// The one text cursor, while a text entry exists.
extern TCursorCaption*& TextCursor;

int RoundHalfEven(double v);

// The named picture on the sprite, its pattern size scaled and rounded half to even.
void ShowScaledPicture(platform::TImageSprite& sprite, const std::string& name, double scale);
// The sprite's current pattern stretched over its box, the edges rounded half to even.
void RenderStretched(platform::TImageSprite& sprite);

void ResetCaptionsGlobals();

} // namespace shell
