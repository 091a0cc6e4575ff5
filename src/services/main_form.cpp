// The one instance of the main window and the loading of its picture and sound lists.
#include "services/main_form.h"

namespace shell {

TMForm* MForm = nullptr;

namespace {

const char* const Images1File = "Data/Res/Images1.dxg";
const char* const Images2File = "Data/Res/Images2.dxg";
const char* const SoundsFile = "Data/Res/Sounds.dxw";

} // namespace

void LoadResources() {
    MForm->MDXImageList.LoadFromFile(Images1File);
    MForm->MDXImageList2.LoadFromFile(Images2File);
    MForm->MDXWaveList.LoadFromFile(SoundsFile);
}

} // namespace shell
