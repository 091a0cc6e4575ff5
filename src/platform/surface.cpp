// RGB565 pictures in memory: drawing at once or through the recorder, and reading back.
#include "platform/surface.h"

namespace platform {

TSurface::TSurface(int width, int height, int tileShift)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0),
      recorder_(width, height, tileShift) {}

void TSurface::Fill(uint16_t colour) {
    TDrawCall call;
    call.Kind = TDrawCall::dcFill;
    // A fill call carries its colour in Left.
    call.Left = colour;
    if (recording_)
        recorder_.RecordOver(call);
    else
        PaintNow(call);
}

void TSurface::PaintNow(const TDrawCall& call) {
    Touch();
    call.Run(Rows(), Whole());
}

uint16_t* TSurface::Data() {
    // Pending calls run first, so that the caller's writes land on top of them.
    Flush();
    Touch();
    return pixels_.data();
}

void TSurface::SetRecording(bool recording) {
    // Calls recorded so far are run before the mode changes, keeping them beneath anything drawn
    // at once afterwards.
    Flush();
    recording_ = recording;
}

uint64_t TSurface::Hash() const {
    Flush();
    uint64_t h = 1469598103934665603ULL;
    for (uint16_t p : pixels_) {
        // Low byte first, so the hash does not depend on the machine's byte order.
        h = (h ^ (p & 0xFF)) * 1099511628211ULL;
        h = (h ^ (p >> 8)) * 1099511628211ULL;
    }
    return h;
}

} // namespace platform
