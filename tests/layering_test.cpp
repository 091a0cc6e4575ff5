// The game core never names SDL nor a back end: shell, world, records and src/platform
// outside its back ends talk to the machine only through the platform's own interfaces,
// so the tests run the core exactly as the game does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An include of an SDL header or of a back end, or a name from SDL's libraries.
const std::regex IncludeRule(R"(#\s*include\s*[<"][^>"]*(sdl|headless))", std::regex::icase);
const std::regex NameRule(R"((^|[^A-Za-z0-9_])(SDL|Mix|TTF|IMG)_[A-Za-z])");

bool NamesABackEnd(const std::string& line) {
    return std::regex_search(line, IncludeRule) || std::regex_search(line, NameRule);
}

std::vector<std::string> Offences(const fs::path& root) {
    std::vector<std::string> out;
    for (const char* part : {"src/shell", "src/world", "src/records", "src/platform"}) {
        if (!fs::exists(root / part)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / part)) {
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
    EXPECT_TRUE(offences.empty()) << [&] {
        std::string all;
        for (const std::string& o : offences) all += "\n  " + o;
        return all;
    }();
}

} // namespace
