// RGB565 pictures in memory, and the recording of the back buffer's drawing calls.
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

#include "platform/pictures.h"

namespace platform {

TSurface::TSurface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

void TSurface::Fill(uint16_t colour) {
    if (!recording_) {
        Touch();
        FillNow(colour);
        return;
    }
    // Whatever was drawn before is covered: only the calls from here on count.
    pending_.clear();
    TDrawCall call;
    call.Kind = TDrawCall::dcFill;
    call.Left = colour;
    pending_.push_back(call);
}

void TSurface::FillNow(uint16_t colour) {
    // Clearing to black happens every frame: let memset do it.
    if ((colour & 0xFF) == (colour >> 8)) {
        std::memset(pixels_.data(), colour & 0xFF, pixels_.size() * sizeof(uint16_t));
    } else {
        std::fill(pixels_.begin(), pixels_.end(), colour);
    }
}

uint16_t* TSurface::Data() {
    Flush();
    Touch();
    return pixels_.data();
}

void TSurface::SetRecording(bool recording) {
    Flush();
    recording_ = recording;
}

void TSurface::Record(const TDrawCall& call) { pending_.push_back(call); }

void TSurface::Flush() const {
    if (pending_.empty()) return;
    // A frame that starts by covering the whole surface depends on nothing drawn before
    // it, so the same calls again give the same pixels.
    const bool whole = pending_.front().Kind == TDrawCall::dcFill;
    if (whole && pending_ == last_) {
        pending_.clear();
        return;
    }
    // The pixels are ours; only what the caller sees of them is const.
    const_cast<TSurface*>(this)->Run(pending_);
    ++version_;
    if (whole) {
        last_.swap(pending_);
    } else {
        last_.clear();
    }
    pending_.clear();
}

void TSurface::Run(const std::vector<TDrawCall>& calls) {
    // What lies under a call that covers the whole surface is never seen: the clear under
    // a full-screen background, say. Start at the last such call.
    auto coversAll = [this](const TDrawCall& c) {
        return c.Kind == TDrawCall::dcFill ||
               (c.Kind == TDrawCall::dcDraw && c.Item->Covers(*this, c.Left, c.Top, c.Pattern));
    };
    size_t from = calls.size();
    while (from > 0 && !coversAll(calls[from - 1])) --from;
    if (from > 0) --from;
    for (size_t i = from; i < calls.size(); ++i) {
        const TDrawCall& c = calls[i];
        switch (c.Kind) {
        case TDrawCall::dcFill: FillNow(static_cast<uint16_t>(c.Left)); break;
        case TDrawCall::dcDraw: c.Item->DrawNow(*this, c.Left, c.Top, c.Pattern); break;
        case TDrawCall::dcStretch:
            c.Item->StretchNow(*this, TRect{c.Left, c.Top, c.Right, c.Bottom}, c.Pattern);
            break;
        }
    }
}

uint64_t TSurface::Hash() const {
    Flush();
    uint64_t h = 1469598103934665603ULL;
    for (uint16_t p : pixels_) {
        h = (h ^ (p & 0xFF)) * 1099511628211ULL;
        h = (h ^ (p >> 8)) * 1099511628211ULL;
    }
    return h;
}

} // namespace platform
