// The 30 ms clock: due ticks, lag counts and the measured rate.
#include "platform/timer.h"

#include <cmath>

namespace platform {

void TDXTimer::Start(uint32_t nowMs) {
    running_ = true;
    lastTick_ = nowMs;
    lastMeasure_ = nowMs;
    counted_ = 0;
}

int TDXTimer::MillisecondsUntilDue(uint32_t nowMs) const {
    if (!Running()) return -1;
    const uint32_t elapsed = nowMs - lastTick_;
    return elapsed >= static_cast<uint32_t>(Interval) ? 0 : static_cast<int>(Interval - elapsed);
}

bool TDXTimer::Poll(uint32_t nowMs) {
    if (!Running() || Interval <= 0) return false;
    const uint32_t elapsed = nowMs - lastTick_;
    if (elapsed < static_cast<uint32_t>(Interval)) return false;
    const int lagCount = static_cast<int>(elapsed / static_cast<uint32_t>(Interval));
    lastTick_ = nowMs;
    ++counted_;
    const uint32_t sinceMeasure = nowMs - lastMeasure_;
    if (sinceMeasure >= 1000) {
        // nearbyint rounds halves to even in the default rounding mode.
        frameRate_ = static_cast<int>(std::nearbyint(counted_ * 1000.0 / sinceMeasure));
        counted_ = 0;
        lastMeasure_ = nowMs;
    }
    if (OnTimer) OnTimer(lagCount);
    return true;
}

} // namespace platform
