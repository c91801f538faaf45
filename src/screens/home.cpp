#include "screens/home.h"

#include <fmt/format.h>

#include "content/screen_id.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/ui/label.h"
#include "profile/player.h"
#include "profile/rank_helper.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

namespace {
constexpr int kResetKey = 'd';
}  // namespace

void Home::Start() {
  if (AudioHelper* audio = AudioHelper::Instance()) audio->SwapBgmType(AudioHelper::BgmType::Home);
  Player& player = Player::Instance();
  if (Element* e = GetElement()->Find("StartButton/LevelText"))
    if (auto* label = e->GetComponent<Label>())
      label->text = fmt::format("关卡 {}", player.CurLevelIndex());
  RankHelper::UpdateRank();
}

void Home::Update() {
  if (GetEngine().GetInput().KeyDown(kResetKey)) {
    Player::Reset();
    GetEngine().Screens().Load(ScreenId::Boot);
  }
}

void Home::StartGame() {
  Player::Save();
  GetEngine().Screens().Load(ScreenId::Level);
}

void Home::PlaySfx() {
  if (AudioHelper* audio = AudioHelper::Instance()) audio->PlaySfx();
}

void Home::Reflect(TypeBuilder<Home>& t) {
  t.Method("StartGame", &Home::StartGame).Method("PlaySfx", &Home::PlaySfx);
}

}  // namespace game
