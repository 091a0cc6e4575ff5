/*
 * Packs canvases into pictures of 24-bit pixels, cuts frames back out and reduces colours to what
 * a 16-bit display shows. The key colour marks transparent pixels throughout: packing stores it in
 * the picture, and dithering reads it from there and steps around it. Lookups by name expect the
 * wanted picture to be in the list already.
 */
#include "picture_kit.h"

#include <stdexcept>

#include "palette.h"

namespace makedata {

namespace {

// The display runs at 16 bits a pixel; a colour that falls on the key's RGB565 value
// would turn transparent there, so such colours are nudged off it.
TColour AvoidKeyIn565(TColour c) {
    // Compares the top 5, 6 and 5 bits, the part that survives in RGB565.
    const bool keyLike = (c.R >> 3) == (pal::Key.R >> 3) && (c.G >> 2) == (pal::Key.G >> 2) &&
                         (c.B >> 3) == (pal::Key.B >> 3);
    // The exact key is left alone so that it stays transparent. Green 8 is level 2 of 6 bits, so
    // this works as long as the key's own green is not on that level.
    if (keyLike && c != pal::Key) c.G = 8;
    return c;
}

// The 8-bit value the display shows for a level of a channel with `bits` bits.
int Expand(int level, int bits) { return (level << (8 - bits)) | (level >> (2 * bits - 8)); }

// One channel to a level of `bits` bits: the upper of the two neighbouring levels is taken
// where the value lies further above the lower than the threshold (0..1) asks.
int DitherChannel(int value, int bits, double threshold) {
    const int top = (1 << bits) - 1;
    int level = value >> (8 - bits);
    // Shifting can pick a level that displays brighter than the value. With 5 bits, 32 gives level
    // 4, shown as 33, so the lower neighbour is level 3, shown as 24, and t is 8 / 9.
    if (level > 0 && Expand(level, bits) > value) --level;
    // The top level has no upper neighbour to mix with.
    if (level == top) return Expand(level, bits);
    const int low = Expand(level, bits), high = Expand(level + 1, bits);
    const double t = double(value - low) / double(high - low);
    return Expand(t > threshold ? level + 1 : level, bits);
}

} // namespace

void DitherTo565(TMadePicture& p) {
    static const int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const TColour key{uint8_t(p.ColourKey >> 16), uint8_t(p.ColourKey >> 8), uint8_t(p.ColourKey)};
    for (int y = 0; y < p.Image.Height; ++y)
        for (int x = 0; x < p.Image.Width; ++x) {
            uint8_t* px = &p.Image.Pixels[(size_t(y) * p.Image.Width + x) * 3];
            // Must come before dithering, which could move the key to a nearby colour and make the
            // pixel opaque.
            if (TColour{px[0], px[1], px[2]} == key) continue;
            // Thresholds run from 1/32 to 31/32. A value already on a display level has t = 0,
            // below them all, and stays unchanged.
            const double threshold = (Bayer[y % 4][x % 4] + 0.5) / 16.0;
            const TColour c{uint8_t(DitherChannel(px[0], 5, threshold)),
                            uint8_t(DitherChannel(px[1], 6, threshold)),
                            uint8_t(DitherChannel(px[2], 5, threshold))};
            const TColour safe = AvoidKeyIn565(c);
            px[0] = safe.R;
            px[1] = safe.G;
            px[2] = safe.B;
        }
}

TMadePicture PictureOfFrames(const std::string& name, const std::vector<TCanvas>& frames) {
    if (frames.empty()) throw std::logic_error("picture without frames: " + name);
    const int fw = frames[0].Width(), fh = frames[0].Height();
    TMadePicture p;
    p.Name = name;
    p.PatternWidth = uint32_t(fw);
    p.PatternHeight = uint32_t(fh);
    p.PatternCount = uint32_t(frames.size());
    p.ColourKey = (uint32_t(pal::Key.R) << 16) | (uint32_t(pal::Key.G) << 8) | pal::Key.B;
    p.Image.Width = fw * int(frames.size());
    p.Image.Height = fh;
    p.Image.Pixels.assign(size_t(p.Image.Width) * fh * 3, 0);
    for (size_t f = 0; f < frames.size(); ++f) {
        if (frames[f].Width() != fw || frames[f].Height() != fh)
            throw std::logic_error("frames of unequal size in " + name);
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                const TColour c = AvoidKeyIn565(frames[f].Get(x, y));
                // With three frames 32 wide the strip is 96 wide, and pixel (5, 1) of frame 2
                // starts at (96 + 64 + 5) * 3 = 495.
                const size_t at = (size_t(y) * p.Image.Width + f * fw + x) * 3;
                p.Image.Pixels[at] = c.R;
                p.Image.Pixels[at + 1] = c.G;
                p.Image.Pixels[at + 2] = c.B;
            }
    }
    return p;
}

TMadePicture PictureOf(const std::string& name, const TCanvas& canvas) {
    return PictureOfFrames(name, {canvas});
}

TCanvas FrameOf(const TMadePicture& p, int index) {
    // A pattern size of 0 stands for the whole image. Frames are counted along rows, so with three
    // per row index 4 is column 1 of row 1. The index must name an existing frame.
    const int fw = p.PatternWidth ? int(p.PatternWidth) : p.Image.Width;
    const int fh = p.PatternHeight ? int(p.PatternHeight) : p.Image.Height;
    const int perRow = std::max(1, p.Image.Width / fw);
    const int ox = (index % perRow) * fw, oy = (index / perRow) * fh;
    TCanvas c(fw, fh, pal::Key);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            const size_t at = (size_t(oy + y) * p.Image.Width + ox + x) * 3;
            c.Put(x, y,
                  TColour{p.Image.Pixels[at], p.Image.Pixels[at + 1], p.Image.Pixels[at + 2]});
        }
    return c;
}

// The reference points into the vector, so it is valid only until the vector grows; copy what is
// needed before adding pictures to the same list.
const TMadePicture& FindPicture(const std::vector<TMadePicture>& pictures,
                                const std::string& name) {
    for (const TMadePicture& p : pictures)
        if (p.Name == name) return p;
    throw std::logic_error("picture not drawn yet: " + name);
}

} // namespace makedata
