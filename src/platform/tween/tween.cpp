/*
 * Builds tweens over properties of elements, graphics, images, cameras and labels, and carries out
 * the calls made on a Tween handle. Each factory gives Make a getter and a setter; Make wraps them
 * in a PropertyTrack and adds it to the current engine's TweenManager with an element and a length
 * in microseconds. A handle looks its id up again at every call, so a call does nothing when there
 * is no engine or the manager no longer finds the tween. A track likewise resolves its target at
 * each step and returns false once it is gone.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <memory>
#include <type_traits>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/graphic.h"
#include "platform/text/texts.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace platform {

namespace {

using platform::Lerp;
// Keeps Counter's blend in double precision. The using-declaration above is needed because this
// overload would otherwise hide platform::Lerp from ordinary name lookup.
double Lerp(double a, double b, float t) { return a + (b - a) * static_cast<double>(t); }

TweenManager* Manager() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->Tweens() : nullptr;
}

// Rounds to the nearest microsecond: 0.25 gives 250000. Zero, negative and NaN lengths give 0,
// since none of them is above zero.
int64_t ToMicros(float seconds) {
  return seconds > 0 ? std::llround(static_cast<double>(seconds) * 1e6) : 0;
}

/// A property of an element or a component blended from its start value to `to`.
/// `Get(target)` reads the property, `Set(target, value)` writes it.
template <class Target, class V, class Get, class Set>
class PropertyTrack final : public TweenTrack {
 public:
  using Handle = std::conditional_t<std::is_same_v<Target, Element>, ElementRef, Ref<Target>>;

  PropertyTrack(Target* target, V to, Get get, Set set)
      : target_(target), to_(to), get_(std::move(get)), set_(std::move(set)) {}

  // The start value is read here and not in the constructor, so the blend sets out from what the
  // property holds when the track begins, not when the tween was made.
  bool Begin() override {
    Target* t = Resolve();
    if (!t) return false;
    from_ = get_(*t);
    return true;
  }

  bool Apply(float k) override {
    Target* t = Resolve();
    if (!t) return false;
    // The ends are written exactly: a blend at 1 is not always the end value in floats.
    set_(*t, k == 0 ? from_ : k == 1 ? to_ : Lerp(from_, to_, k));
    return true;
  }

 private:
  Target* Resolve() const {
    Target* t = target_.Get();
    if constexpr (!std::is_same_v<Target, Element>) {
      // A component waiting to be removed counts as gone already, so nothing more is written to
      // it.
      if (t && t->PendingRemoval()) return nullptr;
    }
    return t;
  }

  Handle target_;
  V from_{};
  V to_;
  Get get_;
  Set set_;
};

// Gives a default Tween when there is no target, no engine, or a component without an element, so
// factories can pass their pointers on unchecked. A component's tween is added under the element
// that owns it, because the manager's Add takes an element.
template <class Target, class V, class Get, class Set>
Tween Make(Target* target, V to, float seconds, Get get, Set set) {
  if (!target) return Tween();
  TweenManager* m = Manager();
  if (!m) return Tween();
  Element* element;
  if constexpr (std::is_same_v<Target, Element>)
    element = target;
  else
    element = target->GetElement();
  if (!element) return Tween();
  auto track = std::make_unique<PropertyTrack<Target, V, Get, Set>>(target, to, std::move(get),
                                                                    std::move(set));
  return Tween(m->Add(element, std::move(track), ToMicros(seconds)));
}

}  // namespace

// Handle ------------------------------------------------------------------------------------

TweenState* Tween::State() const {
  TweenManager* m = Manager();
  return m ? m->Find(id_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  // A null curve becomes Linear, so this setter never stores a null function pointer.
  if (TweenState* t = State()) t->ease = ease ? ease : ease::Linear;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (TweenState* t = State()) {
    // Every negative count is stored as the one value -1.
    t->loops = count < 0 ? -1 : count;
    t->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Has an effect only before the tween has started; a later call is ignored.
  if (TweenState* t = State(); t && !t->started) t->delayUs = ToMicros(seconds);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  // There is one slot, so a second call replaces the first action.
  if (TweenState* t = State()) t->onComplete = std::move(action);
  return *this;
}

bool Tween::IsActive() const { return State() != nullptr; }

void Tween::Kill(bool complete) {
  if (TweenManager* m = Manager()) m->Kill(id_, complete);
}

// Factories ---------------------------------------------------------------------------------

namespace tween {

Tween Move(Element* element, Vec3 worldTarget, float seconds) {
  return Make(
      element, worldTarget, seconds, [](Element& e) { return e.WorldPosition(); },
      [](Element& e, Vec3 v) { e.SetWorldPosition(v); });
}

Tween MoveX(Element* element, float worldX, float seconds) {
  return Make(
      element, worldX, seconds, [](Element& e) { return e.WorldPosition().x; },
      [](Element& e, float x) {
        // The position is read afresh at each step and only x replaced, so changes that other code
        // makes to y and z meanwhile are kept.
        Vec3 p = e.WorldPosition();
        p.x = x;
        e.SetWorldPosition(p);
      });
}

Tween LocalMove(Element* element, Vec3 localTarget, float seconds) {
  return Make(
      element, localTarget, seconds, [](Element& e) { return e.LocalPosition(); },
      [](Element& e, Vec3 v) { e.SetLocalPosition(v); });
}

Tween Scale(Element* element, Vec3 target, float seconds) {
  return Make(
      element, target, seconds, [](Element& e) { return e.Rect().scale; },
      [](Element& e, Vec3 v) { e.Rect().scale = v; });
}

Tween Size(Element* element, Vec2 target, float seconds) {
  return Make(
      element, target, seconds, [](Element& e) { return e.Size(); },
      [](Element& e, Vec2 v) { e.SetSize(v); });
}

// The angle is blended as a plain number, with no search for the shorter way round: from 350 to 10
// it turns back through 180.
Tween Rotate(Element* element, float degrees, float seconds) {
  return Make(
      element, degrees, seconds, [](Element& e) { return e.Rect().rotation; },
      [](Element& e, float v) { e.Rect().rotation = v; });
}

// Touches alpha alone, so the other channels can change during the fade. ColorTo writes the whole
// colour, alpha included, so when both run on one graphic the last to write decides the alpha.
Tween Fade(Graphic* graphic, float alpha, float seconds) {
  return Make(
      graphic, alpha, seconds, [](Graphic& g) { return g.color.a; },
      [](Graphic& g, float a) { g.color.a = a; });
}

Tween ColorTo(Graphic* graphic, Color target, float seconds) {
  return Make(
      graphic, target, seconds, [](Graphic& g) { return g.color; },
      [](Graphic& g, Color c) { g.color = c; });
}

Tween Fill(Image* image, float target, float seconds) {
  return Make(
      image, target, seconds, [](Image& i) { return i.fillAmount; },
      [](Image& i, float v) { i.fillAmount = v; });
}

Tween CameraSize(Camera* camera, float target, float seconds) {
  return Make(
      camera, target, seconds, [](Camera& c) { return c.orthographicSize; },
      [](Camera& c, float v) { c.orthographicSize = v; });
}

Tween CameraMove(Camera* camera, Vec3 target, float seconds) {
  return Make(
      camera, target, seconds, [](Camera& c) { return c.Position(); },
      [](Camera& c, Vec3 v) { c.SetPosition(v); });
}

Tween Counter(Label* label, int from, int to, float seconds) {
  // The blend is in doubles, so every int on the way is shown exactly.
  const double start = from;
  // The getter ignores the label, so the count starts at `from` whatever text is there. Each step
  // rounds to the nearest whole number, halves away from zero (2.5 shows 3), and FormatNumber
  // looks up the current language's separator each time.
  return Make(
      label, static_cast<double>(to), seconds, [start](Label&) { return start; },
      [](Label& l, double v) { l.text = FormatNumber(std::llround(v)); });
}

Tween Value(Element* element, float from, float to, float seconds,
            std::function<void(float)> apply) {
  // The element's properties are neither read nor written here; it ties the tween to a lifetime,
  // and `apply` is no longer called once the element is gone. An empty `apply` is allowed and
  // leaves a tween that only takes time.
  return Make(
      element, to, seconds, [from](Element&) { return from; },
      [apply = std::move(apply)](Element&, float v) {
        if (apply) apply(v);
      });
}

int KillAll(Element* element) {
  TweenManager* m = Manager();
  // Gives 0 for a null element or when no engine is running.
  return element && m ? m->KillAll(element->Id()) : 0;
}

}  // namespace tween

}  // namespace platform
