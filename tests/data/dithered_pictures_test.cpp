// The game shows pictures at 16 bits a pixel by dropping the low bits of each channel, which
// turns a smooth sky into a few wide bands. The builder dithers the backdrops to the 16-bit
// colours beforehand; here the built backdrops are compared with the art as drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "makedata/picture_kit.h"
#include "platform/data_files.h"
#include "platform/png_codec.h"
#include "platform/surface.h"

namespace {

std::set<uint16_t> ShadesAt16Bits(const platform::TRgbImage& image) {
    std::set<uint16_t> shades;
    for (size_t i = 0; i + 2 < image.Pixels.size(); i += 3)
        shades.insert(platform::Rgb565(image.Pixels[i], image.Pixels[i + 1], image.Pixels[i + 2]));
    return shades;
}

// The largest difference, in 8-bit steps of one channel, between the mean colours of any
// 8 x 8 block of the two pictures.
double WorstBlockDifference(const platform::TRgbImage& a, const platform::TRgbImage& b) {
    double worst = 0.0;
    for (int by = 0; by + 8 <= a.Height; by += 8)
        for (int bx = 0; bx + 8 <= a.Width; bx += 8)
            for (int ch = 0; ch < 3; ++ch) {
                double sum = 0.0;
                for (int y = by; y < by + 8; ++y)
                    for (int x = bx; x < bx + 8; ++x) {
                        const size_t at = (size_t(y) * a.Width + x) * 3 + ch;
                        sum += double(a.Pixels[at]) - double(b.Pixels[at]);
                    }
                worst = std::max(worst, std::fabs(sum / 64.0));
            }
    return worst;
}

} // namespace

TEST(DitheredPictures, BackdropsKeepMoreShadesThanTruncationAndLookAsDrawn) {
    std::vector<makedata::TMadePicture> drawn;
    makedata::AddBackgroundPictures(drawn);
    const std::vector<platform::TPictureRecord> built =
        platform::ReadPictureList(std::string(PYREWICK_BUILD_DIR) + "/Data/Res/Images2.dxg");
    ASSERT_EQ(built.size(), drawn.size());
    for (size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(built[i].Name);
        ASSERT_EQ(built[i].Name, drawn[i].Name);
        const platform::TRgbImage image = platform::DecodePng(built[i].Png);
        ASSERT_EQ(image.Width, drawn[i].Image.Width);
        ASSERT_EQ(image.Height, drawn[i].Image.Height);
        const size_t truncated = ShadesAt16Bits(drawn[i].Image).size();
        const size_t shown = ShadesAt16Bits(image).size();
        // Two neighbouring levels mixed in every channel give more colours.
        EXPECT_GT(shown, truncated) << "truncation " << truncated << ", dithered " << shown;
        // A dither only mixes neighbouring levels, so every small block keeps its colour.
        EXPECT_LT(WorstBlockDifference(image, drawn[i].Image), 4.0);
    }
}
