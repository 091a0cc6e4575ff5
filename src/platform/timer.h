// The 30 ms clock that drives the game's tick.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// The 30 ms clock. The loop asks how long it may sleep, then calls Poll with the time.
class TDXTimer {
public:
    int Interval = 30;
    std::function<void(int lagCount)> OnTimer;

    // Measured ticks per second, 0 until the first measurement.
    int FrameRate() const { return frameRate_; }

    // Starts the clock (after start-up, and on every activation).
    void Start(uint32_t nowMs);
    // Deactivation: no ticks until Start again.
    void Stop() { running_ = false; }
    bool Running() const { return running_; }
    // Milliseconds until the next tick is due (0 when due now); -1 when stopped.
    int MillisecondsUntilDue(uint32_t nowMs) const;
    // Fires OnTimer once when a tick is due; returns true when it fired.
    bool Poll(uint32_t nowMs);

private:
    bool running_ = false;
    uint32_t lastTick_ = 0;
    uint32_t lastMeasure_ = 0;
    int counted_ = 0;
    int frameRate_ = 0;
};

} // namespace platform
