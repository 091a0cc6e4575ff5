/*
 * Checks the PNG codec, the picture and sound list formats, and RIFF WAVE recognition, mostly in
 * memory. The helpers build small known records, which the tests serialise, damage at chosen byte
 * offsets and parse again, comparing the exact error text. Both lists open with a 12 byte header
 * of magic, version and record count, so the offsets used here depend on that layout and on the
 * lengths of the sample names. The name handed to a parser serves as the prefix of its error
 * messages, and one test goes through real files in a scratch folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/data_files.h"
#include "platform/errors.h"
#include "platform/png_codec.h"
#include "support/game_fixture.h"
#include "support/scratch_folder.h"

using namespace platform;

namespace {

// Pixels are pushed row by row, three bytes each, with a different formula per channel, so swapped
// channels, rows or columns would show in a comparison. The casts keep the low eight bits: at x =
// 63 the first byte is 441 - 256 = 185.
TRgbImage Gradient(int w, int h) {
    TRgbImage img;
    img.Width = w;
    img.Height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            img.Pixels.push_back(static_cast<uint8_t>(x * 7));
            img.Pixels.push_back(static_cast<uint8_t>(y * 13));
            img.Pixels.push_back(static_cast<uint8_t>((x ^ y) * 3));
        }
    return img;
}

// The first record is cut into patterns and the second leaves its pattern fields and colour key at
// their defaults, so a round trip covers both kinds. The font picture is 12 pixels wide with
// patterns 4 wide, which makes exactly 3; its height of 0 stands for no division into rows. Other
// tests rely on this order, on the sizes and on both names.
std::vector<TPictureRecord> SamplePictures() {
    TPictureRecord font;
    font.Name = "Font_small";
    font.PatternWidth = 4;
    font.PatternHeight = 0;
    font.PatternCount = 3;
    font.ColourKey = 0xFF00FF;
    font.Png = EncodePng(Gradient(12, 5));
    TPictureRecord whole;
    whole.Name = "Cloud";
    whole.Png = EncodePng(Gradient(3, 2));
    return {font, whole};
}

// One sound is not looped and the other is, so the flag is seen in both states. Offsets elsewhere
// count on the four letters of "Shot" in the first record.
std::vector<TSoundRecord> SampleSounds() {
    return {{"Shot", false, testsupport::TinyWave(10)}, {"Water", true, testsupport::TinyWave(3)}};
}

// Returns a marker text when nothing was thrown, so a missing error shows up as a plain mismatch
// in EXPECT_EQ. Exceptions of other types are not caught here and fail the calling test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EError& e) {
        return e.what();
    }
    return "(no error)";
}

const std::string File = "Data/Res/Images1.dxg";

// Overwrites four bytes in place, lowest byte first: the value 2 at offset 4 becomes 02 00 00 00.
// The vector is not grown, so at + 4 must not exceed its size.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

TEST(PngCodec, RoundTripKeepsEveryPixel) {
    // The widths 1, 17 and 64 give rows of 3, 51 and 192 bytes, so the smallest picture and odd
    // row lengths are both covered.
    for (auto size : {std::pair<int, int>{1, 1}, {17, 9}, {64, 3}}) {
        TRgbImage in = Gradient(size.first, size.second);
        std::vector<uint8_t> png = EncodePng(in);
        TRgbImage out = DecodePng(png);
        EXPECT_EQ(out.Width, in.Width);
        EXPECT_EQ(out.Height, in.Height);
        EXPECT_EQ(out.Pixels, in.Pixels);
        EXPECT_EQ(EncodePng(in), png) << "encoder must be deterministic";
    }
}

TEST(PngCodec, RgbaDecodesWithAlphaDropped) {
    // The first pixel has alpha 0 and still has to come back as 10, 20, 30: alpha is thrown away,
    // not blended or multiplied into the colours.
    std::vector<uint8_t> rgba = {10, 20, 30, 0, 40, 50, 60, 255};
    TRgbImage out = DecodePng(EncodePngRgba(2, 1, rgba));
    EXPECT_EQ(out.Width, 2);
    EXPECT_EQ(out.Pixels, (std::vector<uint8_t>{10, 20, 30, 40, 50, 60}));
}

TEST(PngCodec, BadDataThrows) {
    std::vector<uint8_t> png = EncodePng(Gradient(8, 8));
    EXPECT_THROW(DecodePng({1, 2, 3}), EError);
    // Half of a valid file keeps its correct start, so the decoder has to notice the missing end
    // and not just a wrong signature.
    std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_THROW(DecodePng(cut), EError);
    std::vector<uint8_t> broken = png;
    broken[40] ^= 0xFF; // inside the compressed data: the CRC no longer matches
    EXPECT_THROW(DecodePng(broken), EError);
}

TEST(PictureList, RoundTrip) {
    std::vector<TPictureRecord> in = SamplePictures();
    std::vector<TPictureRecord> out = ParsePictureList(SerializePictureList(in), File);
    ASSERT_EQ(out.size(), 2u);
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i].Name, in[i].Name);
        EXPECT_EQ(out[i].PatternWidth, in[i].PatternWidth);
        EXPECT_EQ(out[i].PatternHeight, in[i].PatternHeight);
        EXPECT_EQ(out[i].PatternCount, in[i].PatternCount);
        EXPECT_EQ(out[i].ColourKey, in[i].ColourKey);
        EXPECT_EQ(out[i].Png, in[i].Png);
    }
}

TEST(SoundList, RoundTrip) {
    std::vector<TSoundRecord> in = SampleSounds();
    std::vector<TSoundRecord> out = ParseSoundList(SerializeSoundList(in), "Data/Res/Sounds.dxw");
    ASSERT_EQ(out.size(), 2u);
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i].Name, in[i].Name);
        EXPECT_EQ(out[i].Looped, in[i].Looped);
        EXPECT_EQ(out[i].Wave, in[i].Wave);
    }
}

// Every proper prefix of both lists has to be refused, from the empty file up to one byte short.
// Only the start of the message is compared, because the wording may differ between a cut in the
// header and one in a record.
TEST(DataFiles, TruncatedAtEveryOffsetNamesTheFile) {
    std::vector<uint8_t> pictures = SerializePictureList(SamplePictures());
    std::vector<uint8_t> sounds = SerializeSoundList(SampleSounds());
    for (size_t cut = 0; cut < pictures.size(); ++cut) {
        std::vector<uint8_t> part(pictures.begin(), pictures.begin() + static_cast<long>(cut));
        std::string message = ErrorOf([&] { ParsePictureList(part, File); });
        // With a start position of 0, rfind can match only at index 0, so this is a test for
        // "starts with".
        EXPECT_EQ(message.rfind(File + ": ", 0), 0u) << "cut at " << cut << ": " << message;
    }
    for (size_t cut = 0; cut < sounds.size(); ++cut) {
        std::vector<uint8_t> part(sounds.begin(), sounds.begin() + static_cast<long>(cut));
        std::string message = ErrorOf([&] { ParseSoundList(part, "Sounds.dxw"); });
        EXPECT_EQ(message.rfind("Sounds.dxw: ", 0), 0u) << "cut at " << cut << ": " << message;
    }
    // Past the header every cut falls inside a record.
    std::vector<uint8_t> part(pictures.begin(), pictures.begin() + 20);
    // The 20 bytes are the 12 of the header, 2 of the name length and the first 6 letters of
    // "Font_small".
    EXPECT_EQ(ErrorOf([&] { ParsePictureList(part, File); }), File + ": file is truncated");
}

TEST(DataFiles, HeaderAndTailErrors) {
    std::vector<uint8_t> good = SerializePictureList(SamplePictures());
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    std::vector<uint8_t> badVersion = good;
    // The version is the second header field, at offset 4, and the record count the third, at
    // offset 8.
    PutU32(badVersion, 4, 2);
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<uint8_t> extraCount = good;
    // The count promises three records while two are present, so the parser runs out of bytes on
    // the third and reports truncation, not a wrong count.
    PutU32(extraCount, 8, 3);
    std::vector<uint8_t> soundList = SerializeSoundList(SampleSounds());

    struct TCase {
        std::vector<uint8_t> Bytes;
        std::string Message;
    };
    const TCase cases[] = {
        {badMagic, File + ": not a picture list"},
        {badVersion, File + ": unsupported version 2"},
        {trailing, File + ": unexpected bytes after the last picture"},
        {extraCount, File + ": file is truncated"},
        {soundList, File + ": not a picture list"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ErrorOf([&] { ParsePictureList(c.Bytes, File); }), c.Message);

    // A sound list has the same tail rule but its own wording, and each parser refuses the other's
    // magic.
    std::vector<uint8_t> soundTrailing = soundList;
    soundTrailing.push_back(7);
    EXPECT_EQ(ErrorOf([&] { ParseSoundList(soundTrailing, "S"); }),
              "S: unexpected bytes after the last sound");
    EXPECT_EQ(ErrorOf([&] { ParseSoundList(good, "S"); }), "S: not a sound list");
}

TEST(DataFiles, OverLongLengthFields) {
    // Uses the picture with the default fields alone, so that the PNG length sits at a fixed
    // place: 12 + 2 + 5 + 16 = 35.
    std::vector<TPictureRecord> one = {SamplePictures()[1]};
    std::vector<uint8_t> bytes = SerializePictureList(one);
    // Name length at 12, then name "Cloud", four u32 fields, then the PNG length.
    const size_t pngLengthAt = 12 + 2 + 5 + 16;
    // One byte too many catches an off-by-one in the bounds check; the largest 32 bit value
    // catches a check that adds the length to the position and wraps round.
    for (uint32_t length : {static_cast<uint32_t>(one[0].Png.size() + 1), 0xFFFFFFFFu}) {
        std::vector<uint8_t> b = bytes;
        PutU32(b, pngLengthAt, length);
        EXPECT_EQ(ErrorOf([&] { ParsePictureList(b, File); }), File + ": file is truncated");
    }
    std::vector<uint8_t> b = bytes;
    // Both bytes of the 16 bit name length are set, giving 65535 letters in a far shorter file.
    b[12] = 0xFF;
    b[13] = 0xFF;
    EXPECT_EQ(ErrorOf([&] { ParsePictureList(b, File); }), File + ": file is truncated");

    std::vector<uint8_t> sounds = SerializeSoundList({SampleSounds()[0]});
    // Header, name length, "Shot" and the looped flag come first, which puts the wave length at
    // 19.
    const size_t waveLengthAt = 12 + 2 + 4 + 1;
    PutU32(sounds, waveLengthAt, 0x7FFFFFFFu);
    EXPECT_EQ(ErrorOf([&] { ParseSoundList(sounds, "S"); }), "S: file is truncated");
}

// Each change is made to the record before serialising, so the bytes are well formed as a list and
// only the parser's checks on the contents can object. An empty message marks a change that has to
// be accepted.
TEST(DataFiles, RecordContentsAreChecked) {
    struct TCase {
        std::function<void(TPictureRecord&)> Change;
        std::string Message;
    };
    const TCase cases[] = {
        {[](TPictureRecord& p) { p.Png[1] = 'X'; }, File + ": bad PNG in picture 'Font_small'"},
        {[](TPictureRecord& p) { p.Png.resize(10); }, File + ": bad PNG in picture 'Font_small'"},
        {[](TPictureRecord& p) { p.PatternCount = 4; },
         File + ": picture 'Font_small' has 4 patterns but room for 3"},
        {[](TPictureRecord& p) { p.PatternCount = 0; },
         File + ": picture 'Font_small' has 0 patterns but room for 3"},
        {[](TPictureRecord& p) {
             // A height of 2 fits twice into the 5 rows of the picture, the odd row being left
             // over, so 3 columns by 2 rows give room for 6. Six patterns pass here and seven fail
             // in the next case.
             p.PatternHeight = 2;
             p.PatternCount = 6;
         },
         ""},
        {[](TPictureRecord& p) {
             p.PatternHeight = 2;
             p.PatternCount = 7;
         },
         File + ": picture 'Font_small' has 7 patterns but room for 6"},
        {[](TPictureRecord& p) { p.PatternWidth = 13; },
         File + ": picture 'Font_small' has patterns larger than the picture"},
        {[](TPictureRecord& p) { p.ColourKey = 0x01000000; },
         File + ": bad colour key in picture 'Font_small'"},
        {[](TPictureRecord& p) { p.Name.clear(); }, File + ": picture without a name"},
    };
    for (const TCase& c : cases) {
        std::vector<TPictureRecord> pictures = SamplePictures();
        c.Change(pictures[0]);
        std::vector<uint8_t> bytes = SerializePictureList(pictures);
        if (c.Message.empty()) {
            EXPECT_NO_THROW(ParsePictureList(bytes, File));
        } else {
            EXPECT_EQ(ErrorOf([&] { ParsePictureList(bytes, File); }), c.Message);
        }
    }
    std::vector<TSoundRecord> sounds = SampleSounds();
    // Byte 8 is the first letter of the "WAVE" mark. Spoiling the second sound shows that the
    // message names the record at fault and not simply the first.
    sounds[1].Wave[8] = 'X';
    EXPECT_EQ(ErrorOf([&] { ParseSoundList(SerializeSoundList(sounds), "S"); }),
              "S: bad RIFF WAVE in sound 'Water'");
    std::vector<uint8_t> flag = SerializeSoundList({SampleSounds()[0]});
    // Offset 18 holds the looped flag, after the header, the name length and "Shot". The value 2
    // is refused instead of being read as true.
    flag[12 + 2 + 4] = 2;
    EXPECT_EQ(ErrorOf([&] { ParseSoundList(flag, "S"); }), "S: bad looped flag in sound 'Shot'");
}

TEST(DataFiles, FilesOnDisk) {
    const testsupport::TScratchFolder scratch;
    const std::string dir = scratch.Path();
    std::string missing = dir + "/Missing.dxg";
    EXPECT_EQ(ErrorOf([&] { ReadPictureList(missing); }), missing + ": cannot be opened");
    EXPECT_EQ(ErrorOf([&] { ReadSoundList(missing); }), missing + ": cannot be opened");

    std::string pictures = dir + "/Images1.dxg";
    WritePictureList(pictures, SamplePictures());
    EXPECT_EQ(ReadPictureList(pictures).size(), 2u);
    std::string sounds = dir + "/Sounds.dxw";
    WriteSoundList(sounds, SampleSounds());
    EXPECT_EQ(ReadSoundList(sounds)[1].Name, "Water");
    // The file holds exactly the serialised bytes, so what the in-memory tests establish about the
    // format carries over to files on disk.
    EXPECT_EQ(ReadWholeFile(sounds), SerializeSoundList(SampleSounds()));
}

// Starts from a good wave with the usual 44 byte header: RIFF size at 4, format chunk size at 16,
// data size at 40. Each bad copy breaks one rule.
TEST(RiffWave, Recognition) {
    std::vector<uint8_t> good = testsupport::TinyWave(4);
    std::vector<uint8_t> noData = good;
    noData.resize(36);
    // The RIFF size leaves out its own 8 byte start, so a 36 byte file says 28. It is corrected
    // here so that the absent data chunk is the only fault.
    PutU32(noData, 4, 28);
    std::vector<uint8_t> riffTooLong = good;
    // The whole file size is 8 more than the bytes that follow the size field.
    PutU32(riffTooLong, 4, static_cast<uint32_t>(good.size()));
    std::vector<uint8_t> dataTooLong = good;
    PutU32(dataTooLong, 40, 100);
    std::vector<uint8_t> shortFormat = good;
    // A format chunk needs at least 16 bytes; 14 is too short.
    PutU32(shortFormat, 16, 14);
    std::vector<uint8_t> notWave = good;
    notWave[11] = 'X';
    std::vector<uint8_t> oddChunk =
        testsupport::TinyWave(0); // an odd "LIST" chunk with its pad byte before the data
    // Keeps the RIFF start and the format chunk, then appends 20 bytes. The LIST chunk says 3 but
    // takes up 4 with its pad; a reader that forgot the pad would look for the next chunk one byte
    // early and miss "data".
    oddChunk.resize(36);
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3,   0,   0, 0, 1, 2,
                            3,   0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
    oddChunk.insert(oddChunk.end(), std::begin(list), std::end(list));
    PutU32(oddChunk, 4, static_cast<uint32_t>(oddChunk.size() - 8));

    EXPECT_TRUE(IsRiffWave(good));
    EXPECT_TRUE(IsRiffWave(oddChunk));
    for (const auto& bad :
         {noData, riffTooLong, dataTooLong, shortFormat, notWave, std::vector<uint8_t>{}}) {
        EXPECT_FALSE(IsRiffWave(bad));
    }
}
