/*
 * Plays short-lived effects, each under a layer element of its own that is destroyed when the
 * effect ends. FlyCoins holds the balances, sends coins from a ring to the target, and lets the
 * first landing release the count and the last one remove the layer. Celebrate combines a pop,
 * sparks and a rising hint, and a timer tween removes its layer. CoinsFrom and CelebrateAt look
 * the component up and do nothing without one, while HoldBalances works on the displays directly.
 */
#include "screens/reward_fx.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "profile/util_helper.h"
#include "screens/coin_display.h"

namespace game {

using namespace platform;

namespace {

constexpr float COIN_SIZE = 84;
// Where the coins set off: a ring around the place they were won.
constexpr float RING = 90;
// Above every panel of the screen.
constexpr int FX_LAYER = 2000;
constexpr float TAU = 6.2831853f;
constexpr Color INK{59 / 255.0f, 42 / 255.0f, 32 / 255.0f, 1};
constexpr Color GOLD{1, 0.9f, 0.4f, 1};

constexpr int SPARKS = 14;
constexpr float SPARK_SIZE = 88;
constexpr float SPARK_REACH = 210;
constexpr float SPARK_SECONDS = 0.9f;
constexpr float POP_SCALE = 1.18f;
constexpr float POP_SECONDS = 0.18f;
// The hint starts over the top of what is celebrated and rises from there.
constexpr float HINT_FROM = 110;
constexpr float HINT_RISE = 90;
constexpr float HINT_SECONDS = 2.2f;

/// A picture of `size` square under `parent`, taking no touches: one coin, one spark.
Image* Sprite(Element* parent, const std::string& name, const PictureRef& picture, float size) {
  Element* e = parent->CreateChild(name);
  e->Rect().sizeDelta = {size, size};
  Image* image = e->AddComponent<Image>();
  image->picture = picture;
  image->raycastTarget = false;
  return image;
}

void Pop(Element* e, float scale, float seconds) {
  if (!e) return;
  // Starting again from scale 1 keeps a pop that interrupts another from growing on top of it. The
  // two yoyo loops go up and back, so the whole pop takes twice `seconds`.
  tween::KillAll(e);
  e->Rect().scale = {1, 1, 1};
  tween::Scale(e, {scale, scale, 1}, seconds).SetEase(ease::OutQuad).SetLoops(2, LoopType::Yoyo);
}

}  // namespace

RewardFx* RewardFx::Find() { return UtilHelper::FindObjectOfTypeAll<RewardFx>(); }

void RewardFx::CoinsFrom(Element* from) {
  if (RewardFx* fx = Find()) fx->FlyCoins(from);
}

void RewardFx::HoldBalances(float seconds) {
  for (CoinDisplay* display : UtilHelper::FindObjectsOfTypeAll<CoinDisplay>())
    display->Hold(seconds);
}

void RewardFx::CelebrateAt(Element* at, const std::string& hint) {
  if (RewardFx* fx = Find()) fx->Celebrate(at, hint);
}

Element* RewardFx::Layer(const std::string& name) {
  Element* layer = GetElement()->CreateChild(name);
  layer->SetLayer(FX_LAYER);
  layer->Rect().anchorMin = {0, 0};
  layer->Rect().anchorMax = {1, 1};
  layer->Rect().sizeDelta = {0, 0};
  return layer;
}

void RewardFx::FlyCoins(Element* from) {
  Element* target = coinTarget.Get();
  // Checked before any balance is held, so a burst that cannot fly leaves the balances alone.
  if (!target || !from || coinPicture.Empty() || coins <= 0) return;
  if (Element* old = coinBurst_.Get()) old->Destroy();
  Element* burst = Layer("CoinBurst");
  coinBurst_ = burst;

  // Every balance holds until the first coin lands, then counts up while the rest arrive.
  const float firstLands = flySeconds;
  // With the defaults of 8 coins, 0.55 s and 0.06 s, the first coin lands at 0.55 s and the last
  // at 0.97 s.
  const float lastLands = flySeconds + stagger * static_cast<float>(coins - 1);
  const auto displays = UtilHelper::FindObjectsOfTypeAll<CoinDisplay>();
  // The extra second makes this an upper limit: the first landing normally releases the balances
  // earlier.
  for (CoinDisplay* display : displays) display->Hold(lastLands + 1);

  const Vec3 start = from->WorldPosition();
  const Vec3 end = target->WorldPosition();
  // The landing code runs later, when these elements may be gone, so it captures references it can
  // test rather than plain pointers.
  const ElementRef burstRef(burst);
  const ElementRef targetRef(target);
  for (int k = 0; k < coins; ++k) {
    Element* coin =
        Sprite(burst, "Coin" + std::to_string(k + 1), coinPicture, COIN_SIZE)->GetElement();
    const float a = TAU * static_cast<float>(k) / static_cast<float>(coins);
    coin->SetWorldPosition({start.x + RING * std::cos(a), start.y + RING * std::sin(a), start.z});
    const ElementRef coinRef(coin);
    const bool first = k == 0, last = k + 1 == coins;
    const float countSeconds = lastLands - firstLands;
    tween::Move(coin, end, flySeconds)
        .SetDelay(stagger * static_cast<float>(k))
        .SetEase(ease::InQuad)
        .OnComplete([=] {
          if (Element* c = coinRef.Get()) c->SetActive(false);
          // By default coins land 0.06 s apart and a pop takes 0.14 s, so a landing cuts the
          // previous pop short and starts it afresh.
          Pop(targetRef.Get(), 1.15f, 0.07f);
          // The count lasts from the first landing to the last, 0.42 s by default; a single coin
          // would make that 0, hence the minimum of 0.2 s.
          if (first)
            for (CoinDisplay* d : UtilHelper::FindObjectsOfTypeAll<CoinDisplay>())
              d->Release(std::max(countSeconds, 0.2f));
          if (last)
            if (Element* b = burstRef.Get()) b->Destroy();
        });
  }
}

void RewardFx::Celebrate(Element* at, const std::string& hint) {
  if (!at) return;
  Pop(at, POP_SCALE, POP_SECONDS);
  Element* layer = Layer("Celebration");
  const Vec3 centre = at->WorldPosition();
  if (!sparkPicture.Empty()) {
    for (int k = 0; k < SPARKS; ++k) {
      Image* image = Sprite(layer, "Spark" + std::to_string(k + 1), sparkPicture, SPARK_SIZE);
      Element* spark = image->GetElement();
      spark->SetWorldPosition(centre);
      // Steps of about 25.7 degrees, starting half a step in; odd sparks reach 147 units instead
      // of 210, which makes two rings.
      const float a = TAU * (static_cast<float>(k) + 0.5f) / SPARKS;
      const float reach = SPARK_REACH * (k % 2 ? 0.7f : 1.0f);
      tween::Move(spark, centre + Vec3{reach * std::cos(a), reach * std::sin(a), 0}, SPARK_SECONDS)
          .SetEase(ease::OutQuad);
      // Bright while they fly out, gone as they slow down.
      tween::Fade(image, 0, SPARK_SECONDS * 0.5f).SetDelay(SPARK_SECONDS * 0.5f);
    }
  }
  if (!hint.empty()) {
    Element* line = layer->CreateChild("Hint");
    line->Rect().sizeDelta = {560, 80};
    auto* label = line->AddComponent<Label>();
    label->text = hint;
    label->fontSize = 48;
    label->bold = true;
    label->color = GOLD;
    label->outline = INK;
    line->SetWorldPosition(centre + Vec3{0, HINT_FROM, 0});
    tween::Move(line, centre + Vec3{0, HINT_FROM + HINT_RISE, 0}, HINT_SECONDS * 0.4f)
        .SetEase(ease::OutBack);
    // Starts at 1.43 s and ends at 2.2 s, just as the layer is due to go.
    tween::Fade(label, 0, HINT_SECONDS * 0.35f).SetDelay(HINT_SECONDS * 0.65f);
  }
  const ElementRef layerRef(layer);
  // Serves only as a timer on the layer; it outlasts the sparks, which end at 0.9 s.
  tween::Value(layer, 0, 1, HINT_SECONDS, nullptr).OnComplete([layerRef] {
    if (Element* l = layerRef.Get()) l->Destroy();
  });
}

void RewardFx::Reflect(TypeBuilder<RewardFx>& t) {
  t.Field("coinPicture", &RewardFx::coinPicture)
      .Field("sparkPicture", &RewardFx::sparkPicture)
      .Field("coinTarget", &RewardFx::coinTarget)
      .Field("coins", &RewardFx::coins)
      .Field("flySeconds", &RewardFx::flySeconds)
      .Field("stagger", &RewardFx::stagger);
}

}  // namespace game
