/*
 * Every frame the player's current skin id is looked up among the configured skins and compared
 * with what the picture already shows. A match ends the work there; a difference reloads the
 * skeleton data, rebuilds the picture and restarts its looping idle animation. The picture is
 * reached through a handle that is looked up again whenever it reads null.
 */
#include "level/hero_renderer.h"

#include "content/config.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/skeleton/skeleton_cache.h"
#include "profile/player.h"

namespace game {

using namespace platform;

void HeroRenderer::LookUp() {
  skeletonGraphic = GetElement()->GetComponentInChildren<SkeletonGraphic>(true);
}

void HeroRenderer::Awake() { LookUp(); }

void HeroRenderer::Start() { UpdateRenderer(Player::Instance().CurSkinId()); }

void HeroRenderer::Update() { UpdateRenderer(Player::Instance().CurSkinId()); }

void HeroRenderer::UpdateRenderer(int curSkinId) {
  if (!skeletonGraphic) LookUp();
  SkeletonGraphic* picture = skeletonGraphic.Get();
  const Config* config = Config::Instance();
  // Nothing is remembered on this early exit; the next Update simply tries again.
  if (!picture || !config) return;
  const Skin* skin = nullptr;
  for (const auto& s : config->skins)
    if (s.id == curSkinId) {
      skin = &s;
      break;
    }
  if (!skin) return;
  // Already wearing it (a skeleton that wears no skin counts as different).
  if (picture->IsValid() && picture->skeletonData == skin->data &&
      picture->SkinName() == skin->skinName && !skin->skinName.empty())
    return;
  picture->skeletonData = skin->data;
  picture->initialSkinName = skin->skinName;
  // The fresh data must be in the cache before the rebuild below, which starts from the data and
  // initial skin set above.
  ReloadAnimationData(skin->data);
  ReinitializeComponent(picture);
  picture->SetSkin(skin->skinName);
  picture->SetAnimation(0, "idle", true);
  picture->skeletonData = skin->data;
  picture->startingLoop = true;
  picture->SetToSetupPose();
  picture->Refresh();
}

void HeroRenderer::ReloadAnimationData(const SkeletonRef& animationData) {
  if (animationData.Empty()) return;
  SkeletonCache& cache = Engine::Current().Skeletons();
  // Without the drop, Get could hand back the entry already cached. A failed load is only logged,
  // and the caller still goes on to rebuild.
  cache.Drop(animationData.path);
  std::string error;
  if (!cache.Get(animationData.path, &error))
    platform::log::ErrorF("The hero's skeleton cannot be reloaded: {}", error);
}

void HeroRenderer::ReinitializeComponent(SkeletonGraphic* component) {
  if (!component) return;
  component->Initialize(true);
  component->Refresh();
}

void HeroRenderer::Reflect(TypeBuilder<HeroRenderer>& t) {
  t.Field("skeletonGraphic", &HeroRenderer::skeletonGraphic);
}

}  // namespace game
