// The daily panels drawn by the real renderer (SDL's software renderer, offscreen), in each
// language: every panel shows its window and its pictures, and the country list its flags.
// The pictures are kept in the test's own folder for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/config.h"
#include "game/game_types.h"
#include "panels/panel_frame.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/store/memory_store.h"
#include "platform/text/texts.h"
#include "platform/util/local_time.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "screens/achievement.h"
#include "screens/daily_quest.h"
#include "screens/daily_reward.h"
#include "screens/library.h"
#include "screens/set_info.h"
#include "screens/world_map.h"
#include "support/scratch_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using platform::Color;

bool Near(Color a, Color b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

class PanelLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("FLOORBOUND_FONT");
    platform::SdlBackendOptions o;
    o.offscreen = true;
    o.font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    backend = platform::SdlBackend::Create(o);
    ASSERT_TRUE(backend);
    Config::ResetForTests();
    Player::ForgetCurrent();
    platform::SetTimeZoneForTests("Asia/Shanghai");
    platform::SetGlobalWallClock(&clock);
    clock.Set(platform::FromLocal({2024, 3, 12, 18, 30, 0}));
    platform::EngineOptions eo;
    eo.backend = backend.get();
    eo.store = &store;
    engine = game::MakeGameEngine(std::move(eo));
    if (std::getenv("FLOORBOUND_KEEP_SHOTS")) scratch.Keep();
  }
  void TearDown() override {
    engine.reset();
    platform::Texts::SetLanguage(platform::DEFAULT_LANGUAGE);
    Player::ForgetCurrent();
    Config::ResetForTests();
    platform::SetGlobalWallClock(nullptr);
  }
  /// The real home screen, its creation run.
  void Load() {
    engine->Screens().Load(1);
    Frames(2);
  }
  platform::Element* Find(const std::string& path) { return engine->Screens().Find(path); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(16'667);
  }
  /// Shows one panel, draws it and keeps the picture; checks that its window is drawn.
  void Shoot(const std::string& panel, const std::string& file) {
    for (const char* p : {"DailyReward", "DailyQuest", "Achievement", "Library", "Leaderboard",
                          "SetInfo", "Settings", "SkinShop", "MapsWindow", "BuildWindow"}) {
      if (panel == p)
        PanelFrame::Show(Find(std::string("UI/") + p));
      else
        PanelFrame::Hide(Find(std::string("UI/") + p));
    }
    Frames(20);  // past the pop-in
    EXPECT_TRUE(backend->SavePng(dir / (file + ".png")));
    // The window's parchment shows in its middle, over the dimmed screen.
    const Color mid = backend->ReadPixel({540, 960}).value_or(Color::Clear());
    EXPECT_FALSE(Near(mid, Color{0, 0, 0, 1}, 0.15f)) << panel << " " << mid.ToHex();
  }

  std::unique_ptr<platform::SdlBackend> backend;
  platform::MemoryStore store;
  platform::FakeWallClock clock;
  std::unique_ptr<platform::Engine> engine;
  harness::ScratchDir scratch{"panel-look"};
  const fs::path& dir = scratch.Path();
};

TEST_F(PanelLookTest, EveryPanelDrawsInEachLanguage) {
  for (platform::Language language : platform::LANGUAGES) {
    platform::Texts::SetLanguage(language);
    const std::string tag(platform::LanguageTag(language));
    Player::ForgetCurrent();
    store.RemoveAll();
    Player& p = Player::Instance();
    p.claimDailyRewardIndex = 2;
    p.claimDailyRewardCounts = 2;
    p.curLevelIndex = 12;
    Player::Save();
    Load();  // the day's first look at the quests clears them
    for (int i = 0; i < 3; ++i) QuestHelper::AddLevelQuestProgress();
    QuestHelper::AddProgress(EnemyType::Kappa, 1);
    Load();  // back from the levels
    for (const char* open : {"DailyReward", "SetInfo"})
      PanelFrame::Hide(Find(std::string("UI/") + open));
    Frames(20);
    EXPECT_TRUE(backend->SavePng(dir / ("Home_" + tag + ".png")));
    for (const char* panel : {"DailyReward", "DailyQuest", "Achievement", "Library", "Leaderboard",
                              "Settings", "SkinShop", "MapsWindow"})
      Shoot(panel, panel + ("_" + tag));
    // The build window, filled for the current castle as its button fills it.
    Find("Map")->GetComponent<WorldMap>()->OpenPopUp();
    Shoot("BuildWindow", "BuildWindow_" + tag);

    Shoot("SetInfo", "SetInfo_" + tag);
    auto* info = Find("UI/SetInfo")->GetComponent<SetInfo>();
    info->country->SetValue(222);
    info->username->SetText(language == platform::Language::ZhHans ? "王小明" : "Mo Li");
    Frames(1);
    EXPECT_TRUE(backend->SavePng(dir / ("SetInfo_chosen_" + tag + ".png")));
    info->country->Show();
    Frames(2);
    EXPECT_TRUE(backend->SavePng(dir / ("SetInfo_list_" + tag + ".png")));
    // A search as the player types it: the list narrows to what it finds.
    info->country->Hide();
    info->search->Focus();
    info->search->SetText(language == platform::Language::ZhHans ? "zg" : "gu");
    Frames(2);
    EXPECT_TRUE(info->country->IsExpanded());
    EXPECT_TRUE(backend->SavePng(dir / ("SetInfo_search_" + tag + ".png")));
    info->search->SetText("");
    info->search->EndEdit();
    // Flags of many shapes: China to Cape Verde.
    info->country->Hide();
    info->country->SetValue(43);
    info->country->Show();
    Frames(2);
    EXPECT_TRUE(backend->SavePng(dir / ("SetInfo_list2_" + tag + ".png")));
  }
  std::cout << "pictures in " << dir << std::endl;
}

}  // namespace
}  // namespace game
