// The built picture lists hold every picture the game asks for, with the pattern sizes
// and counts that its code relies on, and fonts whose glyphs end where the text routine
// expects them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/png_codec.h"

namespace {

// One picture of a list with its PNG already decoded. PatternW and PatternH hold the size to
// calculate with, while the record's own pattern fields may be zero, so the tests read the sizes
// from here.
struct TLoaded {
    platform::TPictureRecord Record;
    platform::TRgbImage Image;
    int PatternW = 0, PatternH = 0;
};

using TList = std::map<std::string, TLoaded>;

// Reads one built list and keys its pictures by name. A second record of the same name would
// replace the first, so the map's size counts distinct names and not records.
TList Load(const std::string& file) {
    TList list;
    // The reference is not const because each record is moved into the map at the end of its turn.
    for (platform::TPictureRecord& r :
         platform::ReadPictureList(std::string(PYREWICK_BUILD_DIR) + "/Data/Res/" + file)) {
        TLoaded l;
        // Decoding and the two size lines read from r, so they must come before the move below
        // empties it.
        l.Image = platform::DecodePng(r.Png);
        // A zero pattern size stands for the whole picture: an 800 pixel wide image with
        // PatternWidth 0 gets PatternW 800. The divisions by PatternW and PatternH further down
        // rely on this.
        l.PatternW = r.PatternWidth ? int(r.PatternWidth) : l.Image.Width;
        l.PatternH = r.PatternHeight ? int(r.PatternHeight) : l.Image.Height;
        l.Record = std::move(r);
        // std::move is only a cast here. The map entry is looked up, and the name copied as its
        // key, before the assignment takes the contents of l.
        list[l.Record.Name] = std::move(l);
    }
    return list;
}

// The list is read and decoded on the first call and then shared by the tests. The map never
// changes afterwards, so references into it stay valid for the whole run.
const TList& Images1() {
    static const TList list = Load("Images1.dxg");
    return list;
}
// Loaded once like Images1. The reference has the same address on each call, which the colour key
// test uses to tell the two lists apart.
const TList& Images2() {
    static const TList list = Load("Images2.dxg");
    return list;
}

// Serves as an upper bound meaning that the game sets no limit.
constexpr int Any = 100000;

// Both ends of each range are allowed, so an equal minimum and maximum demand an exact value. The
// row for Bomb asks for at least one pattern of exactly 24 by 45 pixels.
struct TPictureRule {
    const char* Name;
    // Also the index into the tally of the first test, so it must stay 1 or 2.
    int List; // 1 or 2
    // Compared with the record's PatternCount, not with the number of cells that fit in the image.
    int MinPatterns, MaxPatterns;
    int MinW, MaxW, MinH, MaxH; // pattern size
};

// What the game's geometry needs of each picture.
const TPictureRule Rules[] = {
    {"Font_small", 1, 44, 44, 24, 24, 1, 24},
    {"Font_medium_inactive", 1, 44, 44, 24, 24, 1, 24},
    {"Font_medium_active", 1, 44, 44, 24, 24, 1, 24},
    {"Font_big", 1, 44, 44, 40, 40, 16, 40},
    {"MainMenuBackground", 1, 1, Any, 1, Any, 1, Any},
    {"BombPointer", 1, 1, Any, 1, 46, 1, Any},
    {"MainMenuButtons_Active", 1, 5, Any, 1, 530, 1, 48},
    {"MainMenuButtons_Inactive", 1, 5, Any, 1, 530, 1, 48},
    {"MainMenu_Exit_Active", 1, 1, Any, 1, 530, 1, Any},
    {"MainMenu_Exit_Inactive", 1, 1, Any, 1, 530, 1, Any},
    {"Options_Button_Active", 1, 2, Any, 1, 261, 1, 48},
    {"Options_Button_Inactive", 1, 2, Any, 1, 261, 1, 48},
    {"Options_BackButton_Active", 1, 2, Any, 1, Any, 1, Any},
    {"Options_BackButton_Inactive", 1, 2, Any, 1, Any, 1, Any},
    {"OptionsTable", 1, 1, Any, 1, 774, 1, Any},
    {"Cursor", 1, 1, Any, 1, 141, 1, Any},
    {"HighScoreTable", 1, 1, Any, 1, 774, 1, Any},
    {"ClearButton_Active", 1, 2, Any, 1, Any, 1, Any},
    {"ClearButton_Inactive", 1, 2, Any, 1, Any, 1, Any},
    {"ViewButton_Active", 1, 2, Any, 1, Any, 1, Any},
    {"ViewButton_Inactive", 1, 2, Any, 1, Any, 1, Any},
    {"BackButton_Active", 1, 2, Any, 1, Any, 1, Any},
    {"BackButton_Inactive", 1, 2, Any, 1, Any, 1, Any},
    {"Help1", 1, 1, Any, 1, 774, 1, 320},
    {"Help2", 1, 1, Any, 1, 774, 1, 320},
    {"Help3", 1, 1, Any, 1, 774, 1, 320},
    {"Help_PreviousButton_Active", 1, 2, Any, 1, Any, 1, Any},
    {"Help_PreviousButton_Inactive", 1, 2, Any, 1, Any, 1, Any},
    {"Help_NextButton_Active", 1, 2, Any, 1, Any, 1, Any},
    {"Help_NextButton_Inactive", 1, 2, Any, 1, Any, 1, Any},
    {"Help_BackButton_Active", 1, 2, Any, 1, Any, 1, Any},
    {"Help_BackButton_Inactive", 1, 2, Any, 1, Any, 1, Any},
    {"LeftPanel", 1, 1, Any, 250, 554, 50, 60},
    {"RightPanel", 1, 1, Any, 150, 212, 45, 70},
    {"HealthBar", 1, 1, Any, 1, 1, 1, Any},
    {"None", 1, 1, Any, 1, 31, 1, Any},
    {"PanelGunBonus", 1, 1, Any, 1, 31, 1, Any},
    {"PanelEngineBonus", 1, 1, Any, 1, 31, 1, Any},
    {"PanelEnergoBonus", 1, 1, Any, 1, 31, 1, Any},
    {"Green", 1, 1, Any, 100, 100, 34, 34},
    {"Water", 1, 1, Any, 100, 100, 34, 34},
    {"WindowSmall", 1, 1, Any, 1, Any, 1, Any},
    {"Window", 1, 1, Any, 1, Any, 1, Any},
    {"WindowMedium", 1, 1, Any, 1, Any, 1, Any},
    {"WindowBig", 1, 1, Any, 1, Any, 1, Any},
    {"Wall", 1, 1, 1, 1, 80, 1, 94},
    {"Platform1", 1, 1, 1, 1, 160, 1, Any},
    {"Platform2", 1, 1, 1, 171, 171, 1, Any},
    {"Cloud", 1, 1, 1, 191, 191, 1, Any},
    {"EngineFire", 1, 1, Any, 19, 19, 1, Any},
    {"EngineFireLeft", 1, 1, Any, 11, Any, 1, Any},
    {"EngineFireRight", 1, 1, Any, 1, Any, 1, Any},
    {"PlayerJump", 1, 1, Any, 1, Any, 1, Any},
    {"PlayerHighJump", 1, 1, Any, 1, Any, 1, Any},
    {"ShootFireRight", 1, 1, Any, 1, Any, 1, Any},
    {"ShootFireLeft", 1, 1, Any, 1, Any, 1, Any},
    {"Bomb_Dynamit_Burning", 1, 1, Any, 1, Any, 1, Any},
    {"Bomb_Player_Explode", 1, 2, Any, 1, Any, 1, Any},
    {"MonsterExplode", 1, 2, Any, 1, Any, 1, Any},
    {"PlayerLeft", 1, 2, Any, 62, Any, 1, Any},
    {"PlayerRight", 1, 2, Any, 62, Any, 1, Any},
    {"PlayerLeftGun", 1, 2, Any, 62, Any, 1, Any},
    {"PlayerRightGun", 1, 2, Any, 62, Any, 1, Any},
    {"PlayerLeftEngine", 1, 2, Any, 62, Any, 1, Any},
    {"PlayerRightEngine", 1, 2, Any, 62, Any, 1, Any},
    {"PlayerEnergo", 1, 1, Any, 62, Any, 1, Any},
    {"PlayerFreezeRight", 1, 1, Any, 62, Any, 1, Any},
    {"PlayerFreezeLeft", 1, 1, Any, 62, Any, 1, Any},
    {"Bomb", 1, 1, Any, 24, 24, 45, 45},
    {"Mine", 1, 2, Any, 29, 29, 21, 21},
    {"Dynamit", 1, 1, Any, 55, 55, 40, 40},
    {"LevelGun", 1, 1, Any, 1, Any, 1, Any},
    {"LevelMoney10", 1, 1, Any, 1, Any, 1, Any},
    {"LevelMoney20", 1, 1, Any, 1, Any, 1, Any},
    {"LevelMoney50", 1, 1, Any, 1, Any, 1, Any},
    {"LevelEngine", 1, 1, Any, 1, Any, 1, Any},
    {"LevelMegaBomb", 1, 1, Any, 1, Any, 1, Any},
    {"LevelEnergo", 1, 1, Any, 1, Any, 1, Any},
    {"LevelLife", 1, 1, Any, 1, Any, 1, Any},
    {"ItemStartAnim", 1, 2, Any, 1, Any, 1, Any},
    {"Monster1Right", 1, 1, Any, 1, Any, 1, Any},
    {"Monster1Left", 1, 1, Any, 1, Any, 1, Any},
    {"Monster2", 1, 1, Any, 1, 44, 1, Any},
    {"Monster3Right", 1, 1, Any, 49, 98, 1, Any},
    {"Monster3Left", 1, 1, Any, 49, 98, 1, Any},
    {"Monster4Right", 1, 1, Any, 1, Any, 1, Any},
    {"Monster4Left", 1, 1, Any, 1, Any, 1, Any},
    {"Monster5", 1, 1, Any, 1, Any, 1, Any},
    {"Monster6", 1, 1, Any, 1, 45, 1, Any},
    {"Monster7", 1, 1, Any, 98, Any, 1, Any},
    {"BulletPlayer", 1, 1, Any, 1, Any, 1, Any},
    {"BulletEnemy", 1, 1, Any, 1, Any, 1, Any},
    {"Spittle1", 1, 1, Any, 1, Any, 1, Any},
    {"Spittle2", 1, 1, Any, 1, Any, 1, Any},
    {"Monster7_Bomb1", 1, 1, Any, 1, Any, 1, Any},
    {"Monster7_Bomb2", 1, 1, Any, 1, Any, 1, Any},
    {"Background1", 2, 1, 1, 800, 800, 600, 600},
    {"Background2", 2, 1, 1, 800, 800, 600, 600},
    {"Background3", 2, 1, 1, 800, 800, 600, 600},
    {"Background4", 2, 1, 1, 800, 800, 600, 600},
    {"Background5", 2, 1, 1, 800, 800, 600, 600},
};

// Packs a pixel's three bytes into one number, the first byte highest, in the form that ColourKey
// is compared with. The caller must keep x and y inside the image.
uint32_t PixelAt(const platform::TRgbImage& im, int x, int y) {
    // Rows follow one another without padding, three bytes a pixel: in an image 100 wide, x 2 and
    // y 1 give (100 + 2) * 3 = 306. Widening y first keeps the product out of int arithmetic.
    const size_t at = (size_t(y) * im.Width + x) * 3;
    return (uint32_t(im.Pixels[at]) << 16) | (uint32_t(im.Pixels[at + 1]) << 8) | im.Pixels[at + 2];
}

// Top-left corner of pattern i, patterns laid left to right, then top to bottom.
std::pair<int, int> PatternOrigin(const TLoaded& p, int i) {
    // Needs an image at least one pattern wide, or perRow would be zero. With 100 by 34 patterns
    // in an image 300 wide, perRow is 3 and pattern 4 starts at (100, 34).
    const int perRow = p.Image.Width / p.PatternW;
    return {(i % perRow) * p.PatternW, (i / perRow) * p.PatternH};
}

// Keeps the top 5, 6 and 5 bits of the three channels, as a 16-bit display does. Different colours
// can therefore become one: 0xFF00FF and 0xF800F8 both give 0xF81F.
uint16_t To565(uint32_t rgb) {
    return uint16_t(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F));
}

} // namespace

TEST(BuiltPictures, EveryNameIsInItsListWithTheSizesTheGameNeeds) {
    // Indexed by the rule's list number, so entry 0 stays unused.
    int inList[3] = {0, 0, 0};
    for (const TPictureRule& rule : Rules) {
        SCOPED_TRACE(rule.Name);
        const TList& list = rule.List == 1 ? Images1() : Images2();
        const TList& other = rule.List == 1 ? Images2() : Images1();
        ++inList[rule.List];
        // A name may stand in one list only.
        EXPECT_EQ(other.count(rule.Name), 0u) << "in the wrong list";
        const auto it = list.find(rule.Name);
        // Ends the test, since the lines below read through the iterator and a missing name leaves
        // nothing to read.
        ASSERT_NE(it, list.end()) << "missing";
        const TLoaded& p = it->second;
        const int count = int(p.Record.PatternCount);
        EXPECT_GE(count, rule.MinPatterns);
        EXPECT_LE(count, rule.MaxPatterns);
        EXPECT_GE(p.PatternW, rule.MinW);
        EXPECT_LE(p.PatternW, rule.MaxW);
        EXPECT_GE(p.PatternH, rule.MinH);
        EXPECT_LE(p.PatternH, rule.MaxH);
        // The sheet must divide into whole cells, because PatternOrigin finds a pattern by integer
        // division. An image narrower than its pattern fails here too, as its remainder is its own
        // width.
        ASSERT_EQ(p.Image.Width % p.PatternW, 0);
        ASSERT_EQ(p.Image.Height % p.PatternH, 0);
        // Spare cells are allowed, missing ones are not: a sheet of 3 by 2 cells may declare 5
        // patterns but not 7.
        EXPECT_GE((p.Image.Width / p.PatternW) * (p.Image.Height / p.PatternH), count);
    }
    // Adding or removing a picture means changing its row in the table and these totals together.
    EXPECT_EQ(inList[1], 96);
    EXPECT_EQ(inList[2], 5);
    // Each rule's name was found above, so as long as no name is repeated in the table, equal
    // sizes show that the lists hold no picture without a rule.
    EXPECT_EQ(Images1().size(), 96u);
    EXPECT_EQ(Images2().size(), 5u);
}

// Pictures the game swaps without resetting its frame count or size must agree.
TEST(BuiltPictures, SwappedPicturesShareTheirPatternCountAndSize) {
    // The first name of a group is the one that the others are measured against.
    struct TGroup {
        std::vector<const char*> Names;
        bool SameSize; // the flames change size with their picture; the others keep it
    };
    const std::vector<TGroup> groups{
        {{"PlayerLeft", "PlayerRight", "PlayerLeftGun", "PlayerRightGun", "PlayerLeftEngine",
          "PlayerRightEngine"},
         true},
        {{"PlayerJump", "PlayerHighJump"}, false},
        {{"ShootFireRight", "ShootFireLeft"}, false},
        {{"Monster1Right", "Monster1Left"}, true},
        {{"Monster4Right", "Monster4Left"}, true},
        {{"MainMenuButtons_Active", "MainMenuButtons_Inactive"}, true},
    };
    for (const TGroup& group : groups)
        for (const char* name : group.Names) {
            SCOPED_TRACE(name);
            // The map is const, so at() is used: it throws on an unknown name, where operator[]
            // would have to add an entry.
            const TLoaded& first = Images1().at(group.Names[0]);
            const TLoaded& p = Images1().at(name);
            EXPECT_EQ(p.Record.PatternCount, first.Record.PatternCount);
            if (group.SameSize) {
                EXPECT_EQ(p.PatternW, first.PatternW);
                EXPECT_EQ(p.PatternH, first.PatternH);
            }
        }
    // These pairs must agree in size only. Their counts may differ: PlayerLeft needs at least 2
    // patterns, while PlayerEnergo may have a single one.
    const std::vector<std::pair<const char*, const char*>> sameSize{
        {"MainMenu_Exit_Active", "MainMenu_Exit_Inactive"},
        {"Options_Button_Active", "Options_Button_Inactive"},
        {"Options_BackButton_Active", "Options_BackButton_Inactive"},
        {"ClearButton_Active", "ClearButton_Inactive"},
        {"ViewButton_Active", "ViewButton_Inactive"},
        {"BackButton_Active", "BackButton_Inactive"},
        {"Help_PreviousButton_Active", "Help_PreviousButton_Inactive"},
        {"Help_NextButton_Active", "Help_NextButton_Inactive"},
        {"Help_BackButton_Active", "Help_BackButton_Inactive"},
        {"PlayerLeft", "PlayerEnergo"},
        {"PlayerLeft", "PlayerFreezeRight"},
        {"PlayerLeft", "PlayerFreezeLeft"},
        {"Green", "Water"}};
    for (const auto& [a, b] : sameSize) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_EQ(Images1().at(a).PatternW, Images1().at(b).PatternW);
        EXPECT_EQ(Images1().at(a).PatternH, Images1().at(b).PatternH);
    }
    // Walkers must fit their platform with room to turn.
    for (const char* walker : {"Monster1Right", "Monster4Right"}) {
        // The comparison is strict: on a platform 160 wide a walker may be 149 wide, since 159 <
        // 160, but not 150. The left-facing pictures need no check of their own, as the groups
        // above tie their size to the right-facing ones.
        EXPECT_LT(Images1().at(walker).PatternW + 10, Images1().at("Platform1").PatternW) << walker;
    }
}

// Every pattern shows something; sprites keep the key off colours that would turn
// transparent on the 16-bit display; backdrops are opaque.
TEST(BuiltPictures, PatternsHaveInkAndKeepTheirColourKeyExact) {
    // Pointers avoid copying the maps and let the check at the end of the loop recognise the
    // second list by its address.
    for (const TList* list : {&Images1(), &Images2()})
        for (const auto& [name, p] : *list) {
            SCOPED_TRACE(name);
            const uint32_t key = p.Record.ColourKey;
            // Added up over all patterns of the picture, unlike opaque, which starts again for
            // each pattern.
            int keyPixels = 0;
            for (int i = 0; i < int(p.Record.PatternCount); ++i) {
                // Only the declared patterns are visited, so spare cells at the end of a sheet are
                // not checked.
                const auto [ox, oy] = PatternOrigin(p, i);
                int opaque = 0;
                for (int y = 0; y < p.PatternH; ++y)
                    for (int x = 0; x < p.PatternW; ++x) {
                        const uint32_t c = PixelAt(p.Image, ox + x, oy + y);
                        // Only an exact match with the key counts as transparent. A near match
                        // falls into the other branch and has to pass the 16-bit comparison.
                        if (c == key) {
                            ++keyPixels;
                        } else {
                            ++opaque;
                            // With a key of 0xFF00FF, a drawn pixel of 0xF800F8 would fail,
                            // because both shrink to the same 16-bit value. ASSERT stops at the
                            // first such pixel, so one bad picture doesn't report thousands.
                            ASSERT_NE(To565(c), To565(key))
                                << "pixel turns transparent at 16 bpp, pattern " << i;
                        }
                    }
                EXPECT_GT(opaque, 0) << "empty pattern " << i;
            }
            // A backdrop must cover the whole screen, so its key has to be a colour that none of
            // its pixels use.
            if (list == &Images2()) {
                EXPECT_EQ(keyPixels, 0);
            }
        }
}

// Glyph widths of the text routine ("/" to "Z"): each glyph's rightmost pixel must lie
// on column frame * i + width - 1 of the whole font picture.
TEST(BuiltPictures, FontGlyphsEndOnTheirTabledColumns) {
    // Entry 0 is "/" and entry 43 is "Z", in character code order. For "0", entry 1, the width 13
    // in a frame of 24 puts the last column at 24 + 13 - 1 = 36.
    constexpr std::array<int, 44> small{11, 13, 11, 14, 13, 14, 14, 13, 14, 13, 13, 8,  7,  15, 15,
                                        15, 14, 14, 17, 16, 16, 16, 15, 14, 17, 15, 8,  13, 17, 14,
                                        19, 15, 17, 15, 18, 16, 15, 15, 16, 17, 22, 16, 17, 15};
    // The same order for the 40 pixel frame: "0" is 16 wide and must end on column 40 + 16 - 1 =
    // 55.
    constexpr std::array<int, 44> big{11, 16, 13, 17, 16, 18, 17, 17, 17, 16, 16, 9,  8,  18, 18,
                                      18, 18, 12, 21, 20, 21, 20, 19, 18, 22, 20, 8,  16, 21, 17,
                                      23, 19, 22, 19, 23, 21, 18, 19, 20, 22, 29, 20, 21, 19};
    struct TFont {
        const char* Name;
        int Frame;
        const std::array<int, 44>* Widths;
    };
    const TFont fonts[] = {{"Font_small", 24, &small},
                           {"Font_medium_inactive", 24, &small},
                           {"Font_medium_active", 24, &small},
                           {"Font_big", 40, &big}};
    for (const TFont& f : fonts) {
        const TLoaded& p = Images1().at(f.Name);
        // All 44 glyphs must lie in a single row, 1056 pixels wide for a frame of 24 and 1760 for
        // 40. The loops below step through columns on that assumption and would otherwise leave
        // the image.
        ASSERT_EQ(p.Image.Width, f.Frame * 44) << f.Name;
        for (int i = 0; i < 44; ++i) {
            // A blank glyph keeps -1, which no expected column equals, so it fails as well.
            int rightmost = -1;
            // The whole frame is scanned and not just the tabled width, so ink to the right of the
            // glyph's end is caught too.
            for (int x = f.Frame * i; x < f.Frame * (i + 1); ++x)
                for (int y = 0; y < p.Image.Height; ++y)
                    if (PixelAt(p.Image, x, y) != p.Record.ColourKey)
                        rightmost = std::max(rightmost, x);
            EXPECT_EQ(rightmost, f.Frame * i + (*f.Widths)[i] - 1)
                << f.Name << " glyph '" << char(47 + i) << "'";
        }
    }
}

// "@" stands for an apostrophe ("TO WORLD@S"): a short mark in the upper part of the line.
TEST(BuiltPictures, TheAtGlyphIsAnApostrophe) {
    for (const char* name : {"Font_big", "Font_medium_active"}) {
        const TLoaded& p = Images1().at(name);
        // The glyph's index is its character code less 47, the code of "/". For "@" that is 64 -
        // 47 = 17, hence the columns from frame * 17 up to frame * 18.
        const int frame = p.PatternW;
        // Rows count downwards, so lowest is the largest y with ink and highest the smallest. Both
        // start outside the picture so that the first drawn pixel replaces them.
        int lowest = -1, highest = p.Image.Height;
        for (int y = 0; y < p.Image.Height; ++y)
            for (int x = frame * 17; x < frame * 18; ++x)
                if (PixelAt(p.Image, x, y) != p.Record.ColourKey) {
                    lowest = std::max(lowest, y);
                    highest = std::min(highest, y);
                }
        // A glyph without ink leaves lowest at -1, which would pass the two checks below.
        ASSERT_GE(lowest, 0) << name;
        // In a picture 40 rows high the mark may reach down to row 19 at most.
        EXPECT_LT(lowest, p.Image.Height / 2) << name;
        EXPECT_LE(lowest - highest, p.Image.Height / 2) << name;
    }
}

// The hero's patterns: every walking frame is a pose of its own, and nothing is cut off at
// the top (the helmet's flame has room for its tip and the outline above it).
TEST(BuiltPictures, HeroWalkFramesDifferAndKeepTheirTopRowForTheOutline) {
    for (const char* name : {"PlayerLeft", "PlayerRight", "PlayerLeftGun", "PlayerRightGun",
                             "PlayerLeftEngine", "PlayerRightEngine"}) {
        SCOPED_TRACE(name);
        const TLoaded& p = Images1().at(name);
        // Keeps the pixels of the patterns already seen, for comparison with each later one.
        std::vector<std::vector<uint32_t>> frames;
        // The outline colour: the first drawn pixel from the left, halfway down.
        uint32_t outline = p.Record.ColourKey;
        // Samples pattern 0 only, and the colour found serves all patterns of the picture. If that
        // row is empty, outline stays equal to the key, and then any ink in a top row fails the
        // check below.
        for (int x = 0; x < p.PatternW && outline == p.Record.ColourKey; ++x)
            outline = PixelAt(p.Image, x, p.PatternH / 2);
        for (int i = 0; i < int(p.Record.PatternCount); ++i) {
            const auto [ox, oy] = PatternOrigin(p, i);
            // A copy in row order, independent of where the pattern lies on the sheet, so that two
            // patterns can be compared as plain vectors.
            std::vector<uint32_t> pixels;
            for (int y = 0; y < p.PatternH; ++y)
                for (int x = 0; x < p.PatternW; ++x)
                    pixels.push_back(PixelAt(p.Image, ox + x, oy + y));
            // Row 0 may hold only outline, with the drawing right below it.
            for (int x = 0; x < p.PatternW; ++x) {
                // The first PatternW entries are row 0.
                const uint32_t c = pixels[size_t(x)];
                if (c == p.Record.ColourKey) continue;
                EXPECT_EQ(c, outline) << "pattern " << i << " column " << x;
                // Adding PatternW moves one row down: in a pattern 62 wide, column 5 has its lower
                // neighbour at index 67. The pattern must be at least two rows high for this.
                EXPECT_NE(pixels[size_t(p.PatternW + x)], p.Record.ColourKey)
                    << "pattern " << i << " column " << x;
            }
            // Comparing with all earlier patterns covers each pair once, 28 pairs for 8 patterns.
            for (size_t j = 0; j < frames.size(); ++j)
                EXPECT_NE(frames[j], pixels) << "patterns " << j << " and " << i;
            // Moved only after the last use of pixels in this turn.
            frames.push_back(std::move(pixels));
        }
        // Stricter than the table of rules, which asks these pictures for at least 2 patterns.
        EXPECT_EQ(frames.size(), 8u);
    }
}
