/*
 * Builds an ad screen in code and reports how it ended through the presentation's finished
 * callback. Present assembles the element tree, hands the presentation to an AdCountdown on the
 * root and adds the tree to a screen. From then on the ad ends in one of three ways: Update
 * reaches the deadline, the button calls Close, or the element is destroyed from outside. They
 * share ended_, which keeps the outcome from being reported twice for one Begin.
 */
#include "platform/adsdk/ad_overlay.h"

#include <fmt/format.h>

#include <memory>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/screen_manager.h"
#include "platform/text/texts.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// AdCountdown

void AdCountdown::Begin(AdPresentation presentation, Ref<Label> label) {
  presentation_ = std::move(presentation);
  label_ = label;
  // The deadline is an absolute time in microseconds, so slow frames do not lengthen the
  // countdown: 5000 ms becomes now + 5,000,000. Widening before the multiplication matters, as a
  // 32-bit product would overflow above 2,147,483 ms.
  endUs_ = Engine::Current().TimeUs() + int64_t{presentation_.countdownMs} * 1000;
  ended_ = false;
  ShowSecondsLeft();
}

int AdCountdown::SecondsLeft() const {
  const int64_t leftUs = endUs_ - Engine::Current().TimeUs();
  if (leftUs <= 0) return 0;
  // Rounds up, so that 0 appears only once the deadline is reached: 4,200,000 us left shows 5, and
  // 1 us still shows 1.
  return static_cast<int>((leftUs + 999'999) / 1'000'000);
}

void AdCountdown::ShowSecondsLeft() {
  Label* label = label_.Get();
  // The label is optional: without it the countdown still runs and ends on time.
  if (!label) return;
  const int seconds = SecondsLeft();
  label->SetText(presentation_.format == AdFormat::Rewarded ? Tr("ad.reward_in", seconds)
                                                            : Tr("ad.seconds", seconds));
}

void AdCountdown::Update() {
  if (ended_) return;
  if (Engine::Current().TimeUs() >= endUs_) {
    End(AdOutcome::Completed);
    return;
  }
  ShowSecondsLeft();
}

void AdCountdown::Close() {
  // A press that arrives after the countdown has ended must not report a second outcome.
  if (!ended_) End(AdOutcome::ClosedEarly);
}

void AdCountdown::OnDestroy() {
  // Torn down with the engine or by someone else's Destroy: the SDK must still learn that the
  // ad is off screen, or it would wait for it forever.
  if (!ended_) {
    // Set before the callback, so that a call back into Close from there does nothing.
    ended_ = true;
    if (presentation_.finished) presentation_.finished(AdOutcome::ClosedEarly);
  }
}

void AdCountdown::End(AdOutcome outcome) {
  // The flag has to be set before Destroy, or OnDestroy would report ClosedEarly on top of this
  // outcome. The callback runs while the overlay's element still exists.
  ended_ = true;
  if (presentation_.finished) presentation_.finished(outcome);
  GetElement()->Destroy();
}

// ---------------------------------------------------------------------------------------------
// AdOverlay

namespace {

// Both anchors share one point, so `size` is the element's full size. Parts that fill their parent
// are set up by hand instead, with anchors from 0 to 1 and a zero sizeDelta.
Element* AddChild(Element& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  Element* e = parent.CreateChild(name);
  RectTransform& r = e->Rect();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  return e;
}

Label* AddLabel(Element& e, std::string text, float fontSize) {
  auto* label = e.AddComponent<Label>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = Color::White();
  return label;
}

}  // namespace

void AdOverlay::Present(AdPresentation presentation) {
  Engine& engine = Engine::Current();
  auto owned = std::make_unique<Element>(ROOT_NAME);
  // The reference and the child pointers taken below stay valid when `owned` is moved into a
  // screen, because the element itself stays where it is on the heap.
  Element& root = *owned;
  auto* canvas = root.AddComponent<Canvas>();
  canvas->mode = CanvasMode::Overlay;
  canvas->sortOrder = SORT_ORDER;

  Element* backdrop = root.CreateChild("Backdrop");
  backdrop->Rect().anchorMin = {0, 0};
  backdrop->Rect().anchorMax = {1, 1};
  backdrop->Rect().sizeDelta = {0, 0};
  auto* shade = backdrop->AddComponent<Image>();
  shade->color = Color{0.04f, 0.04f, 0.06f, 0.92f};
  shade->raycastTarget = true;  // the screen below must not take touches while an ad is up

  AddLabel(*AddChild(root, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 240}, {1000, 160}),
           Tr("ad.title"), 110)
      ->bold = true;
  // Left empty here; Begin writes the first number before the overlay joins a screen.
  Label* seconds = AddLabel(
      *AddChild(root, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {1000, 120}), "", 64);

  // Anchor and pivot are both the top right corner, so the button's own corner sits 48 units in
  // from the right edge and 64 down from the top.
  Element* close = AddChild(root, "Close", {1, 1}, {1, 1}, {-48, -64}, {260, 120});
  auto* closeImage = close->AddComponent<Image>();
  // Without a picture the button is a plain grey box; the label's bold outlined style further down
  // goes with the picture.
  if (closePicture.Empty()) {
    closeImage->color = Color{0.3f, 0.3f, 0.34f, 1};
  } else {
    closeImage->picture = closePicture;
  }
  auto* button = close->AddComponent<Button>();
  Element* closeText = close->CreateChild("Text");
  closeText->Rect().anchorMin = {0, 0};
  closeText->Rect().anchorMax = {1, 1};
  closeText->Rect().sizeDelta = {0, 0};
  Label* closeLabel = AddLabel(*closeText, Tr("ad.close"), 56);
  if (!closePicture.Empty()) {
    closeLabel->bold = true;
    closeLabel->outline = Color{0.23f, 0.16f, 0.13f, 1};
    closeText->Rect().anchoredPosition = {0, 6};  // above the button's lip
  }

  auto* countdown = root.AddComponent<AdCountdown>();
  countdown->Begin(std::move(presentation), Ref<Label>(seconds));
  // Holds a Ref, not the raw pointer, so a press after the countdown is gone finds null and does
  // nothing.
  button->AddListener([ref = Ref<AdCountdown>(countdown)] {
    if (AdCountdown* c = ref.Get()) c->Close();
  });

  // Kept alive across screen loads: the game may change screens while the ad plays.
  ScreenManager& screens = engine.Screens();
  // With no active screen the overlay goes to the persistent one, so an ad can be shown then too.
  Element* added = screens.Active() ? screens.Active()->AddRoot(std::move(owned))
                                    : screens.Persistent().AddRoot(std::move(owned));
  screens.KeepAlive(added);
  current_ = added;
}

}  // namespace platform
