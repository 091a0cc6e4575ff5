// The two picture lists, in the order the art groups draw them.
#include "made_picture.h"
#include "picture_kit.h"

namespace makedata {

std::vector<TMadePicture> MakeImages1()
{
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
    return pictures;
}

std::vector<TMadePicture> MakeImages2()
{
    std::vector<TMadePicture> pictures;
    AddBackgroundPictures(pictures);
    return pictures;
}

} // namespace makedata
