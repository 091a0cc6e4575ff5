// A flame or explosion that another sprite owns, places every tick and marks dead with itself.
#pragma once
#include <string>

#include "platform/sprites.h"

namespace world {

class TFire : public platform::TImageSprite {
public:
    // A looping flame at 10 patterns per second.
    TFire(const std::string& name, int x, int y, int z);
    void SetImage(const std::string& name);
    void Render() override;
    void Advance(int moveCount) override;

    bool OneShot = false; // hides itself the first time its animation wraps
    double PrevFrame = 0;
    double Scale = 1.0;
};

// FrameSpeed for an animation of the given patterns per second.
double PatternsPerSecond(double patterns);

} // namespace world
