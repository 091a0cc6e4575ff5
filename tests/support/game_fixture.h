#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/headless/headless.h"
#include "services/main_form.h"
#include "support/scratch_folder.h"

namespace testsupport {

// The colour a test picture paints: glyph g of font f, or picture number n.
uint16_t GlyphColour(int font, int glyph);
uint16_t PictureColour(const std::string& name, int pattern = 0);

// A minimal mono 16-bit RIFF WAVE of the given number of samples, a rising ramp.
std::vector<uint8_t> TinyWave(size_t samples = 4);

// Small pictures under every name the menus use, of known sizes and colours.
std::vector<platform::TPictureRecord> TestImages1();
std::vector<platform::TPictureRecord> TestImages2();
std::vector<platform::TSoundRecord> TestSounds();

// The whole game on the headless machine, in an entered scratch folder holding Data/.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Data/Res and Data/Save/ (empty), then the window is created.
    void WriteDataFiles();
    void CreateForm();
    // Start-up as the application runs it: FormCreate under the default handler.
    void StartUp();
    void Tick(int lagCount = 1);
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }
    void KeyDown(uint16_t key, uint8_t shift = 0) { form->Application().KeyDown(key, shift); }
    void KeyUp(uint16_t key) { form->Application().KeyUp(key, 0); }
    void Click() { form->Application().Click(); }
    void MouseMove(int x, int y) { form->Application().MouseMove(0, x, y); }
    // Runs a close request and reports whether the process was ended.
    bool CloseRequest();
    int CountSounds(const std::string& name) const; // plays of a named sound so far
    uint16_t Pixel(int x, int y) { return form->MDXDraw.Surface().Pixel(x, y); }

    std::unique_ptr<TScratchFolder> folder;
    platform::headless::THeadlessBackend machine;
    std::unique_ptr<shell::TMForm> form;
};

} // namespace testsupport
