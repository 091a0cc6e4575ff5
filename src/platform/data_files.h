// The picture and sound list files: their records, readers and writers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Our own stream formats for the picture lists ("Images1.dxg", "Images2.dxg") and the
// sound list ("Sounds.dxw"). Little-endian, versioned:
//
//   picture list: "PWPL" u32 version=1 u32 count, then per picture:
//     u16 name length, name bytes, u32 pattern width, u32 pattern height,
//     u32 pattern count, u32 colour key 0x00RRGGBB, u32 PNG length, PNG bytes
//   sound list:   "PWSL" u32 version=1 u32 count, then per sound:
//     u16 name length, name bytes, u8 looped (0/1), u32 WAVE length, RIFF WAVE bytes
//
// The readers check every length; a missing, short, over-long or corrupt file, or one that is
// not a regular file, throws EError with a message that names the file.
namespace platform {

struct TPictureRecord {
    std::string Name;
    uint32_t PatternWidth = 0;  // 0 means the whole picture's width
    uint32_t PatternHeight = 0; // 0 means the whole picture's height
    uint32_t PatternCount = 1;
    uint32_t ColourKey = 0; // 0x00RRGGBB; pixels of exactly this colour are transparent
    std::vector<uint8_t> Png;
};

struct TSoundRecord {
    std::string Name;
    bool Looped = false;
    std::vector<uint8_t> Wave;
};

constexpr uint32_t DataFileVersion = 1;

std::vector<uint8_t> ReadWholeFile(const std::string& path); // throws EError naming the file

// A record's name as a refusal quotes it: a corrupt length field can make a "name" of 64 KB
// of any bytes, so only its first few characters are shown, anything unprintable as '?'.
std::string QuoteName(const std::string& name);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

std::vector<TPictureRecord> ParsePictureList(const std::vector<uint8_t>& bytes,
                                             const std::string& fileName);
std::vector<uint8_t> SerializePictureList(const std::vector<TPictureRecord>& pictures);
std::vector<TPictureRecord> ReadPictureList(const std::string& path);
void WritePictureList(const std::string& path, const std::vector<TPictureRecord>& pictures);

std::vector<TSoundRecord> ParseSoundList(const std::vector<uint8_t>& bytes,
                                         const std::string& fileName);
std::vector<uint8_t> SerializeSoundList(const std::vector<TSoundRecord>& sounds);
std::vector<TSoundRecord> ReadSoundList(const std::string& path);
void WriteSoundList(const std::string& path, const std::vector<TSoundRecord>& sounds);

// True when the bytes look like a RIFF WAVE file with fmt and data chunks inside bounds.
bool IsRiffWave(const std::vector<uint8_t>& bytes);

} // namespace platform
