/*
 * Exercises the leaderboard panel on the real home screen in two ways: through UpdatePanel, with a
 * fake HTTP client that holds its answers back, and through ShowRows, with rows handed over
 * directly. The first way shows that asking for a page neither blocks nor touches the profile, the
 * second how a ranking becomes names, scores and flags. Account settings and profile values are
 * put in place before EnterHome, as creating the screen already uses them.
 */
#include "screens/leaderboard.h"

#include <gtest/gtest.h>

#include "profile/platform_account.h"
#include "screens/panel_fixture.h"

namespace game {
namespace {

/// Everything a subtree shows: names, activity, texts and pictures, depth first.
std::string Snapshot(const platform::Element& e) {
  // The sign is the element's own flag, whatever its parents do. An active label Title reading
  // "Top" without children gives Title+'Top'{}.
  std::string out = e.Name() + (e.ActiveSelf() ? "+" : "-");
  if (auto* l = e.GetComponent<platform::Label>()) out += "'" + l->text + "'";
  if (auto* i = e.GetComponent<platform::Image>())
    out += "[" + i->picture.path + (i->Enabled() ? "" : " off") + "]";
  // The braces keep nesting apart: B inside A gives A+{B+{}}, while B beside A gives A+{}B+{}.
  out += "{";
  for (const auto& c : e.Children()) out += Snapshot(*c);
  return out + "}";
}

class LeaderboardTest : public test::PanelTest {};

TEST_F(LeaderboardTest, UpdatePanelReturnsAtOnceAndTheLatestPageAloneIsShown) {
  PlatformAccount::SetSettings({"https://platform.test", "00112233445566778899aabbccddeeff"});
  EXPECT_TRUE(h.engine().Store().Set(PlatformAccount::UID_KEY, "1234567890"));
  PlatformAccount::SetToken(std::string(64, 'c'));
  // Every answer is the same page, held back until the test lets them come.
  h.http.SetHandler([](const platform::HttpRequest& r) {
    // Requests other than the ranking get a successful answer with empty data, so the home
    // screen's own traffic meets no error.
    return platform::FakeHttpClient::Ok(
        r.url.find("/v1/rank/list?") == std::string::npos
            ? R"({"errno":1,"msg":"ok","data":{}})"
            : R"({"errno":1,"msg":"ok","data":{"page":0,"total":1,"rows":[
                 {"rank":1,"name":"Ann","country":"China","level":9}],
                 "self":{"rank":0,"name":""}}})");
  });
  // Held before the home screen is entered, so requests made during its creation wait too.
  h.http.Hold(true);
  EnterHome();
  Open("Leaderboard");
  platform::Element* panel = h.Find("UI/Leaderboard");
  auto* board = panel->GetComponent<Leaderboard>();
  const std::string window = Snapshot(*panel->Find("Window/Header"));
  // The baselines are taken after the panel is open, so what opening it wrote or asked for is not
  // charged to UpdatePanel.
  const int writes = store.writes;
  const std::string profile = StoredProfile().dump();
  const size_t asked = h.http.Requests().size();
  for (int i = 0; i < 3; ++i) board->UpdatePanel();
  EXPECT_TRUE(h.Visible("UI/Leaderboard/Window/Content/Loading"));
  // Requests counts what was ever sent, Pending what still waits. Three calls send three requests,
  // yet one page is left waiting, because a newer call drops the page asked for before it.
  EXPECT_EQ(h.http.Requests().size(), asked + 3);
  EXPECT_EQ(h.http.Pending(), 2u) << "the level, and only the last of the pages";

  h.http.Hold(false);
  h.Frames(2);
  EXPECT_FALSE(h.Visible("UI/Leaderboard/Window/Content/Loading"));
  EXPECT_EQ(h.LabelText("UI/Leaderboard/Window/Content/Row1/Name"), "Ann");
  EXPECT_FALSE(h.Visible("UI/Leaderboard/Window/Content/Row2"));
  EXPECT_EQ(Snapshot(*panel->Find("Window/Header")), window);
  // The count catches a save that wrote the same content again, which comparing the profile's text
  // alone would miss.
  EXPECT_EQ(store.writes, writes);
  EXPECT_EQ(StoredProfile().dump(), profile);
  EXPECT_EQ(board->page, 0);
  EXPECT_FALSE(board->isLocal);
  // The settings are static and outlive this test, so they are emptied for the next one.
  PlatformAccount::SetSettings({});
}

TEST_F(LeaderboardTest, RowsTakeARankingWhenThereIsOne) {
  EnterHome();
  Open("Leaderboard");
  auto* board = h.Find("UI/Leaderboard")->GetComponent<Leaderboard>();
  ASSERT_EQ(board->presets.size(), 6u);
  board->ShowRows({{1, "小明", "China", 320}, {2, "Ana", "x|Brazil", 300}});
  EXPECT_EQ(h.LabelText("UI/Leaderboard/Window/Content/Row1/Name"), "小明");
  EXPECT_EQ(h.LabelText("UI/Leaderboard/Window/Content/Row2/Score"), "300");
  // The part after the bar picks the flag: "x|Brazil" ends up with br.svg. Only the file name is
  // looked for, so the picture folder may change.
  EXPECT_NE(h.Find("UI/Leaderboard/Window/Content/Row2/Flag")
                ->GetComponent<platform::Image>()
                ->picture.path.find("br.svg"),
            std::string::npos);
  EXPECT_FALSE(h.Visible("UI/Leaderboard/Window/Content/Row3"));
}

TEST_F(LeaderboardTest, TheOwnRowShowsTheLevelAndFlagAndLongNamesEndInAnEllipsis) {
  P().curLevelIndex = 37;
  P().country = "China";
  Player::Save();
  EnterHome();
  Open("Leaderboard");
  const std::string own = "UI/Leaderboard/Window/Content/Own/";
  EXPECT_EQ(h.LabelText(own + "Level"), "37");
  auto* flag = h.Find(own + "Flag")->GetComponent<platform::Image>();
  // A switched-off image can still carry a path, so being enabled is checked apart from the
  // picture.
  EXPECT_TRUE(flag->Enabled());
  EXPECT_NE(flag->picture.path.find("cn.svg"), std::string::npos) << flag->picture.path;
  // A name of the platform's 20 characters is kept whole; the row ends it in "…" where it
  // would run past (drawn by the renderer, see SdlRenderTest).
  const std::string twenty = "龙腾四海笑傲江湖天下无双独孤求败问鼎苍穹";
  auto* board = h.Find("UI/Leaderboard")->GetComponent<Leaderboard>();
  board->ShowRows({{1, twenty, "China", 37}});
  // The label keeps all 20 characters; shortening must not alter the text itself.
  EXPECT_EQ(h.LabelText("UI/Leaderboard/Window/Content/Row1/Name"), twenty);
  for (const std::string name : {"Row1/Name", "Own/Name"})
    EXPECT_EQ(
        h.Find("UI/Leaderboard/Window/Content/" + name)->GetComponent<platform::Label>()->overflow,
        platform::TextOverflow::Ellipsis)
        << name;
}

}  // namespace
}  // namespace game
