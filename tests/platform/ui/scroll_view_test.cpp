/*
 * Drags the content of a vertical scroll view with a simulated pointer and checks where it comes
 * to rest. Load builds a view 1000 units high around content of a given height and looks up the
 * pointers again, so one test can load several screens. A content y of 0 means the top edges meet,
 * and a larger y means the content has moved up.
 */
#include "platform/ui/scroll_view.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/element.h"
#include "support/harness.h"

using namespace platform;

namespace {

// A half-size screen: the canvas is scaled by 0.5, so a pointer moving 1 pixel moves the
// content 2 canvas units.
class ScrollViewTest : public ::testing::Test {
 protected:
  // Set the screen size before calling this, because the centre is stored in screen pixels. The
  // doubled braces are literal ones for fmt, and the single pair takes the height.
  void Load(float contentHeight) {
    h.LoadDesign(
        fmt::format(R"({{"roots": [{{"name": "Canvas", "components": [{{"type": "Canvas"}}],
      "children": [{{"name": "View", "rect": {{"size": [800, 1000]}},
        "components": [{{"type": "Image"}},
                       {{"type": "ScrollView", "content": "Canvas/View/Content", "horizontal": false}}],
        "children": [{{"name": "Content",
          "rect": {{"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [800, {}]}},
          "components": [{{"type": "Image"}}]}}]}}]}}]}})",
                    contentHeight));
    view = h.Find("Canvas/View")->GetComponent<ScrollView>();
    content = h.Find("Canvas/View/Content");
    centre = h.ScreenCenter(*h.Find("Canvas/View"));
  }
  Vec2 ContentPos() { return content->Rect().anchoredPosition; }

  harness::Harness h{harness::Options().EngineOnly().FrameUs(16'000)};
  ScrollView* view = nullptr;
  Element* content = nullptr;
  Vec2 centre;
};

TEST_F(ScrollViewTest, DragMovesTheContentByThePointerInCanvasUnitsOnAllowedAxes) {
  h.backend.SetScreenSize({540, 960});
  Load(3000);
  EXPECT_NEAR(view->NormalizedPosition().y, 1, 1e-5) << "starts showing the top";
  // 250 pixels at scale 0.5 are 500 units. The content can travel 3000 - 1000 = 2000, so the
  // normalized position falls from 1 to 1 - 500 / 2000 = 0.75.
  h.Drag(centre, centre + Vec2{100, 250});
  EXPECT_NEAR(ContentPos().y, 500, 1e-3);
  EXPECT_EQ(ContentPos().x, 0) << "not scrollable sideways";
  EXPECT_NEAR(view->NormalizedPosition().y, 0.75f, 1e-5);
  view->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(ContentPos().y, 1000, 1e-3);
}

TEST_F(ScrollViewTest, ContentCannotLeaveTheViewport) {
  struct Case {
    const char* name;
    float contentHeight;
    float drag;  // screen pixels up
    float y;     // where the content stops
  };
  // The far limit is the content height less the view height: 3000 - 1000 = 2000 for long content
  // and 500 - 1000 = -500 for short. The drags are long enough to overshoot it.
  const Case cases[] = {
      {"long content dragged up shows its bottom", 3000, 3000, 2000},
      {"long content dragged down stays at its top", 3000, -3000, 0},
      {"short content dragged down stops at the bottom", 500, -3000, -500},
      {"short content dragged up stops at the top", 500, 3000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.contentHeight);
    h.Drag(centre, centre + Vec2{0, c.drag}, 20);
    EXPECT_NEAR(ContentPos().y, c.y, 1e-3);
  }
  Load(3000);
  h.Drag(centre, centre + Vec2{0, 3000}, 20);
  // The first drag went well past the limit of 2000. If that excess were kept, these 100 pixels
  // down would be used up by it and the content would not move to 1900.
  h.Drag(centre, centre + Vec2{0, -100});
  EXPECT_NEAR(ContentPos().y, 1900, 1e-3) << "moving back from the edge follows at once";
}

}  // namespace
