/*
 * Checks that pictures with impossible sizes or patterns, and damaged names, are refused with
 * short, exact messages. The pictures are tiny PNG files with a rewritten header, wrapped in a
 * picture list and given to the list parser, or handed straight to the decoder. Both layers are
 * tested because each has to refuse without the other's help.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/errors.h"
#include "platform/pictures.h"
#include "platform/png_codec.h"

using namespace platform;

namespace {

// The CRC-32 that PNG uses, one bit at a time. 0u - (crc & 1u) is all ones when the low bit is set
// and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores numbers with the high byte first: 30000 is 0x7530 and becomes 0, 0, 0x75, 0x30. The
// caller must make sure that four bytes exist from at onwards.
void PutBigEndian(std::vector<uint8_t>& png, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        png[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A real 1 x 1 PNG whose header chunk, with a valid checksum, claims another size.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
    TRgbImage dot;
    dot.Width = dot.Height = 1;
    dot.Pixels = {1, 2, 3};
    std::vector<uint8_t> png = EncodePng(dot);
    // The 8-byte signature, the chunk length and the chunk type take 16 bytes, so width is at 16,
    // height at 20 and the checksum at 29. The checksum must be written last, as it covers both
    // sizes.
    PutBigEndian(png, 16, width);
    PutBigEndian(png, 20, height);
    PutBigEndian(png, 29, Crc32(&png[12], 17)); // over "IHDR" and its 13 bytes
    return png;
}

std::vector<uint8_t> ListOf(const std::vector<uint8_t>& png, uint32_t patternWidth = 0,
                            uint32_t patternHeight = 0) {
    TPictureRecord picture;
    picture.Name = "Huge";
    picture.PatternWidth = patternWidth;
    picture.PatternHeight = patternHeight;
    picture.Png = png;
    return SerializePictureList({picture});
}

struct TClaim {
    uint32_t Width, Height;
};

TEST(OversizedPicture, TheListRefusesItBeforeAnyPixelIsDecoded) {
    // 4097 x 1 and 1 x 4097 have few pixels, so each side needs its own limit. The last claim
    // would wrap to an area of 1 in 32-bit arithmetic.
    const std::vector<TClaim> tooLarge = {
        {30000, 30000}, {1000000, 1000000}, {4097, 1}, {1, 4097}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const TClaim& claim : tooLarge) {
        const std::string size = std::to_string(claim.Width) + " x " + std::to_string(claim.Height);
        SCOPED_TRACE(size);
        const std::vector<uint8_t> list = ListOf(PngClaiming(claim.Width, claim.Height));
        // Shows that the claimed size has no relation to the data, which stays under 120 bytes.
        EXPECT_LT(list.size(), 120u);
        try {
            ParsePictureList(list, "Images1.dxg");
            ADD_FAILURE() << "accepted";
        } catch (const EError& e) {
            EXPECT_EQ(std::string(e.what()), "Images1.dxg: picture 'Huge' is " + size +
                                                 ", larger than any picture the game can draw");
        }
    }
    // The largest picture the game takes passes the list; its pixels are simply not there.
    const std::vector<uint8_t> largest = ListOf(PngClaiming(4096, 4096), 64, 64);
    const std::vector<TPictureRecord> records = ParsePictureList(largest, "Images1.dxg");
    TPictureCollection pictures;
    // The list parser checks the claimed size alone, so the missing pixels come to light here,
    // when the records are loaded.
    EXPECT_THROW(pictures.LoadFromRecords(records, "Images1.dxg"), EError);
}

TEST(OversizedPicture, TheDecoderRefusesItOnItsOwn) {
    for (const TClaim& claim :
         std::vector<TClaim>{{30000, 30000}, {1000000, 1000000}, {4097, 4096}}) {
        const std::string size = std::to_string(claim.Width) + " x " + std::to_string(claim.Height);
        try {
            DecodePng(PngClaiming(claim.Width, claim.Height));
            ADD_FAILURE() << size << " accepted";
        } catch (const EError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "bad PNG: " + size + " is larger than any picture the game can draw");
        }
    }
}

// The picture is 8 x 4: a pattern one pixel too wide or too high is refused, and one of exactly
// its size is taken.
TEST(OversizedPicture, PatternsThatDoNotFitThePictureAreRefused) {
    TRgbImage small;
    small.Width = 8;
    small.Height = 4;
    small.Pixels.assign(8 * 4 * 3, 9);
    const std::vector<uint8_t> png = EncodePng(small);
    EXPECT_THROW(ParsePictureList(ListOf(png, 9, 4), "x.dxg"), EError);
    EXPECT_THROW(ParsePictureList(ListOf(png, 8, 5), "x.dxg"), EError);
    EXPECT_EQ(ParsePictureList(ListOf(png, 8, 4), "x.dxg").size(), 1u);
}

TEST(RefusalQuotes, AtMostAFewPrintableCharactersOfAName) {
    // A corrupt length field makes the next 64 KB of the file a "name".
    std::vector<uint8_t> list = {'P', 'W', 'S', 'L', 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF};
    // Supplies the 65,535 bytes that the length 0xFFFF promises. Every third is a line break,
    // which the message must show as '?', so the name starts "?BC?EF".
    for (int i = 0; i < 0xFFFF; ++i)
        list.push_back(static_cast<uint8_t>(i % 3 == 0 ? '\n' : 'A' + i % 26));
    list.push_back(7); // the looped flag: neither 0 nor 1
    try {
        ParseSoundList(list, "Sounds.dxw");
        FAIL();
    } catch (const EError& e) {
        const std::string message = e.what();
        EXPECT_LT(message.size(), 100u);
        EXPECT_EQ(message.rfind("Sounds.dxw: bad looped flag in sound '?BC?EF?HI?", 0), 0u)
            << message;
        EXPECT_NE(message.find("...'"), std::string::npos);
    }
    EXPECT_EQ(QuoteName("Shot"), "'Shot'");
}

} // namespace
