// UNBUILT: placeholder bodies so the world links.
#include "world/player.h"

#include "shell/main_form.h"

namespace world {

TPlayer::TPlayer(const std::string&) : TImageSprite(&shell::MForm->MDXSpriteEngine) {}
void TPlayer::Collide(platform::TSprite*) {}
void TPlayer::Render() {}
void TPlayer::Advance(int) {}
void TPlayer::SetImage(const std::string&) {}
void TPlayer::UpdateImage() {}
void TPlayer::SetHitBox() {}
void TPlayer::AttachSprites() {}
void TPlayer::CheckCollisions() {}
bool TPlayer::NeedsToFall() { return false; }
void TPlayer::Jump() {}
void TPlayer::HighJump() {}
void TPlayer::Flap() {}
void TPlayer::MoveLeft() {}
void TPlayer::MoveRight() {}
void TPlayer::StopMoving() {}
void TPlayer::EngineUp() {}
void TPlayer::Shoot() {}
void TPlayer::Respawn() {}
void TPlayer::SetNormal() {}
void TPlayer::Freeze() {}
void TPlayer::StartDying() {}
void TPlayer::Hit(int32_t) {}
void TPlayer::Die() {}
void TPlayer::GiveBonus(uint8_t) {}
void TPlayer::ClearBonus() {}
void PlayerControls() {}
void BonusCountdown() {}

} // namespace world
