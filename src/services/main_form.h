// The main and only window and its components, which every layer above draws and plays through.
#pragma once
#include <cstdint>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/draw.h"
#include "platform/http_client.h"
#include "platform/input.h"
#include "platform/pictures.h"
#include "platform/sprites.h"
#include "platform/timer.h"
#include "platform/waves.h"

namespace shell {

// The main and only window, with its components. Its making, start-up, tick, handlers and end
// tie every screen and the world together, so they are the top layer's (shell/main_form.cpp,
// shell/window_handlers.cpp).
class TMForm : public platform::IFormHandlers {
public:
    explicit TMForm(const platform::TBackend& backend);
    ~TMForm() override;

    platform::TDXDraw MDXDraw;
    platform::TSpriteEngine MDXSpriteEngine;
    platform::TPictureCollection MDXImageList;
    platform::TWaveCollection MDXWaveList;
    platform::TDXInput MDXInput;
    platform::TDXTimer MDXTimer;
    platform::TIdHTTP MidHTTP; // the web client of the score submission
    platform::TPictureCollection MDXImageList2;

    void FormCreate() override;
    void MDXTimerTimer(int lagCount) override;
    void FormKeyDown(uint16_t key, platform::TShiftState shift) override;
    void FormKeyUp(uint16_t key, platform::TShiftState shift) override;
    void FormCloseQuery(bool& canClose) override;
    void MDXDrawMouseMove(platform::TShiftState shift, int x, int y) override;
    void MDXDrawClick() override;
    void FormKeyPress(char key) override;
    void WMSysCommand(uint32_t command) override;

    platform::TApplication& Application() { return application_; }
    const platform::TBackend& Backend() const { return backend_; }
    // Whether FormCreate ran to its end; a failed start-up never saves.
    bool StartedUp() const { return startedUp_; }

private:
    platform::TBackend backend_;
    platform::TApplication application_;
    bool startedUp_ = false;
};

// The one instance, set once its window exists and while it does.
extern TMForm* MForm;

// Loads both picture lists and the sound list from Data/Res; a missing or damaged file
// raises an error that names it.
void LoadResources();

} // namespace shell
