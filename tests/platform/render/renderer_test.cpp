#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/harness.h"

using namespace platform;

namespace {

bool Prepared(const harness::Harness& h, const std::string& picture, bool shown) {
  const auto& p = h.backend.renderer.prepared;
  return std::find(p.begin(), p.end(), RecordingRenderer::Prepared{picture, shown}) != p.end();
}

}  // namespace

// Before a screen's first frame every picture it may show is asked for: what shows first, then,
// to come after it, whatever may show later: particles not emitted yet, a skeleton's
// attachment that only an animation switches to, and hidden elements.
TEST(Renderer, AScreenGetsReadyEveryPictureItMayShowBeforeItsFirstFrame) {
  harness::Harness h{harness::Options().EngineOnly()};
  h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Sparks", "rect": {"size": [10, 10]}, "components": [{"type": "ParticleSystem",
        "enabled": false, "picture": "art/ui/spark.svg", "burst": 5}]},
      {"name": "Trap", "rect": {"size": [120, 120]}, "components": [{"type": "SkeletonGraphic",
        "skeletonData": "skeletons/occupants/trap.json", "startingAnimation": "idle"}]},
      {"name": "Panel", "active": false, "components": [{"type": "Image",
        "picture": "art/ui/panel_signin.svg"}]}]}]})");
  h.Frames(1);
  const auto& drawn = h.backend.renderer.images;
  EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(), [](const ImageDraw& d) {
    return d.picture == "art/ui/spark.svg" || d.picture == "art/occupants/trap_sprung.svg";
  })) << "neither shows yet";
  EXPECT_TRUE(Prepared(h, "art/occupants/trap.svg", true));
  for (const char* later :
       {"art/ui/spark.svg", "art/occupants/trap_sprung.svg", "art/ui/panel_signin.svg"}) {
    EXPECT_TRUE(Prepared(h, later, false)) << later;
    EXPECT_FALSE(Prepared(h, later, true)) << later;
  }
}

// A panel opened before its pictures are ready is left out until they are, while the rest of
// the screen is drawn as before, and takes the presses meant for it all the same; once whole
// it shows as any element does.
TEST(Renderer, AHiddenPanelShownBeforeItsPicturesAreReadyWaitsForThemAlone) {
  harness::Harness h{harness::Options().EngineOnly()};
  h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Back", "components": [{"type": "Image", "picture": "art/ui/topbar.svg"}]},
      {"name": "Panel", "active": false, "components": [{"type": "Image",
        "picture": "art/ui/panel_signin.svg"}], "children": [
        {"name": "Badge", "components": [{"type": "Image", "picture": "art/ui/noti.svg"}]}]}]}]})");
  h.Frames(1);
  auto drawn = [&](const std::string& picture) {
    const auto& images = h.backend.renderer.images;
    return std::any_of(images.begin(), images.end(),
                       [&](const ImageDraw& d) { return d.picture == picture; });
  };
  h.backend.renderer.notReady = {"art/ui/noti.svg"};
  h.Find("Canvas/Panel")->SetActive(true);
  h.Frames(1);
  EXPECT_TRUE(drawn("art/ui/topbar.svg"));
  EXPECT_FALSE(drawn("art/ui/panel_signin.svg")) << "not without its badge";
  EXPECT_FALSE(drawn("art/ui/noti.svg"));
  Element* panel = h.Find("Canvas/Panel");
  const Element* hit = h.engine().GetRenderer().Raycast(h.ScreenCenter(*panel));
  EXPECT_TRUE(hit == panel || (hit && hit->Parent() == panel)) << "a press is the panel's";
  h.backend.renderer.notReady.clear();
  h.Frames(1);
  EXPECT_TRUE(drawn("art/ui/panel_signin.svg"));
  EXPECT_TRUE(drawn("art/ui/noti.svg"));
}
