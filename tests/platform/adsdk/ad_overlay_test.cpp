/*
 * Presents one ad at a time through AdOverlay and checks what is on the screen and what the ad's
 * finished callback reports. Each test starts from a small canvas with a Play button, lays an ad
 * over it and moves the harness forward by hand. An ad ends here when its countdown runs out, when
 * the close button is clicked, or when its element is destroyed from outside.
 */
#include "platform/adsdk/ad_overlay.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/element.h"
#include "platform/render/renderer.h"
#include "support/harness.h"

using namespace platform;

namespace {

constexpr const char* SCREEN = R"({"roots": [{"name": "Canvas",
  "components": [{"type": "Canvas"}],
  "children": [{"name": "Play", "rect": {"size": [600, 200]},
                "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.LoadDesign(SCREEN);
    h.Frames(1);
  }
  void Show(AdFormat format, int countdownMs) {
    AdPresentation p;
    p.format = format;
    p.placementId = "rv";
    p.countdownMs = countdownMs;
    // Only the last outcome is kept, so the counter is what shows a callback that came twice.
    p.finished = [this](AdOutcome o) {
      outcome = o;
      ++finishes;
    };
    overlay.Present(std::move(p));
    h.Frames(1);
  }

  harness::Harness h{harness::Options().EngineOnly()};
  AdOverlay overlay;
  std::optional<AdOutcome> outcome;
  int finishes = 0;
};

TEST_F(AdOverlayTest, CountsDownCoversTheScreenAndCompletes) {
  Show(AdFormat::Rewarded, 3000);
  EXPECT_EQ(h.LabelText("AdOverlay/Title"), "测试广告");
  EXPECT_EQ(h.LabelText("AdOverlay/Close"), "关闭");
  EXPECT_EQ(h.LabelText("AdOverlay/Countdown"), "3 秒后获得奖励");
  // The game's button under the ad must not take touches.
  Element* hit = h.engine().GetRenderer().Raycast(h.ScreenCenter(*h.Find("Canvas/Play")));
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->IsDescendantOf(h.Find("AdOverlay")));

  h.AdvanceMs(1000);
  EXPECT_EQ(h.LabelText("AdOverlay/Countdown"), "2 秒后获得奖励");
  h.LoadDesign(SCREEN);  // the game changes screens while the ad plays
  // The label rounds up: 2980 of the 3000 ms are gone, at most 20 are left, and it still says 1.
  h.AdvanceMs(1980);
  EXPECT_EQ(h.LabelText("AdOverlay/Countdown"), "1 秒后获得奖励");
  EXPECT_FALSE(outcome);
  h.AdvanceMs(20);
  EXPECT_EQ(outcome, AdOutcome::Completed);
  h.Frames(1);
  EXPECT_EQ(h.TryFind("AdOverlay"), nullptr);
  EXPECT_FALSE(overlay.Current());
}

TEST_F(AdOverlayTest, TheCloseButtonEndsTheAdEarlyOnce) {
  Show(AdFormat::Interstitial, 2000);
  EXPECT_EQ(h.LabelText("AdOverlay/Countdown"), "2 秒");
  h.AdvanceMs(500);
  h.Click("AdOverlay/Close");
  EXPECT_EQ(outcome, AdOutcome::ClosedEarly);
  // Longer than the whole 2000 ms countdown, so one that kept running after the close would report
  // a second time.
  h.AdvanceMs(3000);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(h.TryFind("AdOverlay"), nullptr);
}

TEST_F(AdOverlayTest, AnOverlayDestroyedByOthersReportsTheAdClosed) {
  Show(AdFormat::Rewarded, 3000);
  h.Find("AdOverlay")->Destroy();
  h.Frames(1);
  EXPECT_EQ(outcome, AdOutcome::ClosedEarly);
  EXPECT_EQ(finishes, 1);
}

}  // namespace
