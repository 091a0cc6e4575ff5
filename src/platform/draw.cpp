// The drawing surface: presenting the back buffer on the display.
#include "platform/draw.h"

namespace platform {

void TDXDraw::PresentFrame() {
    // The frame's drawing calls run here, unless they repeat the last frame's.
    backBuffer_.Flush();
    if (display_ && display_->IsOpen()) display_->Present(backBuffer_);
}

void TDXDraw::Initialize(bool fullScreen) {
    if (display_) display_->Open(fullScreen);
}

void TDXDraw::Finalize() {
    if (display_) display_->Close();
}

} // namespace platform
