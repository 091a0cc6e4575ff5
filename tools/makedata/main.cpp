// makedata <outdir>: draws, synthesises and composes everything the game loads from
// Data/, and writes the first save files. Files whose bytes did not change are left alone.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "makedata/made_picture.h"
#include "makedata/music.h"
#include "makedata/output_files.h"
#include "makedata/sounds.h"
#include "platform/data_files.h"
#include "platform/png_codec.h"
#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/save_files.h"

namespace {

std::vector<platform::TPictureRecord>
PictureRecords(const std::vector<makedata::TMadePicture>& made) {
    std::vector<platform::TPictureRecord> records;
    for (const makedata::TMadePicture& m : made) {
        platform::TPictureRecord r;
        r.Name = m.Name;
        r.PatternWidth = m.PatternWidth;
        r.PatternHeight = m.PatternHeight;
        r.PatternCount = m.PatternCount;
        r.ColourKey = m.ColourKey;
        r.Png = platform::EncodePng(m.Image);
        records.push_back(std::move(r));
    }
    return records;
}

void Report(bool written, const std::string& path) {
    std::printf("makedata: %s %s\n", written ? "wrote" : "unchanged", path.c_str());
}

// The packed list is parsed back before it is written, so a picture the game would
// refuse fails the build instead.
void WritePictures(const std::string& path, const std::vector<makedata::TMadePicture>& made) {
    const std::vector<uint8_t> bytes = platform::SerializePictureList(PictureRecords(made));
    platform::ParsePictureList(bytes, path);
    Report(makedata::WriteIfChanged(path, bytes), path);
}

// A player's table and options are never replaced; only a missing file gets its first
// version, written by the game's own save code so the check line is the game's.
void WriteFirstSaveFiles(const std::string& folder) {
    records::SaveFolder = folder;
    records::ResetHighScores();
    records::GameOptions = records::TGameOptions{};
    records::GameOptions.FullScreen = false;
    records::GameOptions.MusicOn = true;
    records::GameOptions.SoundOn = true;
    records::GameOptions.AddText = "";
    namespace fs = std::filesystem;
    if (!fs::exists(folder + "/hs")) {
        records::SaveHighScores();
        Report(true, folder + "/hs");
    }
    if (!fs::exists(folder + "/options")) {
        records::SaveOptions();
        Report(true, folder + "/options");
    }
}

void MakeData(const std::string& outDir) {
    namespace fs = std::filesystem;
    const std::string data = outDir + "/Data";
    fs::create_directories(data + "/Res");
    fs::create_directories(data + "/Music");
    fs::create_directories(data + "/Save");

    const std::vector<makedata::TMadePicture> images1 = makedata::MakeImages1();
    const std::vector<makedata::TMadePicture> images2 = makedata::MakeImages2();
    WritePictures(data + "/Res/Images1.dxg", images1);
    WritePictures(data + "/Res/Images2.dxg", images2);

    const std::string sounds = data + "/Res/Sounds.dxw";
    const std::vector<uint8_t> soundBytes = platform::SerializeSoundList(makedata::MakeSounds());
    platform::ParseSoundList(soundBytes, sounds);
    Report(makedata::WriteIfChanged(sounds, soundBytes), sounds);

    const std::string menu = data + "/Music/Menu.xm";
    Report(makedata::WriteIfChanged(menu, makedata::MakeMenuTune()), menu);
    const std::string game = data + "/Music/Game.xm";
    Report(makedata::WriteIfChanged(game, makedata::MakeGameTune()), game);

    std::vector<makedata::TMadePicture> all = images1;
    all.insert(all.end(), images2.begin(), images2.end());
    const std::string sheet = outDir + "/contact-sheet.png";
    makedata::WriteContactSheet(sheet + ".new", all);
    Report(makedata::ReplaceIfChanged(sheet + ".new", sheet), sheet);

    WriteFirstSaveFiles(data + "/Save");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedata <outdir>\n");
        return 2;
    }
    try {
        MakeData(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makedata: %s\n", e.what());
        return 1;
    }
    return 0;
}
