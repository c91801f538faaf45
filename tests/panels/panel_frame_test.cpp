// The frame every panel opens in: held up empty while the screen under it is still watched,
// grown in, turned to its next page and closed, each time looking as designed.
#include "panels/panel_frame.h"

#include <gtest/gtest.h>

#include "platform/design/type_registry.h"
#include "platform/ui/button.h"
#include "support/harness.h"

namespace game {
namespace {

// The alpha byte of the Dim colour "#00000080" in the design below: 0x80 is 128, so 128 / 255,
// about 0.502. The two must change together.
constexpr float DESIGNED_DIM = 128.0f / 255;

class PanelFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The design names the component by this string, so the type is registered before the design
    // is loaded.
    platform::RegisterComponent<PanelFrame>("PanelFrame");
    // Under comes before Panel among the children, so the open or held panel lies over it. Panel
    // starts inactive: only Hold or Open brings it up.
    h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Under", "rect": {"size": [300, 300]},
       "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Panel", "active": false, "rect": {"stretch": true},
       "components": [{"type": "PanelFrame", "window": "Canvas/Panel/Window",
                       "dim": "Canvas/Panel/Dim", "popInFrom": 0.5, "popInSeconds": 0.4,
                       "dimSeconds": 0.2}],
       "children": [
         {"name": "Dim", "rect": {"stretch": true},
          "components": [{"type": "Image", "color": "#00000080"}]},
         {"name": "Window", "rect": {"size": [600, 600]}, "components": [{"type": "Image"}]}]}]}]})");
    frame = h.Find("Canvas/Panel")->GetComponent<PanelFrame>();
    h.Find("Canvas/Under")->GetComponent<platform::Button>()->AddListener([this] {
      ++pressesUnder;
    });
    // OnOpened belongs to the class, not to one frame, and this callback captures the fixture, so
    // TearDown has to remove it under the same key.
    PanelFrame::OnOpened.Set("test", [this] { ++opened; });
  }
  void TearDown() override { PanelFrame::OnOpened.Remove("test"); }

  float Scale() { return h.Find("Canvas/Panel/Window")->Rect().scale.x; }
  float Dim() { return h.Find("Canvas/Panel/Dim")->GetComponent<platform::Image>()->color.a; }

  harness::Harness h{harness::Options().EngineOnly()};
  PanelFrame* frame = nullptr;
  int pressesUnder = 0;
  int opened = 0;
};

TEST_F(PanelFrameTest, AHeldPanelTakesTheTouchesAndShowsNothingUntilItOpens) {
  frame->windowScale = 0.8f;  // a window that rests smaller than designed
  frame->Hold();
  h.Frames(1);
  EXPECT_TRUE(h.Visible("Canvas/Panel"));
  EXPECT_FALSE(h.Visible("Canvas/Panel/Window"));
  EXPECT_EQ(Dim(), 0.0f);
  h.ClickAt(h.ScreenCenter(*h.Find("Canvas/Under")));
  EXPECT_EQ(pressesUnder, 0) << "the clear backdrop still takes the tap";
  EXPECT_EQ(opened, 0) << "held is not open yet";
  EXPECT_FALSE(frame->IsOpen());

  frame->Open();
  EXPECT_TRUE(frame->IsOpen());
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(h.Visible("Canvas/Panel/Window"));
  // No time has passed since Open, so this is the first size: 0.5 of the resting 0.8, which is
  // 0.4.
  EXPECT_FLOAT_EQ(Scale(), 0.5f * 0.8f) << "it grows in from its share of its resting size";
  // 600 ms outlasts both the 400 ms growth and the 200 ms fade.
  h.AdvanceMs(600);
  EXPECT_FLOAT_EQ(Scale(), 0.8f);
  EXPECT_FLOAT_EQ(Dim(), DESIGNED_DIM) << "the backdrop fades in to its designed strength";
}

TEST_F(PanelFrameTest, AnOpenPanelStaysAsItIsUnlessItTurnsToItsNextPage) {
  frame->Open();
  h.AdvanceMs(600);
  // Open on an open panel neither restarts the growth nor calls OnOpened again.
  frame->Open();
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_EQ(opened, 1);
  frame->PopIn();
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
  EXPECT_FLOAT_EQ(Dim(), DESIGNED_DIM) << "the backdrop stays";
  h.AdvanceMs(600);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_EQ(opened, 1) << "a next page is no new opening";
}

// However far a panel had come when it was closed, it opens again as designed.
TEST_F(PanelFrameTest, AClosedPanelOpensAgainAsDesigned) {
  struct Case {
    const char* closed;
    void (*before)(PanelFrame&, harness::Harness&);
  };
  const Case cases[] = {
      {"while held", [](PanelFrame& f, harness::Harness&) { f.Hold(); }},
      {"while growing in",
       [](PanelFrame& f, harness::Harness& hh) {
         f.Open();
         // 100 ms is a quarter of the growth and half of the fade, so Close comes while scale and
         // backdrop are both in between.
         hh.AdvanceMs(100);
       }},
      {"once open",
       [](PanelFrame& f, harness::Harness& hh) {
         f.Open();
         hh.AdvanceMs(600);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    c.before(*frame, h);
    frame->Close();
    EXPECT_FALSE(h.Visible("Canvas/Panel"));
    // Read without advancing time: Close itself has to put back the scale and the alpha, whatever
    // the animation had reached.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Dim(), DESIGNED_DIM);
    frame->Open();
    h.AdvanceMs(600);
    EXPECT_TRUE(h.Visible("Canvas/Panel/Window"));
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Dim(), DESIGNED_DIM);
    // The cases share one frame, so each leaves it closed for the next.
    frame->Close();
  }
}

}  // namespace
}  // namespace game
