#include "screens/leaderboard.h"

#include <gtest/gtest.h>

#include "screens/panel_fixture.h"

namespace game {
namespace {

/// Everything a subtree shows: names, activity, texts and pictures, depth first.
std::string Snapshot(const platform::Element& e) {
  std::string out = e.Name() + (e.ActiveSelf() ? "+" : "-");
  if (auto* l = e.GetComponent<platform::Label>()) out += "'" + l->text + "'";
  if (auto* i = e.GetComponent<platform::Image>())
    out += "[" + i->picture.path + (i->Enabled() ? "" : " off") + "]";
  out += "{";
  for (const auto& c : e.Children()) out += Snapshot(*c);
  return out + "}";
}

class LeaderboardTest : public test::PanelTest {};

TEST_F(LeaderboardTest, UpdatePanelChangesNothing) {
  EnterHome();
  Open("Leaderboard");
  platform::Element* panel = h.Find("UI/Leaderboard");
  auto* board = panel->GetComponent<Leaderboard>();
  const std::string before = Snapshot(*panel);
  const int writes = store.writes;
  const std::string profile = StoredProfile().dump();
  for (int i = 0; i < 3; ++i) board->UpdatePanel();
  h.Frames(2);
  EXPECT_EQ(Snapshot(*panel), before);
  EXPECT_EQ(store.writes, writes);
  EXPECT_EQ(StoredProfile().dump(), profile);
  EXPECT_EQ(board->page, 0);
  EXPECT_FALSE(board->isLocal);
}

TEST_F(LeaderboardTest, RowsTakeARankingWhenThereIsOne) {
  EnterHome();
  Open("Leaderboard");
  auto* board = h.Find("UI/Leaderboard")->GetComponent<Leaderboard>();
  ASSERT_EQ(board->presets.size(), 6u);
  board->ShowRows({{1, "小明", "China", 320}, {2, "Ana", "x|Brazil", 300}});
  EXPECT_EQ(h.LabelText("UI/Leaderboard/Window/Content/Row1/Name"), "小明");
  EXPECT_EQ(h.LabelText("UI/Leaderboard/Window/Content/Row2/Score"), "300");
  EXPECT_NE(h.Find("UI/Leaderboard/Window/Content/Row2/Flag")
                ->GetComponent<platform::Image>()
                ->picture.path.find("br.svg"),
            std::string::npos);
  EXPECT_FALSE(h.Visible("UI/Leaderboard/Window/Content/Row3"));
}

}  // namespace
}  // namespace game
