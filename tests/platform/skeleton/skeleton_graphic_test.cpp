/*
 * Runs the skeleton component inside the engine harness, from a design that names its data file,
 * skin and starting animation. The tests advance frames or simulated time, then look at what the
 * component reports and what the test renderer recorded. To change the skeleton, a test sets the
 * public fields and then calls Initialize.
 */
#include <gtest/gtest.h>

#include "platform/skeleton/skeleton_graphic.h"
#include "support/harness.h"

using namespace platform;

namespace {

class SkeletonGraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Hero", "rect": {"size": [300, 400]}, "components": [{"type": "SkeletonGraphic",
          "skeletonData": "skeletons/hero.json", "initialSkinName": "captain2",
          "startingAnimation": "idle", "startingLoop": true}]}]}]})");
    hero = h.Find("Canvas/Hero")->GetComponent<SkeletonGraphic>();
  }
  harness::Harness h{harness::Options().EngineOnly()};
  SkeletonGraphic* hero = nullptr;
};

TEST_F(SkeletonGraphicTest, StartsWithItsSkinAndLoopingAnimationAndDrawsItsParts) {
  ASSERT_TRUE(hero->IsValid());
  EXPECT_EQ(hero->SkinName(), "captain2");
  EXPECT_EQ(hero->CurrentAnimation(), "idle");
  h.Frames(1);
  EXPECT_GE(h.backend.renderer.images.size(), 3u);
  for (const auto& img : h.backend.renderer.images) EXPECT_FALSE(img.picture.empty());
}

TEST_F(SkeletonGraphicTest, AnimationsAdvanceInTheSkeletonPhaseAndMissingOnesChangeNothing) {
  ASSERT_TRUE(hero->SetAnimation(0, "attack", false));
  h.AdvanceMs(100);
  // About 0.1 s has passed; the lower bound leaves room for frame rounding. The test does not
  // update the state itself, so the engine's frames must have done it.
  EXPECT_GT(hero->GetAnimationState()->TrackTime(0), 0.05f);
  EXPECT_FALSE(hero->SetAnimation(0, "Attack", false)) << "names are case-sensitive";
  EXPECT_EQ(hero->CurrentAnimation(), "attack");
  // The failed call above did not disturb "attack", which runs to its end here and, as it does not
  // loop, reports complete.
  h.AdvanceMs(5000);
  EXPECT_TRUE(hero->GetAnimationState()->IsComplete(0));
}

TEST_F(SkeletonGraphicTest, RebuildingFromNewDataCountsABuild) {
  const int before = hero->Builds();
  hero->skeletonData = {"skeletons/monster_slime.json"};
  // "captain2" was chosen for the hero's data, so the name is cleared before the new data is
  // built.
  hero->initialSkinName.clear();
  hero->Initialize(true);
  // Two fields changed, yet one Initialize counts as one build.
  EXPECT_EQ(hero->Builds(), before + 1);
  EXPECT_TRUE(hero->HasAnimation("Die"));
  EXPECT_FALSE(hero->HasAnimation("walking"));
}

}  // namespace
