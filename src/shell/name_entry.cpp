// The name entry of a finished game: the keys typed into the player's name.
#include "shell/name_entry.h"

#include "records/high_scores.h"
#include "services/captions.h"
#include "services/font_text.h"
#include "world/game_dialog.h"
#include "world/game_state.h"

namespace shell {

namespace {

constexpr char Enter = 13, Backspace = 8, Space = ' ';

// Only "a" to "z" change; every other character stays as it is.
char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

std::string DeleteLastChar(const std::string& s) {
    return s.empty() ? s : s.substr(0, s.size() - 1);
}

void TypeKey(std::string& text, char key, bool letterFits) {
    const char upper = UpperCase(key);
    if (key == Backspace) {
        text = DeleteLastChar(text);
    } else if (letterFits && upper >= 'A' && upper <= 'Z') {
        text += upper;
    } else if (key == Space) {
        // Spaces go in whatever the width: only letters are held at the margin.
        text += Space;
    }
}

void NameEntryKeyPress(char key) {
    if (world::GameDialog != world::gdNameEntry || !TextCursor || !TextCursor->Active) return;
    std::string& name = world::PlayerName;
    if (key == Enter) {
        world::CloseGameDialog();
        records::HighScores[records::SpareEntry] = {name, world::GameScore};
        records::SortHighScores();
        world::ShowGameDialog(world::gdSendQuery);
        return;
    }
    // The first letter goes in whatever the width.
    TypeKey(name, key, LastCharX < NameRightMargin - TextCursor->Width || name.empty());
}

} // namespace shell
