/*
 * Checks which element a point hits and which events a handler then receives. Pointer input goes
 * through the harness or straight into the backend's queue, and running frames turns it into down,
 * click and drag calls that Catcher records in order. Hits alone are checked with the renderer's
 * Raycast. Points are given as offsets from the centre that the overlapping elements share.
 */
#include <gtest/gtest.h>

#include "platform/design/type_registry.h"
#include "platform/input/event_system.h"
#include "platform/render/renderer.h"
#include "support/harness.h"

using namespace platform;

namespace {

/// Records pointer events; can refuse hits like a dragged piece does.
class Catcher : public Component {
 public:
  bool acceptHits = true;
  std::vector<std::string> events;
  // The flags match the handlers overridden below; keep the two in step when adding an event.
  unsigned PointerHandlers() const override {
    return kPointerDown | kPointerClick | kBeginDrag | kDrag | kEndDrag;
  }
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData&) override {
    // Drag calls in a row are noted once, so the expected lists do not depend on how many moves a
    // drag was split into.
    if (events.empty() || events.back() != "drag") events.push_back("drag");
  }
  void OnEndDrag(PointerEventData& e) override {
    // No element may lie under the pointer when the drag ends, so a null hit is noted as "none".
    events.push_back("end:" + (e.currentHit ? e.currentHit->Name() : std::string("none")));
  }
  // The position is ignored: a refusal holds for the whole element.
  bool IsRaycastLocationValid(Vec2) const override { return acceptHits; }
  static void Reflect(TypeBuilder<Catcher>& t) { t.Field("acceptHits", &Catcher::acceptHits); }
};

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterComponent<Catcher>("Catcher");
    // Back and Front overlap at the centre; Front is drawn later, so it is in front.
    h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Back", "rect": {"size": [600, 600]}, "components": [{"type": "Image"}, {"type": "Catcher"}]},
      {"name": "Front", "rect": {"size": [200, 200]}, "components": [{"type": "Image"}],
       "children": [{"name": "Icon", "rect": {"size": [50, 50]}, "components": [{"type": "Image"}]}]},
      {"name": "Glass", "rect": {"size": [1000, 1000]}, "components": [{"type": "Image", "raycastTarget": false}]},
      {"name": "Ghost", "active": false, "rect": {"size": [1000, 1000]}, "components": [{"type": "Image"}]},
      {"name": "Target", "rect": {"pos": [0, 500], "size": [200, 200]}, "components": [{"type": "Image"}]}]}]})");
    // Measured after the load, since it needs the element's laid-out place.
    centre = h.ScreenCenter(*h.Find("Canvas/Back"));
  }
  Element* Hit(Vec2 p) { return h.engine().GetRenderer().Raycast(p); }
  harness::Harness h{harness::Options().EngineOnly()};
  Vec2 centre;
};

TEST_F(EventSystemTest, HitsFrontToBackSkippingHiddenAndNonTargets) {
  EXPECT_EQ(Hit(centre)->Name(), "Icon");  // the child of Front is drawn last
  // An offset of 60 is past Icon's half width of 25 but within Front's 100. At 250 only Back's 300
  // still reaches among the elements that take hits, and 400 is beyond Back yet within the 500 of
  // Glass and Ghost.
  EXPECT_EQ(Hit(centre + Vec2{60, 0})->Name(), "Front");
  EXPECT_EQ(Hit(centre + Vec2{250, 0})->Name(), "Back");
  EXPECT_EQ(Hit(centre + Vec2{400, 0}), nullptr) << "Glass takes no hits, Ghost is hidden";
}

TEST_F(EventSystemTest, AComponentMayRefuseHitsOnItsElement) {
  h.Find("Canvas/Back")->GetComponent<Catcher>()->acceptHits = false;
  // Back's Image would take this hit, but the refusal of one component counts for its whole
  // element, and nothing else that takes hits lies at 250.
  EXPECT_EQ(Hit(centre + Vec2{250, 0}), nullptr);
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAndClickNeedsNoDrag) {
  auto* catcher = h.Find("Canvas/Back")->GetComponent<Catcher>();
  // Icon and Front have no handler, and Back is not their ancestor: nothing reaches Back.
  h.Click("Canvas/Front/Icon");
  EXPECT_TRUE(catcher->events.empty());
  // A move of 10 starts a drag, and the release then gives no click; the move of 2 further down
  // stays a click.
  h.Drag(centre + Vec2{250, 0}, centre + Vec2{260, 0}, 1);
  EXPECT_EQ(catcher->events, (std::vector<std::string>{"down", "begin", "drag", "end:Back"}));
  catcher->events.clear();
  h.Drag(centre + Vec2{250, 0}, centre + Vec2{252, 0}, 1);  // under the drag threshold
  EXPECT_EQ(catcher->events, (std::vector<std::string>{"down", "click"}));
}

TEST_F(EventSystemTest, ADraggedPieceLetsHitsThroughToWhatLiesBelow) {
  auto* catcher = h.Find("Canvas/Back")->GetComponent<Catcher>();
  catcher->acceptHits = true;
  // Begin a drag on Back, then refuse hits (as the hero does) and end over Target.
  h.backend.QueuePointer({PointerInput::Down, 0, centre + Vec2{250, 0}});
  // The press needs its own frame while Back still accepts hits; otherwise the refusal set next
  // would already apply to it.
  h.Frames(1);
  catcher->acceptHits = false;
  const Vec2 target = h.ScreenCenter(*h.Find("Canvas/Target"));
  h.backend.QueuePointer({PointerInput::Move, 0, target});
  h.backend.QueuePointer({PointerInput::Up, 0, target});
  h.Frames(2);
  ASSERT_FALSE(catcher->events.empty());
  // Back still receives the end of the drag it began, although it now refuses hits, while the hit
  // passed along is what lies under the pointer.
  EXPECT_EQ(catcher->events.back(), "end:Target");
}

}  // namespace
