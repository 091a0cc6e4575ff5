// The three help pages: the keys, the things to pick up, and who is out to stop you.
// They use the game's own sprites, so what the player reads is what he will meet.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "motifs.h"
#include "palette.h"
#include "picture_kit.h"
#include "text_ink.h"

namespace makedata {

namespace {

// Paints three 748 x 316 pages and appends them to the shared picture list. A page starts as the
// titled panel from Page; Key and Text then write on it, and Entries stacks rows of sprite and
// caption. Sprites are looked up by name in the very list the pages are added to, so the player,
// water, item and monster pictures must be there before AddHelpPictures runs; MakeImages1 calls it
// last. Positions are fixed page pixels and captions are not measured, so a longer one needs its
// room checked by hand.
constexpr int PageW = 748, PageH = 316;
constexpr int TextSize = 14;

void Text(TCanvas& c, const std::string& s, int x, int y, bool bright = false) {
    DrawLabel(c, s, TextSize, x, y, EAlign::Left, bright ? pal::FlameYellow : pal::White,
              bright ? pal::FlameOrange : pal::Cream, pal::Ink, 1);
}

// A keyboard key with its legend; returns the x just right of it.
int Key(TCanvas& c, const std::string& legend, int x, int y) {
    // The key grows with its legend, with 8 pixels on each side, but legends up to 14 wide share
    // the minimum of 30. A legend 40 wide gives a key of 56.
    const int w = std::max(30, LabelWidth(legend, 13) + 16), h = 26;
    c.FillRoundRect(x, y, w, h, 5, pal::Ink);
    c.FillRoundRect(x + 1, y + 1, w - 2, h - 2, 4, pal::StoneDark);
    // The light face ends 4 rows above the dark layer beneath it, and that strip reads as the
    // front of the key.
    c.FillRoundRect(x + 2, y + 1, w - 4, h - 6, 4, pal::StoneLight);
    DrawLabel(c, legend, 13, x + w / 2, y + 6, EAlign::Centre, pal::Ink, pal::InkSoft,
              pal::StoneLight, 0);
    return x + w + 6;
}

// Draws frame 0 of a game picture fitted into a box (keeping its proportions).
void Sprite(TCanvas& c, const std::vector<TMadePicture>& pictures, const std::string& name, int x,
            int y, int boxW, int boxH) {
    const TCanvas f = FrameOf(FindPicture(pictures, name), 0);
    // The 1.0 keeps small pictures at their own size; only larger ones shrink. A 74 x 74 frame in
    // a 56 x 45 box gets k = 45 / 74, is drawn 45 x 45 and starts 5 pixels in from the box's left.
    const double k = std::min({1.0, double(boxW) / f.Width(), double(boxH) / f.Height()});
    const int w = int(std::lround(f.Width() * k)), h = int(std::lround(f.Height() * k));
    c.BlitScaled(f, x + (boxW - w) / 2, y + (boxH - h) / 2, w, h, pal::Key);
}

TCanvas Page(const std::string& title) {
    TCanvas c(PageW, PageH, pal::Key);
    DrawTitledPanel(c, 0, 0, PageW, PageH, title);
    return c;
}

TCanvas DrawKeysPage(const std::vector<TMadePicture>& pictures) {
    TCanvas c = Page("HOW TO PLAY");
    // Captions start 8 pixels below the top of their key, so moving a row means changing both y
    // values.
    int x = Key(c, "\xE2\x86\x90", 36, 76); // left and right arrows
    Key(c, "\xE2\x86\x92", x, 76);
    Text(c, "WALK LEFT AND RIGHT", 150, 84);
    Key(c, "\xE2\x86\x91", 36, 112);
    Text(c, "JUMP  -  HOLD IT DOWN FOR A HIGH JUMP", 150, 120);
    Text(c, "PRESS IT AGAIN IN THE AIR TO STOP A RISE", 150, 140);
    Text(c, "OR TO FALL MORE SLOWLY", 150, 160);
    x = Key(c, "SPACE", 36, 184);
    Key(c, "CTRL", x, 184);
    Text(c, "FIRE  (WHILE YOU CARRY THE GUN)", 170, 192);
    x = Key(c, "P", 36, 216);
    Text(c, "PAUSE", x + 2, 224);
    // This column is fixed rather than taken from Key's result, so the P key and its caption must
    // end before x 150.
    x = Key(c, "ESC", 150, 216);
    Text(c, "FINISH THE GAME  (Y / N)", x + 2, 224);
    x = Key(c, "ALT", 36, 248);
    Text(c, "+", x, 256);
    x = Key(c, "ENTER", x + 14, 248);
    Text(c, "WINDOW OR FULL SCREEN", x + 2, 256);
    Text(c, "TAKE EVERY BOMB, MINE AND DYNAMITE TO CLEAR THE LEVEL.", 36, 286, true);
    Text(c, "MIND THE WATER!", 560, 286, true);
    Sprite(c, pictures, "PlayerRight", 560, 110, 110, 104);
    // This box begins at y 214, where the player's box ends, so he appears above the water. The
    // 100 x 34 tile fits unscaled and lands at (565, 217).
    Sprite(c, pictures, "Water", 560, 214, 110, 40);
    return c;
}

// Line2 may be empty but not null: Entries reads its first character to choose between one and two
// lines of text.
struct TEntry {
    const char* Picture;
    const char* Line1;
    const char* Line2;
};

void Entries(TCanvas& c, const std::vector<TMadePicture>& pictures,
             const std::vector<TEntry>& entries, int x, int y, int rowH, int icon) {
    for (const TEntry& e : entries) {
        Sprite(c, pictures, e.Picture, x, y, icon, rowH - 4);
        // With rowH 49 the middle is 24, so two lines start 10 and 27 pixels below the row's top,
        // and a lone one starts at 18.
        Text(c, e.Line1, x + icon + 10, y + rowH / 2 - (e.Line2[0] ? 14 : 6), true);
        if (e.Line2[0]) Text(c, e.Line2, x + icon + 10, y + rowH / 2 + 3);
        y += rowH;
    }
}

TCanvas DrawItemsPage(const std::vector<TMadePicture>& pictures) {
    TCanvas c = Page("BOMBS AND BONUSES");
    // Five rows of 49 from y 64 end at 309, just inside the page's 316, so this column is full.
    // The points and seconds are plain text, to be kept in step with the game by hand.
    Entries(c, pictures,
            {{"Bomb", "BOMB  +2", "A LIT ONE BLINKS FOR FIVE SECONDS"},
             {"Mine", "MINE  +5", "GRAB IT BEFORE IT BLOWS UP"},
             {"Dynamit", "DYNAMITE  +10", "BLASTS COST YOU ENERGY"},
             {"LevelMegaBomb", "MEGA BOMB", "BLOWS UP EVERY FLYER"},
             {"LevelMoney50", "MONEY  +10  +20  +50", "MORE POINTS"}},
            26, 64, 49, 56);
    Entries(c, pictures,
            {{"LevelGun", "GUN  20 SECONDS", "FIRE AT THE MONSTERS"},
             {"LevelEngine", "ENGINE  10 SECONDS", "HOLD UP TO FLY"},
             {"LevelEnergo", "ENERGO SHIELD  10 SECONDS", "MONSTERS CANNOT HURT YOU"},
             {"LevelLife", "EXTRA LIFE", "ONE MORE TRY"}},
            400, 64, 49, 56);
    return c;
}

TCanvas DrawMonstersPage(const std::vector<TMadePicture>& pictures) {
    TCanvas c = Page("MONSTERS");
    Entries(c, pictures,
            {{"Monster1Right", "WALKER", "PATROLS ITS PLATFORM"},
             {"Monster4Right", "GUNNER", "WALKS AND SHOOTS AHEAD"},
             {"Monster2", "BOUNCER", "BOUNCES ALL OVER THE SKY"},
             {"Monster3Right", "ROCKET FISH", "DASHES ACROSS THE TOP"}},
            26, 66, 52, 64);
    Entries(c, pictures,
            {{"Monster5", "CHASER", "HUNTS YOU DOWN"},
             {"Monster6", "SPITTER", "ITS SPIT HURTS OR FREEZES YOU"},
             {"Monster7", "BOMBER", "DROPS BOMBS FROM ABOVE"}},
            390, 66, 52, 64);
    // The three rows above end at 66 + 3 * 52 = 222, which leaves the space below them for this
    // note.
    Text(c, "A MONSTER'S TOUCH COSTS A LIFE:", 390, 232, true);
    Text(c, "SHOOT IT, OR WEAR THE ENERGO SHIELD.", 390, 252);
    Text(c, "ICY SHOTS FREEZE YOU FOR FIVE SECONDS.", 390, 276);
    return c;
}

} // namespace

void AddHelpPictures(std::vector<TMadePicture>& out) {
    const TCanvas keys = DrawKeysPage(out), items = DrawItemsPage(out),
                  monsters = DrawMonstersPage(out);
    // MakeImages1 selects the pages for dithering by these names, so a rename has to be made there
    // too.
    out.push_back(PictureOf("Help1", keys));
    out.push_back(PictureOf("Help2", items));
    out.push_back(PictureOf("Help3", monsters));
}

} // namespace makedata
