// Reading and writing the picture and sound lists, every length and offset checked.
#include "platform/data_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/errors.h"
#include "platform/png_codec.h"
#include "platform/regular_file.h"

namespace platform {
namespace {

// Turns picture and sound lists into records and back, in memory or through files. Reading goes
// from ReadWholeFile to ParseList, which checks the header with a TReader, has a lambda read and
// check each record, and then insists that no bytes are left. Writing runs the other way:
// SerializeList fills a TWriter and WriteWholeFile stores the result. The parse and serialize
// lambdas of a list must name the same fields in the same order, since the format carries no field
// tags. Refusals are thrown as EError, so a caller gets a whole list or none of it.
const char PictureListMagic[4] = {'P', 'W', 'P', 'L'};
const char SoundListMagic[4] = {'P', 'W', 'S', 'L'};
const uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Far beyond the real lists (well under a megabyte each), small enough to hold in memory.
constexpr size_t DataFileLimit = 64u << 20;

// Walks a data file front to back; every read checks that the bytes are there, so a
// short file or a length field pointing past the end fails with the file's name.
class TReader {
public:
    TReader(const std::vector<uint8_t>& bytes, const std::string& fileName)
        : bytes_(bytes), fileName_(fileName) {}

    // Const, so that CheckPicture can refuse a record through its const reader.
    [[noreturn]] void Fail(const std::string& what) const { throw EError(fileName_ + ": " + what); }

    void Need(size_t count) const {
        // Compares with what is left instead of computing pos_ + count, which could wrap for a
        // huge count. pos_ never passes the size, so the subtraction cannot go below zero.
        if (count > bytes_.size() - pos_) Fail("file is truncated");
    }
    uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    uint16_t U16() {
        Need(2);
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t U32() {
        Need(4);
        // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        uint32_t v = static_cast<uint32_t>(bytes_[pos_]) |
                     (static_cast<uint32_t>(bytes_[pos_ + 1]) << 8) |
                     (static_cast<uint32_t>(bytes_[pos_ + 2]) << 16) |
                     (static_cast<uint32_t>(bytes_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    std::vector<uint8_t> Bytes(size_t count) {
        // Must come before the copy: the iterators below are only valid once the range is known to
        // lie inside the file.
        Need(count);
        std::vector<uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                 bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
        pos_ += count;
        return out;
    }
    std::string Name() {
        uint16_t length = U16();
        std::vector<uint8_t> raw = Bytes(length);
        return std::string(raw.begin(), raw.end());
    }
    // Magic and version, the same for both lists.
    uint32_t Header(const char magic[4], const char* kind) {
        // The size test comes first because memcmp would otherwise read past the end of a file
        // shorter than four bytes.
        if (bytes_.size() < 4 || std::memcmp(bytes_.data(), magic, 4) != 0)
            Fail(std::string("not a ") + kind);
        pos_ = 4;
        uint32_t version = U32();
        if (version != DataFileVersion) Fail("unsupported version " + std::to_string(version));
        // What follows the version is the record count, which ParseList uses as its loop bound.
        return U32();
    }
    // Catches a count that is too low: records beyond it would otherwise be dropped silently.
    void ExpectEnd(const char* kind) const {
        if (pos_ != bytes_.size()) Fail(std::string("unexpected bytes after the last ") + kind);
    }

private:
    // Both are references, so the bytes and the file name must outlive the reader.
    const std::vector<uint8_t>& bytes_;
    const std::string& fileName_;
    size_t pos_ = 0;
};

// The counterpart of TReader: appends little-endian values to a growing buffer and refuses lengths
// that their length field cannot hold.
class TWriter {
public:
    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) {
        out_.push_back(static_cast<uint8_t>(v));
        out_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Raw(const void* data, size_t count) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + count);
    }
    void Name(const std::string& name) {
        // The length field has 16 bits, so 65535 bytes is the longest name; a longer one would be
        // stored with a wrapped length and throw off every field after it.
        if (name.size() > 0xFFFF)
            throw EError("name too long for a data file: " + name.substr(0, 40));
        U16(static_cast<uint16_t>(name.size()));
        Raw(name.data(), name.size());
    }
    void Blob(const std::vector<uint8_t>& bytes) {
        if (bytes.size() > 0xFFFFFFFFu) throw EError("record too large for a data file");
        U32(static_cast<uint32_t>(bytes.size()));
        Raw(bytes.data(), bytes.size());
    }
    std::vector<uint8_t>& Bytes() { return out_; }

private:
    std::vector<uint8_t> out_;
};

// PNG stores its numbers high byte first, unlike the list around it. The caller must make sure
// that four bytes exist from at onwards.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
           (static_cast<uint32_t>(b[at + 2]) << 8) | static_cast<uint32_t>(b[at + 3]);
}

uint32_t LittleEndian32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The picture's size from the PNG's header chunk, without decoding the pixels:
// the pixels are decoded when the picture collection loads them.
bool PngSize(const std::vector<uint8_t>& png, uint32_t& width, uint32_t& height) {
    // 29 bytes are the 8-byte signature, 8 bytes of chunk length and type, and the 13-byte IHDR
    // body. This one test covers every fixed offset read below, up to the height at 20 to 23.
    if (png.size() < 8 + 8 + 13 || std::memcmp(png.data(), PngSignature, 8) != 0) return false;
    if (BigEndian32(png, 8) != 13 || std::memcmp(png.data() + 12, "IHDR", 4) != 0) return false;
    width = BigEndian32(png, 16);
    height = BigEndian32(png, 20);
    // A zero side is refused here, which keeps CheckPicture from dividing by zero when a pattern
    // size of 0 stands for the whole side.
    return width > 0 && height > 0;
}

void CheckPicture(const TReader& reader, const TPictureRecord& p) {
    if (p.Name.empty()) reader.Fail("picture without a name");
    uint32_t width = 0, height = 0;
    if (!PngSize(p.Png, width, height)) reader.Fail("bad PNG in picture " + QuoteName(p.Name));
    if (width > MaxPictureSide || height > MaxPictureSide) {
        reader.Fail("picture " + QuoteName(p.Name) + " is " + std::to_string(width) + " x " +
                    std::to_string(height) + ", larger than any picture the game can draw");
    }
    uint32_t patternWidth = p.PatternWidth == 0 ? width : p.PatternWidth;
    uint32_t patternHeight = p.PatternHeight == 0 ? height : p.PatternHeight;
    if (patternWidth > width || patternHeight > height) {
        reader.Fail("picture " + QuoteName(p.Name) + " has patterns larger than the picture");
    }
    // Only whole patterns count. A 100 x 64 picture with 32 x 32 patterns has room for 3 * 2 = 6,
    // so a count of 7 is refused. The product is taken in 64 bits so that it cannot wrap.
    uint64_t room = static_cast<uint64_t>(width / patternWidth) * (height / patternHeight);
    if (p.PatternCount == 0 || p.PatternCount > room) {
        reader.Fail("picture " + QuoteName(p.Name) + " has " + std::to_string(p.PatternCount) +
                    " patterns but room for " + std::to_string(room));
    }
}

} // namespace

std::string QuoteName(const std::string& name) {
    constexpr size_t Shown = 40;
    std::string out = "'";
    for (size_t i = 0; i < name.size() && i < Shown; ++i) {
        // isprint is undefined for negative values, which a plain char above 0x7F can be, hence
        // the unsigned char.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        out += std::isprint(c) ? static_cast<char>(c) : '?';
    }
    if (name.size() > Shown) out += "...";
    return out + "'";
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    const TFileRead result = ReadRegularFile(path, DataFileLimit, bytes);
    if (result != TFileRead::Ok) throw EError(path + ": " + FileReadProblem(result));
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw EError(path + ": cannot be written");
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out before the last test; otherwise a failed write, on a full disk for
    // example, might only show up in the destructor, which reports nothing.
    out.flush();
    if (!out) throw EError(path + ": cannot be written");
}

namespace {

// A list's frame, the same for both: the header, the records one by one, then the end.
template <class TRecord, class TReadOne>
std::vector<TRecord> ParseList(const std::vector<uint8_t>& bytes, const std::string& fileName,
                               const char magic[4], const char* kind, const char* item,
                               TReadOne readOne) {
    TReader reader(bytes, fileName);
    const uint32_t count = reader.Header(magic, kind);
    std::vector<TRecord> records;
    // The count comes from the file, so nothing is reserved from it. The vector grows only with
    // records really read, and a count that is too high ends in the reader's truncation error.
    for (uint32_t i = 0; i < count; ++i) records.push_back(readOne(reader));
    reader.ExpectEnd(item);
    return records;
}

// The mirror of ParseList's frame: magic, version, count, then whatever writeOne appends for each
// record.
template <class TRecord, class TWriteOne>
std::vector<uint8_t> SerializeList(const char magic[4], const std::vector<TRecord>& records,
                                   TWriteOne writeOne) {
    TWriter w;
    w.Raw(magic, 4);
    w.U32(DataFileVersion);
    w.U32(static_cast<uint32_t>(records.size()));
    for (const TRecord& r : records) writeOne(w, r);
    // Bytes returns a reference to the writer's member, so without the move the whole buffer would
    // be copied. The writer is not used afterwards.
    return std::move(w.Bytes());
}

} // namespace

std::vector<TPictureRecord> ParsePictureList(const std::vector<uint8_t>& bytes,
                                             const std::string& fileName) {
    return ParseList<TPictureRecord>(
        bytes, fileName, PictureListMagic, "picture list", "picture", [](TReader& reader) {
            TPictureRecord p;
            p.Name = reader.Name();
            p.PatternWidth = reader.U32();
            p.PatternHeight = reader.U32();
            p.PatternCount = reader.U32();
            p.ColourKey = reader.U32();
            // The top byte must be zero: 0x00FF00FF passes, 0x01000000 does not.
            if (p.ColourKey > 0xFFFFFFu)
                reader.Fail("bad colour key in picture " + QuoteName(p.Name));
            p.Png = reader.Bytes(reader.U32());
            CheckPicture(reader, p);
            return p;
        });
}

// Picture contents are not checked on the way out; CheckPicture runs only when the list is parsed.
std::vector<uint8_t> SerializePictureList(const std::vector<TPictureRecord>& pictures) {
    return SerializeList(PictureListMagic, pictures, [](TWriter& w, const TPictureRecord& p) {
        w.Name(p.Name);
        w.U32(p.PatternWidth);
        w.U32(p.PatternHeight);
        w.U32(p.PatternCount);
        w.U32(p.ColourKey);
        w.Blob(p.Png);
    });
}

std::vector<TPictureRecord> ReadPictureList(const std::string& path) {
    return ParsePictureList(ReadWholeFile(path), path);
}

// The list is serialized before WriteWholeFile opens and truncates the file, so a name that is too
// long throws while the old file is still intact.
void WritePictureList(const std::string& path, const std::vector<TPictureRecord>& pictures) {
    WriteWholeFile(path, SerializePictureList(pictures));
}

std::vector<TSoundRecord> ParseSoundList(const std::vector<uint8_t>& bytes,
                                         const std::string& fileName) {
    return ParseList<TSoundRecord>(
        bytes, fileName, SoundListMagic, "sound list", "sound", [](TReader& reader) {
            TSoundRecord s;
            s.Name = reader.Name();
            if (s.Name.empty()) reader.Fail("sound without a name");
            const uint8_t looped = reader.U8();
            // Accepting only 0 and 1 also helps to notice a record whose fields have slipped out
            // of step.
            if (looped > 1) reader.Fail("bad looped flag in sound " + QuoteName(s.Name));
            s.Looped = looped == 1;
            s.Wave = reader.Bytes(reader.U32());
            if (!IsRiffWave(s.Wave)) reader.Fail("bad RIFF WAVE in sound " + QuoteName(s.Name));
            return s;
        });
}

std::vector<uint8_t> SerializeSoundList(const std::vector<TSoundRecord>& sounds) {
    return SerializeList(SoundListMagic, sounds, [](TWriter& w, const TSoundRecord& s) {
        w.Name(s.Name);
        w.U8(s.Looped ? 1 : 0);
        w.Blob(s.Wave);
    });
}

std::vector<TSoundRecord> ReadSoundList(const std::string& path) {
    return ParseSoundList(ReadWholeFile(path), path);
}

void WriteSoundList(const std::string& path, const std::vector<TSoundRecord>& sounds) {
    WriteWholeFile(path, SerializeSoundList(sounds));
}

bool IsRiffWave(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    // The RIFF size leaves out its own 8-byte header: a size of 36 means the form ends at byte 44.
    // Bytes after that end are allowed and ignored.
    uint64_t riffEnd = 8 + static_cast<uint64_t>(LittleEndian32(bytes, 4));
    if (riffEnd > bytes.size()) return false;
    bool haveFormat = false, haveData = false;
    uint64_t at = 12;
    // Runs while a whole 8-byte chunk header fits. Since riffEnd lies within the buffer, the id
    // and size reads do too; a shorter remainder is skipped.
    while (at + 8 <= riffEnd) {
        uint32_t size = LittleEndian32(bytes, static_cast<size_t>(at) + 4);
        // In 64 bits, a size near 4 GB cannot wrap round and pass the bounds test.
        uint64_t bodyEnd = at + 8 + size;
        if (bodyEnd > riffEnd) return false;
        const uint8_t* id = bytes.data() + at;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // 16 bytes is the length of the basic PCM format fields.
            if (size < 16) return false;
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            haveData = true;
        }
        // A chunk at 36 with size 5 ends at 49, so the next starts at 50. Chunks with other ids
        // are stepped over in the same way. If the pad byte after the last chunk is absent, at
        // passes riffEnd by one and the loop simply ends.
        at = bodyEnd + (size & 1u); // chunks are padded to an even length
    }
    return haveFormat && haveData;
}

} // namespace platform
