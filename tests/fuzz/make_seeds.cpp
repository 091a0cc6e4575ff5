// Splits the built Data/ into small seed inputs, one record each, for the fuzz targets:
//   make_seeds DATA_DIR OUT_DIR
// writes OUT_DIR/<target>/<n> for picture_list, png, sound_list, wave, high_scores, options.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/errors.h"

namespace {

namespace fs = std::filesystem;

// Shared by all the folders, so the numbers inside one folder have gaps: the first picture becomes
// picture_list/0 and png/1, the second picture_list/2 and png/3.
int Written = 0;

// Creating a folder that already exists is not an error, so it can be repeated for each seed.
void Put(const fs::path& folder, const std::vector<uint8_t>& bytes) {
    fs::create_directories(folder);
    platform::WriteWholeFile((folder / std::to_string(Written++)).string(), bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path data = argv[1], out = argv[2];
    try {
        for (const char* list : {"Res/Images1.dxg", "Res/Images2.dxg"}) {
            for (const platform::TPictureRecord& picture :
                 platform::ReadPictureList((data / list).string())) {
                // A list of one record is still a complete list file, which keeps the seed small
                // yet parseable.
                Put(out / "picture_list", platform::SerializePictureList({picture}));
                Put(out / "png", picture.Png);
            }
        }
        for (const platform::TSoundRecord& sound :
             platform::ReadSoundList((data / "Res/Sounds.dxw").string())) {
            Put(out / "sound_list", platform::SerializeSoundList({sound}));
            Put(out / "wave", sound.Wave);
        }
        // The save files are used whole, one seed each.
        Put(out / "high_scores", platform::ReadWholeFile((data / "Save/hs").string()));
        Put(out / "options", platform::ReadWholeFile((data / "Save/options").string()));
    } catch (const platform::EError& e) {
        // Seeds written before the failure stay in place; exit code 1 tells this apart from wrong
        // usage, which returns 2.
        std::fprintf(stderr, "make_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
