/*
 * Opens the home screen with a prepared profile, acts on it by taps, keys and stepped time, and
 * reads the outcome from labels, the stored profile, the sounds played and the log. The profile is
 * arranged inside the callback given to Open, because the screen's creation steps copy it into the
 * labels and the map. The last fixture swaps in an edited home design before its base class
 * starts, so that one of those steps fails. Checks on motion depend on how far the clock was
 * advanced.
 */
#include "screens/home.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"

#include <fstream>

#include "platform/design/design_loader.h"
#include "platform/log/log.h"
#include "screens/audio_helper.h"
#include "screens/home_fixture.h"
#include "support/scratch_dir.h"

namespace game {
namespace {

using test::HomeFixture;

class HomeTest : public HomeFixture {
 protected:
  // The path has no slash at its end: callers append "/On", "/Off" or "/Knob", or tap the row
  // itself.
  std::string SettingRow(const std::string& row) {
    return "UI/Settings/Window/Content/Rows/" + row;
  }
  /// "on" or "off" as a settings row shows it.
  std::string RowState(const std::string& row) {
    const bool on = Shown(SettingRow(row) + "/On");
    const bool off = Shown(SettingRow(row) + "/Off");
    // Exactly one of the two pictures must show. With both or neither visible the answer is "?",
    // which matches no expectation, so a half-switched row fails instead of passing for one of the
    // states.
    return on == off ? "?" : on ? "on" : "off";
  }
};

TEST_F(HomeTest, TheStartButtonShowsTheNextLevelAndSavesBeforeLeaving) {
  Open([](Player& p) { p.curLevelIndex = 12; });
  EXPECT_EQ(h.LabelText("UI/StartButton/LevelText"), "关卡 12");
  EXPECT_EQ(AudioHelper::Instance()->bgmType, AudioHelper::BgmType::Home);
  EXPECT_TRUE(MusicPlaying());
  // A change made on the home screen without a save of its own survives the level screen.
  P().coin = 4321;
  h.Click("UI/StartButton");
  // Read before any time passes: the tap itself has to save, not the end of the fade.
  EXPECT_EQ(Stored()["coin"], 4321);
  // Home fades to black, as every other change of screen does, and then the level comes.
  EXPECT_EQ(h.ActiveScreen(), game::ScreenId::Home);
  // 150 ms falls inside the darkening. The two bounds below leave out both ends, so a cover that
  // is still clear or already black fails.
  h.AdvanceMs(150);
  auto* cover = h.Find("ScreenFade/Cover")->GetComponent<platform::Image>();
  EXPECT_GT(cover->color.a, 0.05f);
  EXPECT_LT(cover->color.a, 0.95f);
  // A second tap while it darkens lands on the cover and starts nothing more.
  h.ClickAt(h.ScreenCenter(*h.Find("UI/StartButton")));
  // This makes over 650 ms since the first tap: the level is active by then, while the cover may
  // still be fading away above it.
  h.AdvanceMs(500);
  EXPECT_EQ(h.ActiveScreen(), game::ScreenId::Level);
  h.AdvanceMs(1000);
  EXPECT_FALSE(h.TryFind("ScreenFade")) << "the cover goes once the level shows";
}

TEST_F(HomeTest, SettingsTogglesSaveAndSoundInOrder) {
  Open();
  h.Click("UI/SettingsButton");
  h.AdvanceMs(300);
  ASSERT_TRUE(Shown("UI/Settings"));
  EXPECT_EQ(RowState("Vibrate") + RowState("Music") + RowState("SoundFx"), "ononon");
  // The steps run in order on one open panel, and each starts from the state the last one left.
  // Vibrate is silent in the fourth step because the third switched effects off; in the fifth,
  // effects come back before the click of that same press, so it is heard.
  struct Step {
    const char* row;
    const char* member;
    bool stored;
    bool click;  // the click of the press is heard
    bool music;  // the home track plays afterwards
  };
  const Step steps[] = {
      {"Music", "music", false, true, false},          // music off pauses at once, still clicks
      {"Music", "music", true, true, true},            // and on again plays
      {"SoundFx", "soundEffect", false, false, true},  // the toggle comes before the click
      {"Vibrate", "vibrate", false, false, true},      // no click while effects are off
      {"SoundFx", "soundEffect", true, true, true},   {"Vibrate", "vibrate", true, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.row) + " to " + (s.stored ? "on" : "off"));
    // Reading the one-shots also empties them, so this call drops what was played earlier and the
    // check below sees the sounds of this tap alone.
    OneShots();
    h.Click(SettingRow(s.row));
    // Checked while the panel is still open: a toggle is stored at the tap, not when the settings
    // close.
    EXPECT_EQ(Stored()["preferences"][s.member], s.stored);
    EXPECT_EQ(RowState(s.row), s.stored ? "on" : "off");
    EXPECT_EQ(OneShots(), s.click ? std::vector<std::string>{CLICK} : std::vector<std::string>{});
    EXPECT_EQ(MusicPlaying(), s.music);
  }
  h.Click("UI/Settings/Window/Close");
  EXPECT_FALSE(Shown("UI/Settings"));
}

TEST_F(HomeTest, TheHomeScreenMovesWhileThePlayerLooks) {
  Open();
  platform::Element* cloud = h.Find("Map/Map1/Cloud1");
  platform::Element* pennant = h.Find("Map/Map1/Name/Pennant1");
  platform::Element* start = h.Find("UI/StartButton");
  const float cloudX = cloud->LocalPosition().x;
  const float sway = pennant->Rect().rotation;
  const float size = start->Rect().scale.x;
  // The values are compared for inequality with those taken before the wait, so the wait must not
  // equal a whole period of any of the three motions, or that one would be back where it began.
  h.AdvanceMs(700);
  EXPECT_NE(cloud->LocalPosition().x, cloudX) << "the clouds drift";
  EXPECT_NE(pennant->Rect().rotation, sway) << "the flags sway";
  EXPECT_NE(start->Rect().scale.x, size) << "the start button breathes";
}

TEST_F(HomeTest, ASwitchsKnobSlidesToItsNewEnd) {
  Open();
  h.Click("UI/SettingsButton");
  h.AdvanceMs(300);
  platform::Element* knob = h.Find(SettingRow("Music") + "/Knob");
  const float on = knob->LocalPosition().x;
  EXPECT_GT(on, h.Find(SettingRow("Music") + "/On")->LocalPosition().x) << "at the lit end";
  h.Click(SettingRow("Music"));
  // No time is advanced between the tap and this reading, so it catches the knob just after it set
  // off. A knob that jumped straight to its end would pass here but fail the strict comparison
  // after the wait.
  const float sliding = knob->LocalPosition().x;
  EXPECT_LT(sliding, on) << "it has set off";
  h.AdvanceMs(300);
  const float off = knob->LocalPosition().x;
  EXPECT_LT(off, sliding) << "and arrived at the other end";
  // The two ends lie mirrored about the centre of the track, so their sum is twice the centre.
  // With a centre at 100 and ends at 120 and 80, both sides give 200; one unit of rounding is
  // allowed.
  EXPECT_NEAR(on + off, 2 * h.Find(SettingRow("Music") + "/Off")->LocalPosition().x, 1);
}

TEST_F(HomeTest, TheLevelScreenHasTheSettingsPanelToo) {
  Open();
  h.Click("UI/StartButton");
  h.AdvanceMs(600);
  ASSERT_EQ(h.ActiveScreen(), game::ScreenId::Level);
  h.AdvanceMs(700);  // past the level's opening
  h.Click("UI/SettingsButton");
  h.AdvanceMs(300);
  ASSERT_TRUE(Shown("UI/Settings"));
  // Drops the click that opened the panel, which would otherwise be counted with the row's own.
  OneShots();
  h.Click(SettingRow("Music"));
  EXPECT_FALSE(Stored()["preferences"]["music"].get<bool>());
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
  h.Click("UI/Settings/Window/Close");
  EXPECT_FALSE(Shown("UI/Settings"));
}

TEST_F(HomeTest, TheDKeyWipesTheProfileOnlyWithTheDevelopmentFlag) {
  for (const bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "with --dev" : "without --dev");
    DevMode::Set(dev);
    // Coins and skins are set away from a new profile's values, so a wipe shows in both, and so
    // does a profile left alone.
    Open([](Player& p) {
      p.coin = 9999;
      p.ownedSkinId = {1, 2};
    });
    const std::string id = Stored()["id"];
    h.PressKey('d');
    h.Frames(2);
    if (!dev) {
      EXPECT_EQ(h.ActiveScreen(), game::ScreenId::Home);
      EXPECT_EQ(Stored()["coin"], 9999);
      EXPECT_EQ(Stored()["id"], id);
    } else {
      EXPECT_EQ(h.ActiveScreen(), game::ScreenId::Boot) << "back to the boot screen";
      // Taken after the key press, since the wipe puts a new profile in place of the one Open
      // prepared.
      const Player& fresh = Player::Instance();
      EXPECT_NE(fresh.id, id);
      EXPECT_EQ(fresh.coin, 500);
      EXPECT_EQ(fresh.curLevelIndex, 1);
      EXPECT_EQ(fresh.ownedSkinId, std::vector<int32_t>{1});
    }
  }
}

TEST_F(HomeTest, OnlyTheDevelopmentFlagJumpsToLevel29) {
  for (const bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "with --dev" : "without --dev");
    DevMode::Set(dev);
    Open([](Player& p) { p.curLevelIndex = 3; });
    // The jump has to reach the store as well as the button, so both are compared.
    EXPECT_EQ(Stored()["curLevelIndex"], dev ? 29 : 3);
    EXPECT_EQ(h.LabelText("UI/StartButton/LevelText"), dev ? "关卡 29" : "关卡 3");
  }
}

// The home design with the component `type` taken off the element `panel` of its overlay, in a
// folder of this test's own (inside the program's scratch folder, gone when it ends).
harness::Options HomeWithoutComponent(const std::string& panel, const std::string& type) {
  static const harness::ScratchDir scratch("home-test");
  // The fixture's constructor calls this, and the test's name is already known at that point.
  // Naming the folder after it keeps tests from overwriting one another's design.
  const auto dir = scratch / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(dir);
  platform::Json doc = platform::design::ReadDocument(
      std::filesystem::path(FLOORBOUND_ASSETS_DIR) / "screens/home.json", "home.json");
  for (auto& root : doc["roots"]) {
    if (root["name"] != "UI") continue;
    auto& children = root["children"];
    for (auto& child : children) {
      if (child.value("name", "") != panel) continue;
      auto& components = child["components"];
      for (auto it = components.begin(); it != components.end(); ++it)
        if ((*it)["type"] == type) {
          // Erasing makes the iterator unusable, so the loop is left at once and at most one
          // component of the type goes.
          components.erase(it);
          break;
        }
    }
  }
  // The unnamed stream closes at the end of this statement, so the document is completely written
  // before the options hand its path on.
  std::ofstream(dir / "home.json") << doc.dump();
  return harness::Options().Screens(
      {"screens/boot.json", (dir / "home.json").string(), "screens/level.json"});
}

class HomeWithoutShopTest : public HomeFixture {
 protected:
  // The element SkinShop stays in the design and loses its SkinSelect component alone, so the step
  // finds the panel but not what it needs on it.
  HomeWithoutShopTest() : HomeFixture(HomeWithoutComponent("SkinShop", "SkinSelect")) {}
};

TEST_F(HomeWithoutShopTest, AFailedStepIsLoggedAndTheStepsAfterItAreSkipped) {
  // Has to exist before Open, because the error is logged while the screen is being created.
  platform::log::LogCapture log;
  // Level 8 and a raised building give the later steps something to change: had they run, the
  // label would read 8 and the castle would show.
  Open([](Player& p) {
    p.curLevelIndex = 8;
    p.world.castles[0].buildings[0].index = 3;
  });
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "skin shop"));
  EXPECT_TRUE(MusicPlaying()) << "the steps before it ran";
  EXPECT_FALSE(Shown("Map/Map1/Castle1")) << "the world map's redraw comes after it";
  EXPECT_EQ(h.LabelText("UI/StartButton/LevelText"), "关卡 1");
}

}  // namespace
}  // namespace game
