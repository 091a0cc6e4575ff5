// Drawing the dialogs' texts, and the level intro's caption, the one that changes.
#include "world/dialog_layout.h"

#include "services/font_text.h"

namespace world {

void DrawDialogText(const TDialogText& t) { shell::DrawFontText(t.Text, t.X, t.Y); }

void DrawDialogTexts(uint8_t kind) {
    for (const TDialogText& t : DialogLayouts[kind].Texts)
        if (t.Text) DrawDialogText(t);
}

TLevelIntroCaption LevelIntroCaption(int32_t level) {
    return {"L E V E L   " + std::to_string(level), 326 - 8 * shell::ExtraDigits(level), 284};
}

} // namespace world
