// The game core never names SDL nor a back end, its folders include one another one way only,
// and every file of src/ opens with a line saying what it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of src/ from the bottom up: a file may include its own folder's headers and those
// of the folders below it, never one above. The back ends are part of the platform's folder;
// NamesABackEnd below keeps the rest of the core from naming them.
const char* const FolderOrder[] = {"platform", "records", "services", "world", "shell"};
constexpr int NoFolder = -1;

// An include of an SDL header or of a back end, or a name from SDL's libraries.
const std::regex IncludeRule(R"(#\s*include\s*[<"][^>"]*(sdl|headless))", std::regex::icase);
const std::regex NameRule(R"((^|[^A-Za-z0-9_])(SDL|Mix|TTF|IMG)_[A-Za-z])");

bool NamesABackEnd(const std::string& line) {
    return std::regex_search(line, IncludeRule) || std::regex_search(line, NameRule);
}

std::vector<std::string> Offences(const fs::path& root) {
    std::vector<std::string> out;
    for (const char* folder : FolderOrder) {
        const fs::path part = root / "src" / folder;
        if (!fs::exists(part)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(part)) {
            const std::string relative = fs::relative(e.path(), root).string();
            if (!e.is_regular_file() || relative.rfind("src/platform/sdl/", 0) == 0 ||
                relative.rfind("src/platform/headless/", 0) == 0)
                continue;
            std::ifstream in(e.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                if (NamesABackEnd(line))
                    out.push_back(relative + ":" + std::to_string(n) + ": " + line);
        }
    }
    return out;
}

int FolderRank(const std::string& folder) {
    for (int i = 0; i < static_cast<int>(std::size(FolderOrder)); ++i)
        if (folder == FolderOrder[i]) return i;
    return NoFolder;
}

// The folder of a source file ("src/world/game.cpp": "world"); empty outside a folder of src/.
std::string FolderOf(const std::string& relative) {
    const std::string src = "src/";
    if (relative.rfind(src, 0) != 0) return "";
    const size_t slash = relative.find('/', src.size());
    return slash == std::string::npos ? "" : relative.substr(src.size(), slash - src.size());
}

const std::regex QuotedInclude(R"re(^\s*#\s*include\s*"([^"]*)")re");
const std::regex FolderPath(R"(^([A-Za-z0-9_]+)/)");

// Whether a line of a file of folder `folder` includes a header of a folder above it. A quoted
// include names its folder from src/; one that does not, or that climbs with "..", could reach
// anywhere, so it counts as upward too.
bool IncludesUpward(const std::string& folder, const std::string& line) {
    std::smatch m;
    if (!std::regex_search(line, m, QuotedInclude)) return false;
    const std::string path = m[1].str();
    std::smatch f;
    if (path.find("..") != std::string::npos || !std::regex_search(path, f, FolderPath))
        return true;
    const int from = FolderRank(folder), to = FolderRank(f[1].str());
    return from == NoFolder || to == NoFolder || to > from;
}

std::vector<fs::path> SourceFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            out.push_back(e.path());
    return out;
}

std::vector<std::string> UpwardIncludes(const fs::path& root) {
    std::vector<std::string> out;
    for (const fs::path& file : SourceFiles(root / "src")) {
        const std::string relative = fs::relative(file, root).string();
        const std::string folder = FolderOf(relative);
        if (folder.empty()) continue; // main.cpp stands above every folder
        std::ifstream in(file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (IncludesUpward(folder, line))
                out.push_back(relative + ":" + std::to_string(n) + ": " + line);
    }
    return out;
}

const std::regex OpeningComment(R"(^// \S)");

bool OpensWithWhatItHolds(const std::string& firstLine) {
    return std::regex_search(firstLine, OpeningComment);
}

std::vector<std::string> FilesWithoutOpeningComment(const fs::path& root) {
    std::vector<std::string> out;
    for (const fs::path& file : SourceFiles(root / "src")) {
        std::ifstream in(file);
        std::string first;
        std::getline(in, first);
        if (!OpensWithWhatItHolds(first)) out.push_back(fs::relative(file, root).string());
    }
    return out;
}

std::string Listed(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += "\n  " + l;
    return all;
}

TEST(Layering, TheRulesCatchWhatTheyAreFor) {
    for (const char* line :
         {"#include <SDL2/SDL.h>", "#include <SDL.h>", "  #  include \"SDL_mixer.h\"",
          "#include \"platform/sdl/sdl_backend.h\"", "#include \"platform/headless/headless.h\"",
          "SDL_Delay(1);", "x = Mix_PlayChannel(-1, c, 0);", "if (!TTF_Init()) {"})
        EXPECT_TRUE(NamesABackEnd(line)) << line;
    for (const char* line :
         {"#include \"platform/sprites.h\"", "// The SDL back end gives the real ones",
          "int MySDL_Thing = 0;", "#include <cstdint>"})
        EXPECT_FALSE(NamesABackEnd(line)) << line;
}

TEST(Layering, TheGameCoreNamesNoBackEnd) {
    const fs::path root = PYREWICK_SOURCE_DIR;
    ASSERT_TRUE(fs::exists(root / "src/shell/main_form.cpp")) << root;
    const std::vector<std::string> offences = Offences(root);
    EXPECT_TRUE(offences.empty()) << Listed(offences);
}

TEST(Layering, TheDirectionRuleCatchesWhatItIsFor) {
    struct TCase {
        const char* Folder;
        const char* Line;
        bool Upward;
    };
    const TCase cases[] = {
        {"world", "#include \"shell/high_score_screen.h\"", true},
        {"services", "#include \"world/game_state.h\"", true},
        {"records", "  #  include \"services/main_form.h\"", true},
        {"platform", "#include \"records/save_files.h\"", true},
        {"world", "#include \"elsewhere/thing.h\"", true},
        {"services", "#include \"services/../shell/reset.h\"", true},
        {"world", "#include \"../shell/reset.h\"", true},
        {"world", "#include \"game_state.h\"", true},
        {"shell", "#include \"world/game.h\"", false},
        {"shell", "#include \"shell/screens.h\"", false},
        {"world", "#include \"services/captions.h\"", false},
        {"services", "#include \"records/game_options.h\"", false},
        {"records", "#include \"platform/http_client.h\"", false},
        {"platform", "#include \"platform/sdl/sdl_backend.h\"", false},
        {"world", "#include <string>", false},
        {"world", "// #include is how a header is named", false},
    };
    for (const TCase& c : cases) EXPECT_EQ(IncludesUpward(c.Folder, c.Line), c.Upward) << c.Line;
    EXPECT_EQ(FolderOf("src/platform/sdl/sdl_keys.h"), "platform");
    EXPECT_EQ(FolderOf("src/main.cpp"), "");
}

TEST(Layering, TheOpeningCommentRuleCatchesWhatItIsFor) {
    EXPECT_TRUE(OpensWithWhatItHolds("// The high-score screen."));
    for (const char* line : {"#pragma once", "//The screen.", "// ", "/* The screen. */", "",
                             "#include \"world/game.h\""})
        EXPECT_FALSE(OpensWithWhatItHolds(line)) << line;
}

TEST(Layering, FoldersIncludeOnlyThemselvesAndTheFoldersBelow) {
    const fs::path root = PYREWICK_SOURCE_DIR;
    for (const char* folder : FolderOrder) EXPECT_TRUE(fs::is_directory(root / "src" / folder));
    const std::vector<std::string> upward = UpwardIncludes(root);
    EXPECT_TRUE(upward.empty()) << Listed(upward);
}

TEST(Layering, EverySourceFileOpensWithWhatItHolds) {
    const fs::path root = PYREWICK_SOURCE_DIR;
    const std::vector<std::string> missing = FilesWithoutOpeningComment(root);
    EXPECT_TRUE(missing.empty()) << Listed(missing);
}

} // namespace
