// The drawing surface: the 800x600 RGB565 back buffer and the display it goes to.
#pragma once
#include "platform/devices.h"
#include "platform/surface.h"

namespace platform {

// The drawing surface: an 800x600 RGB565 back buffer presented on a display.
class TDXDraw {
public:
    TDXDraw() { backBuffer_.SetRecording(true); }
    void SetDisplay(IDisplay* display) { display_ = display; }
    TSurface& Surface() { return backBuffer_; }
    void ClearBackBuffer() { backBuffer_.Fill(0); }
    void PresentFrame();
    void ReleaseCanvas() {}           // our drawing needs no canvas lock
    void Initialize(bool fullScreen); // opens the display
    void Finalize();                  // closes it

private:
    IDisplay* display_ = nullptr;
    TSurface backBuffer_;
};

} // namespace platform
