// UNBUILT: placeholder bodies so the world links.
#include "world/level_item.h"

#include "shell/main_form.h"

namespace world {

TLevelItem::TLevelItem(uint8_t, int32_t, double, double) : TImageSprite(&shell::MForm->MDXSpriteEngine) {}
void TLevelItem::Render() {}
void TLevelItem::Advance(int) {}
void TLevelItem::SetImage(const std::string&) {}
void TLevelItem::StartAppearing() {}
void TLevelItem::Arm() {}
void TLevelItem::LightFuse() {}
void TLevelItem::Explode() {}

} // namespace world
