/*
 * Drives the name popup through the whole game with a fake HTTP client: clicks, queued text and
 * key presses go in, and the labels, the player's profile, its stored copy and the request URL are
 * checked. The fixture logs a player in and has each request answered with success, so a save runs
 * to its end within a few frames. Most tests enter the home screen, close its panels and press the
 * leaderboard button, which opens the popup as long as the profile has no name. The flag tests
 * instead check that the country table, the flag list and the dropdown's options keep the same
 * order.
 */
#include "screens/set_info.h"

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "content/country_table.h"
#include "platform/core/resources.h"
#include "platform/render/renderer.h"
#include "platform/text/texts.h"
#include "profile/platform_account.h"
#include "screens/panel_fixture.h"

namespace game {
namespace {

// Ends in a slash, so a control's name can be appended to it directly.
constexpr const char* kPopup = "UI/SetInfo/Window/Content/";

class SetInfoTest : public test::PanelTest {
 protected:
  // Settings, user id and session token are all needed before a save: without the id or the token
  // the popup reports a failure and sends nothing.
  SetInfoTest() {
    // A platform that takes every name (its own rules are tested against the real one).
    PlatformAccount::SetSettings({"https://platform.test", "00112233445566778899aabbccddeeff"});
    EXPECT_TRUE(h.engine().Store().Set(PlatformAccount::UID_KEY, "1234567890"));
    PlatformAccount::SetToken(std::string(64, 'c'));
    // An errno of 1 is what the popup takes as success; an answer without it counts as failed and
    // would leave the name unsaved.
    h.http.SetHandler([](const platform::HttpRequest&) {
      return platform::FakeHttpClient::Ok(R"({"errno":1,"msg":"ok","data":{}})");
    });
  }
  // The settings are static and outlive the fixture, so they are cleared for the tests that
  // follow.
  ~SetInfoTest() override { PlatformAccount::SetSettings({}); }

  SetInfo& Info() { return *h.Find("UI/SetInfo")->GetComponent<SetInfo>(); }
  platform::Dropdown& Countries() {
    return *h.Find(std::string(kPopup) + "Country")->GetComponent<platform::Dropdown>();
  }
  // The click gives the field the focus, and the queued text reaches it only when the next frame
  // runs.
  void Type(const std::string& name) {
    h.Click(std::string(kPopup) + "Username");
    h.backend.QueueText(name);
    h.Frames(1);
  }
  void Save() { h.Click(std::string(kPopup) + "Save"); }
  // A hidden warning reads as empty, whatever text its label still holds.
  std::string Warning() {
    return h.Visible(std::string(kPopup) + "Warning") ? h.LabelText(std::string(kPopup) + "Warning")
                                                      : "";
  }
  /// The open list's items that are shown.
  std::vector<platform::Element*> ShownRows() {
    // The pointers are borrowed from the list, which keeps owning the items. Scrolling changes
    // which items are active, so take the rows again after a drag.
    std::vector<platform::Element*> out;
    for (const auto& item : Countries().Items()->Children())
      if (item->ActiveSelf()) out.push_back(item.get());
    return out;
  }
};

TEST_F(SetInfoTest, EveryCountryOfTheTableHasAFlagFile) {
  const auto flags = SetInfo::LoadFlags("data/country_flags.json");
  // Both sizes must hold before the loop, which uses one index for the flags and the table.
  ASSERT_EQ(CountryTable().size(), 230u);
  ASSERT_EQ(flags.size(), 230u);
  std::set<std::string> files;
  for (size_t i = 0; i < flags.size(); ++i) {
    SCOPED_TRACE(CountryTable()[i]);
    ASSERT_FALSE(flags[i].Empty());
    const std::filesystem::path file = platform::Resources::Root() / flags[i].path;
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    files.insert(flags[i].path);
  }
  // The set drops duplicates, so 230 paths from 230 flags means that each is different.
  EXPECT_EQ(files.size(), 230u) << "two countries share a flag";
  // The data file names no country the table lacks.
  const auto doc = platform::Resources::LoadJson("data/country_flags");
  ASSERT_TRUE(doc);
  EXPECT_EQ((*doc)["codes"].size(), 230u);
}

TEST_F(SetInfoTest, GetFlagFindsTheNameAfterTheLastBar) {
  EnterHome();
  CloseAll();
  const std::string vietNam = Info().GetFlag("Viet Nam").path;
  EXPECT_NE(vietNam.find("/vn.svg"), std::string::npos);
  struct Case {
    const char* asked;
    bool found;
  };
  // Only the text behind the last bar is compared, whole and with its case: "1|2|Viet Nam" looks
  // up "Viet Nam", while "Viet Nam|" looks up an empty name and gets an empty flag.
  for (const Case c :
       {Case{"x|Viet Nam", true}, Case{"1|2|Viet Nam", true}, Case{"|Viet Nam", true},
        Case{"viet nam", false}, Case{"Viet Nam|", false}, Case{"Viet", false}}) {
    EXPECT_EQ(Info().GetFlag(c.asked).path, c.found ? vietNam : "") << c.asked;
  }
  EXPECT_EQ(Info().GetFlag("Kosovo").path, "art/flags/xk.svg");
  EXPECT_EQ(Info().countryNames.size(), 230u);
}

TEST_F(SetInfoTest, DotAndPopupWhileTheProfileHasNoName) {
  EnterHome();
  CloseAll();
  EXPECT_TRUE(Noti("NameButton"));
  // The second round shows that closing the popup without a name changes nothing: the button
  // brings it up again.
  for (int i = 0; i < 2; ++i) {
    CloseAll();
    h.Click("UI/LeaderboardButton");
    EXPECT_TRUE(h.Visible("UI/SetInfo"));
    EXPECT_FALSE(h.Visible("UI/Leaderboard"));
    EXPECT_TRUE(Noti("NameButton"));
  }
  EXPECT_EQ(Countries().options.size(), 1u + 230u) << "the designed choice, then the table";
  // Option 0 is the designed choice, so option n is table entry n - 1; 222 is entry 221, Viet Nam.
  EXPECT_EQ(Countries().options[222].text, "越南") << "in the player's language";
  EXPECT_NE(Countries().options[222].picture.path.find("vn.svg"), std::string::npos);
}

TEST_F(SetInfoTest, OnlyTheEmptyNameIsRefused) {
  EnterHome();
  CloseAll();
  h.Click("UI/LeaderboardButton");
  Save();
  EXPECT_EQ(Warning(), "名字不能为空！");
  EXPECT_TRUE(h.Visible("UI/SetInfo"));
  EXPECT_TRUE(
      h.Find(std::string(kPopup) + "Save")->GetComponent<platform::Button>()->Interactable());
  EXPECT_EQ(P().name, "");

  // Spaces are not trimmed, so three of them pass as a name and are stored as typed.
  Type("   ");
  Save();
  h.Frames(2);  // the platform's answer
  EXPECT_EQ(P().name, "   ");
  EXPECT_EQ(StoredProfile()["name"], "   ");
  EXPECT_FALSE(h.Visible("UI/SetInfo"));
}

TEST_F(SetInfoTest, AChineseNameAndACountryFarDownTheList) {
  EnterHome();
  CloseAll();
  h.Click("UI/LeaderboardButton");
  h.Click(std::string(kPopup) + "Username");
  h.engine().GetInput().SetComposition("wang");  // the IME composes ...
  h.Frames(1);
  const std::string caret = platform::TextInput::CARET;
  EXPECT_EQ(h.LabelText(std::string(kPopup) + "Username/Text"), "wang" + caret);
  // The composition is emptied before the commit, and the label must then hold the committed text
  // alone, without "wang".
  h.engine().GetInput().SetComposition("");
  h.backend.QueueText("王小明");  // ... and commits
  h.Frames(1);
  EXPECT_EQ(h.LabelText(std::string(kPopup) + "Username/Text"), "王小明" + caret);

  h.Click(std::string(kPopup) + "Country");
  ASSERT_TRUE(Countries().IsExpanded());
  const platform::Element* list = Countries().List();
  auto rows = ShownRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_LT(rows.size(), 20u) << "only the rows in the viewport are shown";
  EXPECT_EQ(rows.front()->Name(), "Item 0");
  // Rows are sorted for display but keep their option number in their name: Albania is shown
  // second here, though option 1 is Andorra.
  EXPECT_EQ(rows[1]->GetComponentInChildren<platform::Label>()->Text(), "阿尔巴尼亚")
      << "in pinyin order, after the designed choice";
  // Drag the list up until Viet Nam is shown, then pick it.
  const platform::Vec2 centre = h.ScreenCenter(*list);
  const std::string vietNam = std::string(kPopup) + "Country/List/Content/Item 222";
  // Stops once the item becomes active, or after 60 drags. A missing item ends the loop too, and
  // the assertion below then reports it.
  for (int i = 0; i < 60 && h.TryFind(vietNam) && !h.TryFind(vietNam)->ActiveSelf(); ++i)
    h.Drag(centre - platform::Vec2{0, 200}, centre + platform::Vec2{0, 200}, 6);  // upward
  ASSERT_TRUE(h.TryFind(vietNam));
  rows = ShownRows();
  EXPECT_LT(rows.size(), 20u);
  EXPECT_NE(rows.front()->Name(), "Item 0");
  h.Click(vietNam);
  EXPECT_FALSE(Countries().IsExpanded());
  EXPECT_EQ(h.LabelText(std::string(kPopup) + "Country/Label"), "越南");

  Save();
  h.Frames(2);  // the platform's answer
  EXPECT_EQ(P().name, "王小明");
  EXPECT_EQ(P().country, "Viet Nam");
  EXPECT_EQ(StoredProfile()["name"], "王小明");
  EXPECT_EQ(StoredProfile()["country"], "Viet Nam");
  EXPECT_FALSE(h.Visible("UI/SetInfo"));
  EXPECT_FALSE(Noti("NameButton"));
  EXPECT_TRUE(h.Visible("UI/Leaderboard"));

  // From now on the button opens the leaderboard, also after a restart.
  h.Find("UI/Leaderboard")->SetActive(false);
  Restart();
  EnterHome();
  CloseAll();
  EXPECT_FALSE(Noti("NameButton"));
  h.Click("UI/LeaderboardButton");
  EXPECT_TRUE(h.Visible("UI/Leaderboard"));
  EXPECT_FALSE(h.Visible("UI/SetInfo"));
}

TEST_F(SetInfoTest, FewerFlagsThanNamesOfferOnlyTheFirstNames) {
  EnterHome();
  CloseAll();
  // Must come before the click, since opening the popup fills the options. Three flags against 230
  // names give three countries plus the designed choice; that the flags are alike does not matter.
  Info().countries = {{"art/flags/xk.svg"}, {"art/flags/xk.svg"}, {"art/flags/xk.svg"}};
  h.Click("UI/LeaderboardButton");
  ASSERT_EQ(Countries().options.size(), 1u + 3u);
  EXPECT_EQ(Countries().options[1].text, "安道尔");
  EXPECT_EQ(Countries().options[3].text, "阿富汗");
  EXPECT_EQ(Info().GetFlag("Albania").path, "") << "no flag behind the third";
}

TEST_F(SetInfoTest, TheSearchNarrowsTheListAndTheTableNameIsWhatIsKept) {
  std::string sent;
  h.http.SetHandler([&](const platform::HttpRequest& r) {
    // Other requests, such as the home screen sending the level, pass through the same handler and
    // must not overwrite the one under test.
    if (r.url.find(SetInfo::SET_INFO_PATH) != std::string::npos) sent = r.url;
    return platform::FakeHttpClient::Ok(R"({"errno":1,"msg":"ok","data":{}})");
  });
  // Pinyin is searched in English too: "zhong" finds both countries whose Chinese names start with
  // it, and the English names then decide which comes first.
  struct Case {
    platform::Language language;
    const char* query;
    const char* shown;  // the country found first, as the list and the caption show it
  } cases[] = {
      {platform::Language::ZhHans, "zg", "中国"},
      {platform::Language::ZhHans, "中", "中非"},  // 中非 before 中国, as pinyin sorts them
      {platform::Language::En, "zhong", "Central African Republic"},
      {platform::Language::En, "china", "China"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    platform::Texts::SetLanguage(c.language);
    // The case before has saved "Mo"; with a name left in the profile the button would open the
    // leaderboard instead of the popup.
    Player::Instance().name.clear();
    EnterHome();
    CloseAll();
    h.Click("UI/LeaderboardButton");
    h.Click(std::string(kPopup) + "Search");
    h.backend.QueueText(c.query);
    h.Frames(1);
    ASSERT_TRUE(Countries().IsExpanded()) << "the list opens with what it finds";
    const auto rows = ShownRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->GetComponentInChildren<platform::Label>()->Text(), c.shown);
    // 中国 among what was found; pick it.
    platform::Element* china = nullptr;
    // Looked up by item name, because China is not the first row in each case: "中" and "zhong" put
    // the Central African Republic ahead of it.
    for (platform::Element* row : rows)
      if (row->Name() == "Item 45") china = row;  // the designed choice, then China at 44
    ASSERT_NE(china, nullptr);
    h.Click(std::string(kPopup) + "Country/List/Item 45");
    EXPECT_FALSE(Countries().IsExpanded());
    EXPECT_EQ(h.LabelText(std::string(kPopup) + "Search/Text"), "") << "the search is done";
    Type("Mo");
    Save();
    h.Frames(2);
    EXPECT_EQ(P().country, "China") << "the table's name, whatever the language";
    EXPECT_EQ(StoredProfile()["country"], "China");
    EXPECT_NE(sent.find("&country=China"), std::string::npos) << sent;
  }
}

TEST_F(SetInfoTest, ASearchThatFindsNothingSaysSo) {
  EnterHome();
  CloseAll();
  h.Click("UI/LeaderboardButton");
  h.Click(std::string(kPopup) + "Search");
  h.backend.QueueText("qqqq");
  h.Frames(1);
  EXPECT_FALSE(Countries().IsExpanded());
  EXPECT_TRUE(h.Visible(std::string(kPopup) + "NoMatch"));
  // The field still has the focus, so three presses cut "qqqq" down to "q" and the list opens
  // again without another click.
  h.PressKey(platform::keys::Backspace);
  h.PressKey(platform::keys::Backspace);
  h.PressKey(platform::keys::Backspace);
  EXPECT_TRUE(Countries().IsExpanded()) << "\"q\" finds Qatar";
  EXPECT_FALSE(h.Visible(std::string(kPopup) + "NoMatch"));
}

}  // namespace
}  // namespace game
