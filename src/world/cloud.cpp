// Clouds: drifting across the field, gone once past either side.
#include "world/cloud.h"

#include "services/input_flags.h"
#include "services/main_form.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/pools.h"

namespace world {

namespace {
constexpr int CloudZ = 3;
} // namespace

TCloud::TCloud(const std::string& name, int32_t slot, double x, double y, double speed)
    : TImageSprite(&shell::MForm->MDXSpriteEngine) {
    ShowPictureAt(*this, name, x, y, CloudZ);
    Slot = slot;
    Speed = speed;
}

void TCloud::Advance(int moveCount) {
    TImageSprite::Advance(moveCount);
    X += Speed / shell::SpeedDivisor;
    // Gone once wholly past either side of the field.
    if (X > PlayArea.Right || X < PlayArea.Left - Width) RemoveCloud(Slot);
}

} // namespace world
