// The two picture lists, in the order the art groups draw them.
#include "made_picture.h"
#include "picture_kit.h"

namespace makedata {

std::vector<TMadePicture> MakeImages1() {
    std::vector<TMadePicture> pictures;
    AddFontPictures(pictures);
    AddMenuPictures(pictures);
    AddHudPictures(pictures);
    AddSceneryPictures(pictures);
    AddFlamePictures(pictures);
    AddPlayerPictures(pictures);
    AddItemPictures(pictures);
    AddMonsterPictures(pictures);
    AddHelpPictures(pictures);
    // The large pictures with smooth gradients; small sprites keep their flat colours.
    for (TMadePicture& p : pictures)
        for (const char* name :
             {"MainMenuBackground", "OptionsTable", "HighScoreTable", "Window", "WindowSmall",
              "WindowMedium", "WindowBig", "Help1", "Help2", "Help3"})
            if (p.Name == name) DitherTo565(p);
    return pictures;
}

std::vector<TMadePicture> MakeImages2() {
    std::vector<TMadePicture> pictures;
    AddBackgroundPictures(pictures);
    for (TMadePicture& p : pictures) DitherTo565(p);
    return pictures;
}

} // namespace makedata
