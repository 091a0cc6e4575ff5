// The game fixture: test pictures and sounds, and the whole game on the headless machine.
#include "support/game_fixture.h"

#include "platform/png_codec.h"
#include "platform/surface.h"
#include "shell/reset.h"

namespace testsupport {

namespace {

// Makes the game's data files out of small tables and runs the game on them with the headless
// machine. Solid and Font paint each pattern or glyph in a colour computed from its numbers, and
// PictureColour and GlyphColour repeat the same sums, so a test can tell from a pixel what was
// drawn. GameTest resets the global state and enters a scratch folder before each test. A test
// that needs data calls WriteDataFiles before StartUp, then drives the form with ticks and input.
constexpr uint32_t Key = 0xFF00FF;

// A test picture: its name and the size and count of its patterns.
struct TTestPicture {
    const char* Name;
    // The size is that of one pattern, not of the picture: five patterns 260 wide make a picture
    // 1300 wide.
    int PatternWidth, PatternHeight, Patterns;
};

// Sizes are small but keep the proportions the menus rely on.
const TTestPicture Images1Pictures[] = {
    {"MainMenuBackground", 64, 48, 1},
    {"BombPointer", 30, 30, 1},
    {"MainMenuButtons_Active", 260, 40, 5},
    {"MainMenuButtons_Inactive", 260, 40, 5},
    {"MainMenu_Exit_Active", 260, 40, 1},
    {"MainMenu_Exit_Inactive", 260, 40, 1},
    {"ClearButton_Active", 120, 36, 2},
    {"ClearButton_Inactive", 120, 36, 2},
    {"ViewButton_Active", 120, 36, 2},
    {"ViewButton_Inactive", 120, 36, 2},
    {"BackButton_Active", 120, 36, 2},
    {"BackButton_Inactive", 120, 36, 2},
    {"Help_PreviousButton_Active", 150, 36, 2},
    {"Help_PreviousButton_Inactive", 150, 36, 2},
    {"Help_NextButton_Active", 150, 36, 2},
    {"Help_NextButton_Inactive", 150, 36, 2},
    {"Help_BackButton_Active", 120, 36, 2},
    {"Help_BackButton_Inactive", 120, 36, 2},
    {"Options_Button_Active", 250, 42, 2},
    {"Options_Button_Inactive", 250, 42, 2},
    {"Options_BackButton_Active", 170, 40, 2},
    {"Options_BackButton_Inactive", 170, 40, 2},
    {"OptionsTable", 100, 50, 1},
    {"HighScoreTable", 100, 50, 1},
    {"Help1", 300, 200, 1},
    {"Help2", 310, 210, 1},
    {"Help3", 320, 220, 1},
    {"Cursor", 16, 4, 1},
    {"Window", 40, 30, 1},
    {"WindowSmall", 30, 20, 1},
    {"WindowMedium", 35, 25, 1},
    {"WindowBig", 50, 40, 1},
    // Level items, monsters and bullets, with the flames they make, at the game's own sizes.
    {"Bomb", 24, 45, 1},
    {"Mine", 29, 21, 2},
    {"Dynamit", 55, 40, 1},
    {"LevelGun", 74, 74, 1},
    {"LevelMoney10", 74, 74, 1},
    {"LevelMoney20", 74, 74, 1},
    {"LevelMoney50", 74, 74, 1},
    {"LevelEngine", 74, 74, 1},
    {"LevelMegaBomb", 74, 74, 1},
    {"LevelEnergo", 74, 74, 1},
    {"LevelLife", 74, 74, 1},
    {"ItemStartAnim", 44, 44, 8},
    {"Monster1Right", 48, 44, 4},
    {"Monster1Left", 48, 44, 4},
    {"Monster2", 44, 42, 1},
    {"Monster3Right", 64, 36, 1},
    {"Monster3Left", 64, 36, 1},
    {"Monster4Right", 50, 50, 4},
    {"Monster4Left", 50, 50, 4},
    {"Monster5", 44, 44, 1},
    {"Monster6", 45, 41, 1},
    {"Monster7", 100, 48, 1},
    {"BulletPlayer", 16, 8, 1},
    {"BulletEnemy", 11, 11, 1},
    {"Spittle1", 14, 14, 1},
    {"Spittle2", 14, 14, 1},
    {"Monster7_Bomb1", 16, 22, 1},
    {"Monster7_Bomb2", 16, 22, 1},
    {"EngineFire", 19, 26, 4},
    {"EngineFireLeft", 20, 20, 4},
    {"EngineFireRight", 22, 20, 4},
    {"Bomb_Dynamit_Burning", 14, 14, 4},
    {"Bomb_Player_Explode", 84, 84, 8},
    {"MonsterExplode", 60, 68, 8},
    {"Wall", 80, 94, 1},
    {"Platform1", 150, 19, 1},
    {"Platform2", 171, 31, 1},
};

// The index is the font number taken by Font and GlyphColour, and it goes into the glyph colours.
const char* const FontNames[4] = {"Font_small", "Font_medium_inactive", "Font_medium_active",
                                  "Font_big"};

// Lays the patterns side by side in one row and fills each with a single colour. n is the
// picture's number, which PictureColour must arrive at as well.
platform::TPictureRecord Solid(const TTestPicture& s, int n) {
    platform::TRgbImage img;
    const int cols = s.Patterns;
    img.Width = s.PatternWidth * cols;
    img.Height = s.PatternHeight;
    img.Pixels.assign(static_cast<size_t>(img.Width) * img.Height * 3, 0);
    // A picture has eight colour numbers, so it can hold at most eight patterns: a ninth would get
    // the number of picture n + 1's first.
    for (int p = 0; p < s.Patterns; ++p) {
        // Each pattern its own colour: picture n, pattern p.
        const int c = n * 8 + p;
        for (int y = 0; y < img.Height; ++y)
            for (int x = p * s.PatternWidth; x < (p + 1) * s.PatternWidth; ++x) {
                uint8_t* px = &img.Pixels[(static_cast<size_t>(y) * img.Width + x) * 3];
                // The low six bits of c go to green and the rest to red, shifted into the top bits
                // that a 5-6-5 pixel keeps. Picture 9, pattern 3 gives c = 75, so red is 8 and
                // green is 44.
                px[0] = static_cast<uint8_t>((c >> 6) << 3);
                px[1] = static_cast<uint8_t>((c & 63) << 2);
                px[2] = 0x80;
            }
    }
    platform::TPictureRecord r;
    r.Name = s.Name;
    r.PatternWidth = static_cast<uint32_t>(s.PatternWidth);
    r.PatternHeight = static_cast<uint32_t>(s.PatternHeight);
    r.PatternCount = static_cast<uint32_t>(s.Patterns);
    r.ColourKey = Key;
    r.Png = platform::EncodePng(img);
    return r;
}

// Glyph patterns paint only their leftmost column, so each glyph's place shows.
platform::TPictureRecord Font(int font) {
    // Font 3 is the big one, with wider cells: its 44 glyphs make a picture 1760 wide, the others
    // 1056.
    const int w = font == 3 ? 40 : 24, h = 8;
    platform::TRgbImage img;
    img.Width = w * 44;
    img.Height = h;
    img.Pixels.assign(static_cast<size_t>(img.Width) * h * 3, 0);
    for (size_t i = 0; i < img.Pixels.size(); i += 3) {
        // These three bytes equal Key, so whatever the glyph loop leaves unpainted counts as
        // transparent.
        img.Pixels[i] = 0xFF;
        img.Pixels[i + 1] = 0x00;
        img.Pixels[i + 2] = 0xFF;
    }
    for (int g = 0; g < 44; ++g)
        for (int y = 0; y < h; ++y) {
            uint8_t* px = &img.Pixels[(static_cast<size_t>(y) * img.Width + g * w) * 3];
            // Fonts 0 to 3 give red 0, 64, 128 and 192, and glyphs 0 to 43 give green 0 to 172, so
            // neither overflows its byte. The blue of 8 keeps glyph colours apart from those of
            // Solid, whose blue is 0x80.
            px[0] = static_cast<uint8_t>(font << 6);
            px[1] = static_cast<uint8_t>(g << 2);
            px[2] = 0x08;
        }
    platform::TPictureRecord r;
    r.Name = FontNames[font];
    r.PatternWidth = static_cast<uint32_t>(w);
    r.PatternHeight = static_cast<uint32_t>(h);
    r.PatternCount = 44;
    r.ColourKey = Key;
    r.Png = platform::EncodePng(img);
    return r;
}

} // namespace

// Must follow the sums in Font: glyph 5 of font 3 is red 192, green 20, blue 8.
uint16_t GlyphColour(int font, int glyph) {
    return platform::Rgb565(static_cast<uint8_t>(font << 6), static_cast<uint8_t>(glyph << 2),
                            0x08);
}

// Finds the number by the name's place in Images1Pictures, counted from 1 as in TestImages1.
// "BombPointer" is second, so its pattern 0 has c = 16, which is red 0 and green 64. Only names
// from that table have a meaningful result.
uint16_t PictureColour(const std::string& name, int pattern) {
    int n = 1;
    for (const TTestPicture& s : Images1Pictures) {
        if (name == s.Name) break;
        ++n;
    }
    const int c = n * 8 + pattern;
    return platform::Rgb565(static_cast<uint8_t>((c >> 6) << 3),
                            static_cast<uint8_t>((c & 63) << 2), 0x80);
}

// Writes a 44-byte header and then two bytes per sample, so the default four samples make 52
// bytes.
std::vector<uint8_t> TinyWave(size_t samples) {
    std::vector<uint8_t> w;
    // Bytes go out lowest first, as RIFF requires, whatever the byte order of the machine.
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&w](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&w](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out the first eight bytes of the file: for four samples it is 44 of 52.
    u32(static_cast<uint32_t>(36 + samples * 2));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second: 22050 samples of two bytes each on one channel.
    u32(44100);
    u16(2);
    u16(16);
    tag("data");
    u32(static_cast<uint32_t>(samples * 2));
    // Four samples give 0, 300, 600 and 900. From index 110 on the value passes 32767 and reads as
    // negative in signed 16-bit sound.
    for (size_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(i * 300));
    return w;
}

// Reordering or inserting table entries shifts the numbers and so the colours; PictureColour
// follows, but colours written out in a test would not.
std::vector<platform::TPictureRecord> TestImages1() {
    std::vector<platform::TPictureRecord> out;
    int n = 1;
    for (const TTestPicture& s : Images1Pictures) out.push_back(Solid(s, n++));
    for (int f = 0; f < 4; ++f) out.push_back(Font(f));
    return out;
}

std::vector<platform::TPictureRecord> TestImages2() {
    std::vector<platform::TPictureRecord> out;
    const char* names[] = {"Background1", "Background2", "Background3", "Background4",
                           "Background5"};
    // Numbers 40 to 44 are used here, so Background1 has c = 320, which is red 40 and green 0.
    int n = 40;
    for (const char* name : names) out.push_back(Solid(TTestPicture{name, 80, 60, 1}, n++));
    return out;
}

std::vector<platform::TSoundRecord> TestSounds() {
    std::vector<platform::TSoundRecord> out;
    for (const char* name : {"Button_Activated", "Button_Pressed", "Level_Complete", "GameOver",
                             "Bomb_Explosion", "Monster_Explosion"})
        out.push_back(platform::TSoundRecord{name, false, TinyWave()});
    return out;
}

void GameTest::SetUp() {
    shell::ResetAllGlobals();
    folder = std::make_unique<TScratchFolder>(TScratchFolder::Entered);
}

void GameTest::TearDown() {
    // The form goes first, while the globals and the folder it ran with are still there.
    form.reset();
    shell::ResetAllGlobals();
    folder.reset();
}

void GameTest::WriteDataFiles() {
    folder->MakeFolder("Data/Res");
    folder->MakeFolder("Data/Save");
    // These paths are relative, so they land in the scratch folder only because SetUp has entered
    // it.
    platform::WritePictureList("Data/Res/Images1.dxg", TestImages1());
    platform::WritePictureList("Data/Res/Images2.dxg", TestImages2());
    platform::WriteSoundList("Data/Res/Sounds.dxw", TestSounds());
}

void GameTest::CreateForm() { form = std::make_unique<shell::TMForm>(machine.Backend()); }

void GameTest::StartUp() {
    // A form that the test has already made is kept, so it can be prepared between CreateForm and
    // StartUp.
    if (!form) CreateForm();
    form->Application().Create();
}

void GameTest::Tick(int lagCount) { form->MDXTimerTimer(lagCount); }

bool GameTest::CloseRequest() {
    try {
        form->Application().CloseRequest();
    } catch (const platform::headless::THalted&) {
        // The headless machine throws THalted where a real process would end. A close request that
        // the game turns down returns normally and gives false.
        return true;
    }
    return false;
}

int GameTest::CountSounds(const std::string& name) const {
    // Sounds load in the order of the test list, so the id is the index.
    const auto sounds = TestSounds();
    int id = -1;
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].Name == name) id = static_cast<int>(i);
    int count = 0;
    // The whole entry is compared, so "play 3" does not match "play 30". "GameOver" is at index 3,
    // so its plays are the entries "play 3".
    for (const std::string& entry : machine.Audio.Log)
        if (entry == "play " + std::to_string(id)) ++count;
    return count;
}

} // namespace testsupport
