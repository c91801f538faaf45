/*
 * Checks that a settings panel, the live player and the stored profile agree. The first fixture
 * loads small inline screens, clicks rows and compares their On and Off marks with the saved
 * preferences. The second starts from the home screen, where a click on the language row switches
 * the texts, stores the choice and builds the screen again. Clicks go through the harness, which
 * runs frames, so the checks after them read a settled state.
 */
#include "screens/setting.h"

#include <gtest/gtest.h>

#include "platform/core/screen_manager.h"
#include "platform/text/texts.h"
#include "platform/ui/button.h"
#include "profile/game_test_fixture.h"
#include "profile/language_helper.h"
#include "screens/panel_fixture.h"

namespace game {
namespace {

using platform::Json;

class SettingTest : public test::GameTest {
 protected:
  /// "on" or "off" as a row of a panel shows it; "?" when both or neither are shown.
  std::string Row(const std::string& panel, const std::string& row) {
    // Reads each mark's own flag, not its visibility, so the rows of a panel that is itself hidden
    // can be compared too.
    const bool on = h.Find("Canvas/" + panel + "/" + row + "/On")->ActiveSelf();
    const bool off = h.Find("Canvas/" + panel + "/" + row + "/Off")->ActiveSelf();
    return on == off ? "?" : on ? "on" : "off";
  }
  // The order is fixed and the expected lists rely on it: {"off", "on", "off"} means vibration
  // off, music on, sound effects off.
  std::vector<std::string> Rows(const std::string& panel) {
    return {Row(panel, "Vibrate"), Row(panel, "Music"), Row(panel, "SoundFx")};
  }
  // Counts the handlers on a row's button; a panel that set itself up twice would give 2.
  size_t Listeners(const std::string& path) {
    return h.Find(path)->GetComponent<platform::Button>()->ListenerCount();
  }
};

TEST_F(SettingTest, PanelShowsThePreferencesWhenFirstActive) {
  Json doc = Player::Instance();
  // An untouched profile has all three on, so this mix can't appear by default. The live player is
  // dropped after the store is written and before the screen loads, so the panel has to show what
  // was stored.
  doc["preferences"] = {{"vibrate", false}, {"music", true}, {"soundEffect", false}};
  StoreProfile(doc);
  Player::ForgetCurrent();
  h.LoadDesignJson(test::CanvasScreen({test::SettingsPanel("Settings", true)}));
  EXPECT_EQ(Rows("Settings"), (std::vector<std::string>{"off", "on", "off"}));
}

TEST_F(SettingTest, TogglesFlipSaveAndRedrawEveryPanel) {
  h.LoadDesignJson(test::CanvasScreen(
      {test::SettingsPanel("Settings", true), test::SettingsPanel("Hidden", false)}));
  h.Click("Canvas/Settings/Vibrate");
  EXPECT_EQ(Rows("Settings"), (std::vector<std::string>{"off", "on", "on"}));
  EXPECT_EQ(Rows("Hidden"), (std::vector<std::string>{"off", "on", "on"}));
  // Compares text, so the order of the keys counts as well as their values.
  EXPECT_EQ(StoredProfile()["preferences"].dump(),
            R"({"vibrate":false,"music":true,"soundEffect":true})");
  h.Click("Canvas/Settings/Music");
  h.Click("Canvas/Settings/SoundFx");
  // The second press on this row turns vibration back on, while music and sound effects were
  // pressed once each: on, off, off.
  h.Click("Canvas/Settings/Vibrate");
  EXPECT_EQ(Rows("Hidden"), (std::vector<std::string>{"on", "off", "off"}));
  EXPECT_EQ(StoredProfile()["preferences"].dump(),
            R"({"vibrate":true,"music":false,"soundEffect":false})");

  // The clicks above have saved already, so the count is taken here and compared, not expected to
  // be zero.
  const int writes = store.writes;
  h.Find("Canvas/Settings")->GetComponent<Setting>()->Toggle("x");
  EXPECT_EQ(store.writes, writes) << "an unknown name changes nothing";
}

TEST_F(SettingTest, HiddenPanelUpdatedBeforeItWasShownSetsUpOnce) {
  h.LoadDesignJson(test::CanvasScreen({test::SettingsPanel("Settings", false)}));
  // The change reaches the panel before it was ever active. If both this update and the later
  // activation added button handlers, one press would flip music twice and leave it off.
  Player::Instance().Preferences().SetMusic(false);
  EXPECT_EQ(Rows("Settings"), (std::vector<std::string>{"on", "off", "on"}));
  h.Find("Canvas/Settings")->SetActive(true);
  h.Frames(1);
  for (const char* row : {"Vibrate", "Music", "SoundFx"})
    EXPECT_EQ(Listeners(std::string("Canvas/Settings/") + row), 1u) << row;
  h.Click("Canvas/Settings/Music");
  EXPECT_TRUE(Player::Instance().Preferences().Music()) << "one press flips once";
  EXPECT_EQ(Rows("Settings"), (std::vector<std::string>{"on", "on", "on"}));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class LanguageRowTest : public test::PanelTest {
 protected:
  static constexpr const char* kRow = "UI/Settings/Window/Content/Rows/Language";
  std::string Shown() { return h.LabelText(std::string(kRow) + "/Value/Text"); }
  std::string Title() { return h.LabelText("UI/Settings/Window/Header/Title"); }
};

TEST_F(LanguageRowTest, ThePickedLanguageShowsTheWholeScreenAgainWithThePanelOpenAndIsKept) {
  EnterHome();
  CloseAll();
  PanelFrame::Show(h.Find("UI/Settings"));
  h.AdvanceMs(300);
  EXPECT_EQ(Shown(), "简体中文");
  EXPECT_EQ(Title(), "设置");

  // Two languages take turns: this press goes from Chinese to English, the next one back.
  h.Click(kRow);
  h.Frames(1);
  EXPECT_EQ(platform::Texts::Current(), platform::Language::En);
  EXPECT_EQ(h.Stored(LanguageHelper::LANGUAGE_KEY), "en");
  EXPECT_TRUE(h.Visible("UI/Settings")) << "open again on the new screen";
  EXPECT_EQ(Title(), "Settings");
  EXPECT_EQ(Shown(), "English");
  EXPECT_EQ(h.LabelText("UI/Library/Window/Header/Title"), "Library") << "the whole screen";
  // The next start shows it too, whatever the settings and the system say.
  EXPECT_EQ(LanguageHelper::AtStart(h.engine().Store(), "zh-Hans", {"zh_CN.UTF-8"}),
            platform::Language::En);

  h.Click(kRow);
  h.Frames(1);
  EXPECT_EQ(platform::Texts::Current(), platform::Language::ZhHans);
  EXPECT_EQ(h.Stored(LanguageHelper::LANGUAGE_KEY), "zh-Hans");
  EXPECT_EQ(Title(), "设置");
}

TEST_F(LanguageRowTest, TheLevelScreensPanelHasNoLanguageRow) {
  // A new language builds the screen again, which would restart the level being played.
  h.LoadScreen(ScreenId::Level);
  // The assertion ends the test when there is no panel, because the line after it reads through
  // the pointer.
  const Setting* panel = h.engine().Screens().FindFirst<Setting>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->language);
}

}  // namespace
}  // namespace game
