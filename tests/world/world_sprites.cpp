/*
 * Starts the game on the headless machine, then empties the sprite engine and loads the built
 * pictures and sounds, so that a test counts and draws only the sprites it adds. Sound counts are
 * read from the machine's audio log, and AddPicture paints each pattern in its own colour, so that
 * a drawn pixel tells which pattern was shown.
 */
#include "world/world_sprites.h"

#include "records/game_options.h"
#include "services/input_flags.h"
#include "shell/reset.h"

namespace worldtest {

void WorldSprites::SetUp() {
    GameTest::SetUp();
    WriteDataFiles();
    StartUp();
    form->MDXSpriteEngine.Clear();
    shell::ForgetSprites();
    const std::string res = std::string(PYREWICK_BUILD_DIR) + "/Data/Res/";
    form->MDXImageList.LoadFromFile(res + "Images1.dxg");
    form->MDXWaveList.LoadFromFile(res + "Sounds.dxw");
    records::GameOptions.SoundOn = true;
    // 30 ms ticks: a speed of 200 pixels per second moves 6 pixels a tick.
    shell::SpeedDivisor = 1000.0 / 30;
}

// Pattern 0 gives 0x100, so no pattern up to 254 is black; at 255 the value would wrap to 0.
uint16_t WorldSprites::PatternColour(int pattern) {
    return static_cast<uint16_t>(0x100 * (pattern + 1));
}

void WorldSprites::AddPicture(const std::string& name, int patternWidth, int patternHeight,
                              int patterns) {
    platform::TRgbImage img;
    img.Width = patternWidth * patterns;
    img.Height = patternHeight;
    img.Pixels.assign(static_cast<size_t>(img.Width) * img.Height * 3, 0);
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x) {
            // The patterns lie side by side. Pattern 2 is 0x300, which becomes green 96 with no
            // red or blue, and packs back to 0x300.
            const uint16_t c = PatternColour(x / patternWidth);
            uint8_t* px = &img.Pixels[(static_cast<size_t>(y) * img.Width + x) * 3];
            // The inverse of RGB565 packing, exact for these colours.
            px[0] = static_cast<uint8_t>((c >> 11) << 3);
            px[1] = static_cast<uint8_t>(((c >> 5) & 63) << 2);
            px[2] = static_cast<uint8_t>((c & 31) << 3);
        }
    form->MDXImageList.Add(std::make_unique<platform::TPictureCollectionItem>(
        name, img, static_cast<uint32_t>(patternWidth), static_cast<uint32_t>(patternHeight),
        static_cast<uint32_t>(patterns), 0xFF00FF));
}

int WorldSprites::DeadCount() const {
    int n = 0;
    for (int i = 0; i < form->MDXSpriteEngine.Count(); ++i)
        if (form->MDXSpriteEngine.Item(i)->Deaded()) ++n;
    return n;
}

int WorldSprites::PlayedSounds() const {
    int n = 0;
    // Position 0 makes this a test of how the entry begins.
    for (const std::string& entry : machine.Audio.Log)
        if (entry.rfind("play ", 0) == 0) ++n;
    return n;
}

void WorldSprites::Draw() {
    form->MDXDraw.ClearBackBuffer();
    form->MDXSpriteEngine.DrawAll();
}

} // namespace worldtest
