/*
 * Checks how one screen replaces another, using small JSON documents and an engine stepped frame
 * by frame. A load is only requested at the call and takes effect while frames run, so the load
 * tests compare the state before and after stepping. Components that call KeepAlive from Awake
 * move their elements out of the active screen into the persistent one. Tags on the elements then
 * show what a search reaches and which components have woken.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/screen_manager.h"
#include "platform/design/design_loader.h"
#include "platform/design/type_registry.h"
#include "platform/ui/label.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

using namespace platform;

namespace {

// Marks an element for the searches: its id comes from the document and tells the results apart.
class Tag : public Component {
 public:
  std::string id;
  static void Reflect(TypeBuilder<Tag>& t) { t.Field("id", &Tag::id); }
};

/// Keeps its element alive across screen loads, as a process-wide service would.
class Keeper : public Component {
 public:
  void Awake() override { GetEngine().Screens().KeepAlive(GetElement()); }
  static void Reflect(TypeBuilder<Keeper>&) {}
};

class ScreenTest : public ::testing::Test {
 protected:
  void Write(const std::string& rel, const std::string& text) { dir_.Write(rel, text); }
  void SetUp() override {
    RegisterComponent<Tag>("Tag");
    RegisterComponent<Keeper>("Keeper");
    // Music carries a Keeper and so outlives this screen; First has none and is destroyed with it.
    Write("screens/one.json", R"({"roots": [
      {"name": "Music", "components": [{"type": "Keeper"}, {"type": "Tag", "id": "music"}]},
      {"name": "First", "components": [{"type": "Tag", "id": "first"}]}]})");
    Write("screens/two.json", R"({"roots": [
      {"name": "Second", "components": [{"type": "Tag", "id": "root"}], "children": [
        {"name": "Hidden", "active": false, "components": [{"type": "Tag", "id": "hidden"}],
         "children": [{"name": "Deep", "components": [{"type": "Tag", "id": "deep"}]}]},
        {"name": "Shown", "components": [{"type": "Tag", "id": "shown"}]}]},
      {"name": "Third", "components": [{"type": "Tag", "id": "third"}]}]})");
  }
  // Declared before h, so the folder exists when the harness takes its path and is removed only
  // after the engine is gone.
  harness::ScratchDir dir_{"screens"};
  harness::Harness h{harness::Options()
                         .EngineOnly()
                         .Screens({"screens/one.json", "screens/two.json"})
                         .Assets(dir_.Path())};
};

TEST_F(ScreenTest, ALoadReplacesTheTreeAndKeepsTheKeptAlive) {
  h.LoadScreen(0);
  // An ElementRef turns false once its element is destroyed, where a raw pointer would dangle.
  ElementRef first = h.Find("First");
  ElementRef music = h.Find("Music");
  h.engine().Screens().Load(1);
  EXPECT_TRUE(first) << "a load applies in the frame, not at the call";
  h.Frames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(music);
  EXPECT_EQ(h.engine().Screens().ActiveIndex(), 1);
  EXPECT_NE(h.engine().Screens().Find("Second"), nullptr);
  // The kept-alive element is not part of the active screen's searches.
  for (Tag* t : h.engine().Screens().FindAll<Tag>()) EXPECT_NE(t->id, "music");
}

TEST_F(ScreenTest, SearchesCoverHiddenElementsRootsInOrderParentsFirst) {
  h.LoadScreen(1);
  std::vector<std::string> ids;
  for (Tag* t : h.engine().Screens().FindAll<Tag>()) ids.push_back(t->id);
  // Depth first in document order: Hidden's subtree is finished before Shown, so "deep" comes
  // fourth from the end of five only by its parent's place, and being inactive removes neither of
  // them.
  EXPECT_EQ(ids, (std::vector<std::string>{"root", "hidden", "deep", "shown", "third"}));
  EXPECT_EQ(h.engine().Screens().FindFirst<Tag>()->id, "root");
}

TEST_F(ScreenTest, AsyncLoadHoldsBackActivationUntilAllowed) {
  h.LoadScreen(0);
  auto op = h.engine().Screens().LoadAsync(1);
  op->SetAllowActivation(false);
  // The document is read on another thread: frames go on until it is in (bounded).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Reaching the deadline merely ends the loop. The check after it then fails with the progress
  // reached, so a stuck load cannot hang the run.
  while (op->Progress() < 0.9f && std::chrono::steady_clock::now() < deadline) {
    h.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  h.Frames(3);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(h.engine().Screens().ActiveIndex(), 0);
  // Until this call progress rests at 0.9 and screen 0 stays active; one more frame makes the
  // switch and brings progress to 1.
  op->SetAllowActivation(true);
  h.Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(h.engine().Screens().ActiveIndex(), 1);
}

TEST_F(ScreenTest, HiddenComponentsWakeOnlyWhenShown) {
  h.LoadScreen(1);
  Element* hidden = h.Find("Second/Hidden");
  auto* tag = hidden->GetComponent<Tag>();
  EXPECT_FALSE(tag->Awoken());
  // Deep is active itself but sits under an inactive parent, so it sleeps too. Both wake inside
  // this call, with no frame in between.
  hidden->SetActive(true);
  EXPECT_TRUE(tag->Awoken());
  EXPECT_TRUE(hidden->Find("Deep")->GetComponent<Tag>()->Awoken());
}

}  // namespace

namespace {

/// Moves its element out of the screen while the screen wakes up.
class EarlyKeeper : public Component {
 public:
  void Awake() override { GetEngine().Screens().KeepAlive(GetElement()); }
  static void Reflect(TypeBuilder<EarlyKeeper>&) {}
};

TEST(ScreenActivation, ElementsAfterOneKeptAliveInAwakeStillWake) {
  RegisterComponent<EarlyKeeper>("EarlyKeeper");
  RegisterComponent<Tag>("Tag");
  harness::Harness h{harness::Options().EngineOnly()};
  // At both levels an element that leaves stands before one that must still wake. If Kept leaves
  // index 0, Next shifts from 1 to 0, and a walk over the live list that goes on to index 1 would
  // miss it; Moved and Sibling repeat this among children.
  h.LoadDesign(R"({"roots": [
      {"name": "Kept", "components": [{"type": "EarlyKeeper"}]},
      {"name": "Next", "components": [{"type": "Tag"}], "children": [
        {"name": "Moved", "components": [{"type": "EarlyKeeper"}]},
        {"name": "Sibling", "components": [{"type": "Tag"}]}]}]})");
  EXPECT_TRUE(h.Find("Next")->GetComponent<Tag>()->Awoken());
  EXPECT_TRUE(h.Find("Next/Sibling")->GetComponent<Tag>()->Awoken());
  EXPECT_NE(h.engine().Screens().Persistent().Find("Moved"), nullptr);
}

}  // namespace
