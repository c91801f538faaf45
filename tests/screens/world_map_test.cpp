/*
 * Exercises building on the castle maps: offers, prices, payment, the hammer and smoke animation,
 * marks and map changes. A test prepares the profile in a callback, opens the home screen, clicks
 * a building or a row of the build window, then compares the stored or live profile with what is
 * shown. The profile counts castles and buildings from 0, while element paths and pictures count
 * from 1: castles[0].buildings[4] is Map1/Castle5, and at level 3 its picture is earth-53. A
 * building's level runs from 0, unbuilt, to 5, finished.
 */
#include "screens/world_map.h"

#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/label.h"
#include "profile/util_helper.h"
#include "screens/home_fixture.h"

namespace game {
namespace {

using test::HomeFixture;

class WorldMapTest : public HomeFixture {
 protected:
  // Needs an open home screen, since the result is dereferenced at once.
  WorldMap& Map() { return *UtilHelper::FindObjectOfTypeAll<WorldMap>(); }
  void OpenBuildWindow() {
    h.Click("UI/BuildButton");
    h.AdvanceMs(300);  // the pop-in
    ASSERT_TRUE(Shown("UI/BuildWindow"));
  }
  /// What a row offers: "build", "upgrade", "disabled" or "done".
  std::string Offer(int r) {
    // The button names are appended, not chosen, so a row that wrongly shows two buttons gives
    // "buildupgrade" and one that shows none gives "". Neither matches an expected offer.
    const bool right = Shown(Row(r, "Right"));
    std::string out;
    if (!right) out = "done";
    if (right && Shown(Row(r, "Right/DisableButton"))) out += "disabled";
    if (right && Shown(Row(r, "Right/BuildButton"))) out += "build";
    if (right && Shown(Row(r, "Right/UpgradeButton"))) out += "upgrade";
    return out;
  }
  // Looks at 6 x 7 = 42 buildings by their own flags, because only one map is shown at a time and
  // a building on a hidden map has to count too.
  int BuiltOnMaps() {
    int n = 0;
    for (int k = 1; k <= 6; ++k)
      for (int b = 1; b <= 7; ++b)
        n += h.Find("Map/Map" + std::to_string(k) + "/Castle" + std::to_string(b))->ActiveSelf();
    return n;
  }
};

TEST_F(WorldMapTest, ANewProfileHasNothingBuiltAndCannotPayForAnyRow) {
  Open();
  EXPECT_EQ(h.LabelText("UI/StartButton/LevelText"), "关卡 1");
  EXPECT_EQ(BuiltOnMaps(), 0);
  EXPECT_TRUE(Shown("Map/Map1"));
  EXPECT_FALSE(Shown("UI/BuildWindow"));
  for (const char* mark : {"UI/BuildButton/Noti", "UI/MapButton/Noti", "Map/CastleNoti"})
    EXPECT_FALSE(Shown(mark)) << mark;

  OpenBuildWindow();
  for (int r = 0; r < 7; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(h.LabelText(Row(r, "Right/Cost")), "1000");
    EXPECT_EQ(Offer(r), "disabled");
    EXPECT_EQ(Stars(r), 0);
    EXPECT_EQ(h.Fill(Row(r, "Left/ProgressBar/Progress")), 0.0f);
    // An unbuilt row previews level 1, so row 2 shows earth-31. There is no step from one level to
    // the next yet, hence no arrow and no second picture.
    EXPECT_EQ(Pic(Row(r, "Left/Upgrade/From")), "earth-" + std::to_string(r + 1) + "1");
    EXPECT_FALSE(Shown(Row(r, "Left/Upgrade/Arrow")));
    EXPECT_FALSE(Shown(Row(r, "Left/Upgrade/To")));
    EXPECT_FALSE(Shown(Row(r, "DoneIcon")));
  }
}

TEST_F(WorldMapTest, BuildingWithExactlyTheIntoPriceHammersThenSmokesThenShowsTheBuilding) {
  Open([](Player& p) { p.coin = 1000; });
  EXPECT_TRUE(Shown("UI/BuildButton/Noti"));
  EXPECT_TRUE(Shown("Map/CastleNoti"));
  OpenBuildWindow();
  EXPECT_EQ(Offer(0), "build");
  OneShots();
  h.Click(Row(0, "Right/BuildButton"));

  // Paid and saved at once; the window goes, the hammer comes.
  EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
  // The coins and the new level are in the store before the animation starts, so the purchase
  // doesn't depend on the animation reaching its end. Only the map waits for it.
  EXPECT_EQ(Stored()["coin"], 0);
  EXPECT_EQ(Stored()["world"]["castles"][0]["buildings"][0]["index"], 1);
  EXPECT_EQ(h.LabelText("UI/Coins/Amount"), "0");
  EXPECT_FALSE(Shown("UI/BuildWindow"));
  EXPECT_TRUE(Shown("Map/Map1/Hammer"));
  EXPECT_FALSE(Shown("Map/Map1/Castle1")) << "the map changes only when the hammer is done";

  // The waits add up from the click: 600, 1900, 2100, 2300 and 3200 ms. They place the start of
  // the smoke between 1.9 and 2.1 s, and the new building between 2.3 and 3.2 s.
  h.AdvanceMs(600);
  // The hammer and the smoke stand two units above the building's own position; the small
  // tolerance allows for float rounding.
  const platform::Vec3 target =
      h.Find("Map/Map1/Castle1")->WorldPosition() + platform::Vec3{0, 2, 0};
  const platform::Vec3 at = h.Find("Map/Map1/Hammer")->WorldPosition();
  EXPECT_NEAR(at.x, target.x, 1e-3);
  EXPECT_NEAR(at.y, target.y, 1e-3);
  EXPECT_NE(h.Find("Map/Map1/Hammer")->Rect().rotation, 0.0f) << "it rocks";

  h.AdvanceMs(1300);  // 1.9 s in: still hammering
  EXPECT_FALSE(Shown("Map/Map1/Smoke"));
  h.AdvanceMs(200);
  platform::Element* smoke = h.Find("Map/Map1/Smoke");
  ASSERT_TRUE(smoke->ActiveInHierarchy());
  auto* particles = smoke->GetComponent<platform::ParticleSystem>();
  EXPECT_TRUE(particles->Enabled() && particles->IsPlaying());
  EXPECT_EQ(smoke->Rect().scale.x, 50.0f);
  EXPECT_NEAR(smoke->WorldPosition().y, target.y, 1e-3);
  // Two readings 200 ms apart have to be exactly equal, so even a slow leftover movement fails.
  // The hammer itself stays visible until the building appears.
  const float stopped = h.Find("Map/Map1/Hammer")->Rect().rotation;
  h.AdvanceMs(200);
  EXPECT_EQ(h.Find("Map/Map1/Hammer")->Rect().rotation, stopped) << "the rocking stopped";
  EXPECT_TRUE(Shown("Map/Map1/Hammer"));

  h.AdvanceMs(900);  // 3 s in
  EXPECT_FALSE(Shown("Map/Map1/Hammer"));
  EXPECT_TRUE(Shown("Map/Map1/Castle1"));
  EXPECT_EQ(Pic("Map/Map1/Castle1"), "earth-11");
  EXPECT_FALSE(Shown("Map/Map1/Plot1")) << "its plot goes";
  EXPECT_FALSE(Shown("UI/BuildButton/Noti"));
  // It lands squashed out of the smoke and springs to its size.
  bool settling = false;
  // The scale is read before each of the 50 frames, so the squash is caught even if it shows only
  // on the first one. After them the scale has to be back at 1.
  for (int i = 0; i < 50; ++i, h.Frames(1))
    settling = settling || h.Find("Map/Map1/Castle1")->Rect().scale.y != 1.0f;
  EXPECT_TRUE(settling);
  EXPECT_FLOAT_EQ(h.Find("Map/Map1/Castle1")->Rect().scale.y, 1.0f);

  OpenBuildWindow();
  EXPECT_EQ(Stars(0), 1);
  // One level of five fills 1 / 5 = 0.2 of the bar. The next level costs 1500 and the balance is
  // 0, so the row is disabled.
  EXPECT_FLOAT_EQ(h.Fill(Row(0, "Left/ProgressBar/Progress")), 0.2f);
  EXPECT_EQ(h.LabelText(Row(0, "Right/Cost")), "1500");
  EXPECT_EQ(Offer(0), "disabled");
}

TEST_F(WorldMapTest, RowsShowLevelPriceStarsAndPreview) {
  struct Case {
    int building, level, coins;
    std::string offer, cost, from, to;
    int stars;
  };
  // The fields are building, level, coins, then what the row shows. Building 3 at level 2 previews
  // earth-42 and earth-43, and the step to level 3 costs 2000, so 1999 coins disable it. Level 0
  // has nothing to show as the next picture, because its only picture is already level 1. Level 5
  // has no next level and no price.
  const Case cases[] = {
      {3, 2, 2000, "upgrade", "2000", "earth-42", "earth-43", 2},
      {3, 2, 1999, "disabled", "2000", "earth-42", "earth-43", 2},
      {1, 4, 3000, "upgrade", "3000", "earth-24", "earth-25", 4},
      {6, 0, 1000, "build", "1000", "earth-71", "", 0},
      {5, 5, 99999, "done", "", "earth-65", "", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("building " + std::to_string(c.building + 1) + " at " + std::to_string(c.level));
    Open([&](Player& p) {
      p.coin = c.coins;
      p.world.castles[0].buildings.at(static_cast<size_t>(c.building)).index = c.level;
    });
    OpenBuildWindow();
    const int r = c.building;
    EXPECT_EQ(Offer(r), c.offer);
    if (!c.cost.empty()) {
      EXPECT_EQ(h.LabelText(Row(r, "Right/Cost")), c.cost);
    }
    EXPECT_EQ(Pic(Row(r, "Left/Upgrade/From")), c.from);
    EXPECT_EQ(Shown(Row(r, "Left/Upgrade/To")), !c.to.empty());
    EXPECT_EQ(Shown(Row(r, "Left/Upgrade/Arrow")), !c.to.empty());
    if (!c.to.empty()) {
      EXPECT_EQ(Pic(Row(r, "Left/Upgrade/To")), c.to);
    }
    EXPECT_EQ(Stars(r), c.stars);
    EXPECT_FLOAT_EQ(h.Fill(Row(r, "Left/ProgressBar/Progress")), c.level / 5.0f);
    EXPECT_EQ(Shown(Row(r, "DoneIcon")), c.level == 5);
    // At level 0 the row previews a building the map doesn't have yet, so the two pictures are
    // compared only from level 1 on.
    if (c.level > 0) {
      EXPECT_TRUE(Shown("Map/Map1/Castle" + std::to_string(r + 1)));
      EXPECT_EQ(Pic("Map/Map1/Castle" + std::to_string(r + 1)), c.from);
    }
    Player::Reset();
  }
}

TEST_F(WorldMapTest, TheMapAtCreationIsTheLastFullyBuiltCastle) {
  struct Case {
    std::vector<int> finished;
    int map;
  };
  // The highest finished castle decides, not how many are finished or whether those before it are.
  // Castle 3 alone gives map 3, castles 2 and 5 give map 5, and none gives map 0.
  for (const Case& c : {Case{{}, 0}, Case{{0, 1}, 1}, Case{{3}, 3}, Case{{2, 5}, 5}}) {
    SCOPED_TRACE(testing::PrintToString(c.finished));
    Open([&](Player& p) {
      for (int k : c.finished)
        for (Building& b : p.world.castles.at(static_cast<size_t>(k)).buildings) b.index = 5;
    });
    EXPECT_EQ(Map().curMap, c.map);
    // Checks all six maps, so a second map left visible fails as well as a wrong one.
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(Shown("Map/Map" + std::to_string(k + 1)), k == c.map) << "map " << k;
    Player::Reset();
  }
}

TEST_F(WorldMapTest, AnOfferThatNoLongerHoldsIsRefusedAndTheWindowShowsWhatHolds) {
  // The balance fell after the window was filled (another panel spent coins).
  Open([](Player& p) { p.coin = 1000; });
  OpenBuildWindow();
  // Changes the balance behind the open window. The row keeps its build button, so the click
  // reaches it and the refusal has to come from the check made at the press.
  P().SetCoin(400);
  h.Click(Row(0, "Right/BuildButton"));
  EXPECT_EQ(Stored()["coin"], 400);
  EXPECT_EQ(Stored()["world"]["castles"][0]["buildings"][0]["index"], 0);
  EXPECT_TRUE(Shown("UI/BuildWindow"));
  EXPECT_EQ(Offer(0), "disabled");
  EXPECT_FALSE(Shown("Map/Map1/Hammer"));

  // The building was finished meanwhile: it never reaches level 6.
  Player::Reset();
  Open([](Player& p) {
    p.coin = 5000;
    p.world.castles[0].buildings[2].index = 4;
  });
  OpenBuildWindow();
  // The row still offers the step from level 4 to 5, but the live building is now at 5. Accepting
  // the press would charge for a level that doesn't exist.
  Earth().buildings[2].index = 5;
  h.Click(Row(2, "Right/UpgradeButton"));
  EXPECT_EQ(P().Coin(), 5000);
  EXPECT_EQ(Earth().buildings[2].index, 5);
  EXPECT_EQ(Offer(2), "done");
  EXPECT_TRUE(Shown(Row(2, "DoneIcon")));

  // A row filled for level 1 does not build level 2 at the old price.
  Player::Reset();
  Open([](Player& p) {
    p.coin = 5000;
    p.world.castles[0].buildings[4].index = 1;
  });
  OpenBuildWindow();
  // The row was filled for the step to level 2 at 1500, and the next step now costs 2000. The
  // press changes nothing and fills the row again with the new price, which 5000 coins still
  // cover, so the player can press once more.
  Earth().buildings[4].index = 2;
  h.Click(Row(4, "Right/UpgradeButton"));
  EXPECT_EQ(P().Coin(), 5000);
  EXPECT_EQ(Earth().buildings[4].index, 2);
  EXPECT_EQ(h.LabelText(Row(4, "Right/Cost")), "2000");
  EXPECT_EQ(Offer(4), "upgrade");
}

TEST_F(WorldMapTest, MarksFollowWhatCanBePaidForAndVisitsSwitchMaps) {
  Open([](Player& p) {
    p.coin = 1500;
    for (Building& b : p.world.castles[0].buildings) b.index = 1;  // 1500 each: affordable
    for (Building& b : p.world.castles[1].buildings) b.index = 5;  // finished
    for (Building& b : p.world.castles[2].buildings) b.index = 2;  // 2000 each: too dear
  });
  EXPECT_EQ(Map().curMap, 1) << "desert is the last finished castle";
  EXPECT_FALSE(Shown("UI/BuildButton/Noti"));
  EXPECT_FALSE(Shown("Map/CastleNoti"));
  EXPECT_TRUE(Shown("UI/MapButton/Noti"));
  // With 1500 coins, map 0 can be raised at 1500, map 1 is finished, map 2 asks 2000, and maps 3
  // to 5 are unbuilt at 1000 a building. The flags are read directly because the maps window is
  // still closed.
  const std::vector<bool> visits = {true, false, false, true, true, true};
  for (size_t k = 0; k < visits.size(); ++k) {
    const std::string noti =
        "UI/MapsWindow/Window/Content/Maps/Visit" + std::to_string(k + 1) + "/Noti";
    EXPECT_EQ(h.Find(noti)->ActiveSelf(), visits[k]) << "map " << k;
  }

  h.Click("UI/MapButton");
  h.AdvanceMs(300);
  OneShots();
  h.Click("UI/MapsWindow/Window/Content/Maps/Visit1");
  EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
  EXPECT_FALSE(Shown("UI/MapsWindow"));
  EXPECT_EQ(Map().curMap, 0);
  EXPECT_TRUE(Shown("Map/Map1"));
  EXPECT_FALSE(Shown("Map/Map2"));
  // The build button's mark speaks for the map on show: dark on the finished desert, lit here.
  EXPECT_TRUE(Shown("UI/BuildButton/Noti"));
  ASSERT_TRUE(Shown("Map/CastleNoti"));
  EXPECT_NEAR(h.Find("Map/CastleNoti")->WorldPosition().x,
              h.Find("Map/Map1/Castle1")->WorldPosition().x, 1e-3)
      << "the map's mark stands over the first building to pay for";

  OpenBuildWindow();
  EXPECT_EQ(Offer(0), "upgrade");
  h.Click(Row(0, "Right/UpgradeButton"));
  EXPECT_EQ(P().Coin(), 0);
  // Waits past the 3 s animation, since the map's picture changes only at its end. With no coins
  // left, the marks go out.
  h.AdvanceMs(3100);
  EXPECT_FALSE(Shown("UI/BuildButton/Noti"));
  EXPECT_FALSE(Shown("UI/MapButton/Noti"));
  EXPECT_EQ(Pic("Map/Map1/Castle1"), "earth-12");
}

TEST_F(WorldMapTest, ATapOnABuildingItsPlotOrTheMapsMarkOpensTheWindowAtThatBuilding) {
  Open([](Player& p) {
    // 1200 coins cover an unbuilt building at 1000 but not the tower's next level at 1500, so the
    // map's mark has one clear place, row 0.
    p.coin = 1200;
    p.world.castles[0].buildings[1].index = 1;  // the tower stands (1500 to raise: too dear)
  });
  EXPECT_FALSE(Shown("Map/Map1/Plot2")) << "a building takes the place of its plot";
  EXPECT_TRUE(Shown("Map/Map1/Castle2"));
  EXPECT_TRUE(Shown("Map/Map1/Plot4"));
  // Collects all highlighted rows, so a highlight left over from an earlier tap shows up as a
  // second entry.
  auto marked = [&] {
    std::vector<int> rows;
    for (int r = 0; r < 7; ++r)
      if (Shown(Row(r, "Highlight"))) rows.push_back(r);
    return rows;
  };
  struct Case {
    const char* tap;
    int row;
  };
  // The mark stands over the first building to pay for: the house, 1000 to build.
  for (const Case& c :
       {Case{"Map/Map1/Plot4", 3}, Case{"Map/Map1/Castle2", 1}, Case{"Map/CastleNoti", 0}}) {
    SCOPED_TRACE(c.tap);
    OneShots();
    h.Click(c.tap);
    h.AdvanceMs(300);
    ASSERT_TRUE(Shown("UI/BuildWindow"));
    EXPECT_EQ(marked(), std::vector<int>{c.row});
    EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
    // The next tap aims at the map, which the open window would cover.
    h.Click("UI/BuildWindow/Window/Close");
  }
  OpenBuildWindow();
  EXPECT_EQ(marked(), std::vector<int>{}) << "the build button marks no building";
  const char* names[] = {"民居", "塔楼", "城门", "教堂", "风车", "集市", "城堡"};
  for (int r = 0; r < 7; ++r) EXPECT_EQ(h.LabelText(Row(r, "Left/Name")), names[r]);
}

TEST_F(WorldMapTest, TheWindmillsSailsTurnOverItsPicture) {
  Open([](Player& p) { p.world.castles[0].buildings[4].index = 3; });
  ASSERT_TRUE(Shown("Map/Map1/Castle5/Sails"));
  EXPECT_EQ(Pic("Map/Map1/Castle5/Sails"), "earth-53-sails");
  const float before = h.Find("Map/Map1/Castle5/Sails")->Rect().rotation;
  h.AdvanceMs(1000);
  EXPECT_NE(h.Find("Map/Map1/Castle5/Sails")->Rect().rotation, before);
  // The build window shows them too, on the windmill only.
  OpenBuildWindow();
  EXPECT_EQ(Pic(Row(4, "Left/Upgrade/From/Sails")), "earth-53-sails");
  EXPECT_EQ(Pic(Row(4, "Left/Upgrade/To/Sails")), "earth-54-sails");
  // Reads the sails' own flag, so they must be switched off themselves and not just hidden by a
  // parent.
  EXPECT_FALSE(h.Find(Row(0, "Left/Upgrade/From/Sails"))->ActiveSelf());
}

TEST_F(WorldMapTest, TheBuildWindowClosesWithItsButtonAndWithATapOnTheBackdrop) {
  Open();
  for (const char* closer : {"UI/BuildWindow/Window/Close", "UI/BuildWindow/Dim"}) {
    OpenBuildWindow();
    OneShots();
    // The backdrop's centre lies under the window, so an ordinary click on it would hit the
    // window. The tap goes to a corner instead, after a raycast has shown that the backdrop is
    // what lies there.
    if (std::string(closer).ends_with("Dim")) {
      const platform::Vec2 corner{40, 40};  // outside the window
      EXPECT_EQ(h.engine().GetRenderer().Raycast(corner), h.Find(closer));
      h.ClickAt(corner);
    } else {
      h.Click(closer);
    }
    EXPECT_FALSE(Shown("UI/BuildWindow")) << closer;
    EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK}) << closer;
  }
}

TEST_F(WorldMapTest, PanelsPopInFromFourFifthsWithAnOvershoot) {
  Open();
  h.Click("UI/BuildButton");
  platform::Element* window = h.Find("UI/BuildWindow/Window");
  // The click has already run two frames, so the scale has left 0.8 but must still be below 0.9.
  EXPECT_LT(window->Rect().scale.x, 0.9f);
  float peak = 0;
  // The peak is taken over 25 frames because the overshoot lasts only part of them; the final
  // scale alone wouldn't show it.
  for (int i = 0; i < 25; ++i) {
    h.Frames(1);
    peak = std::max(peak, window->Rect().scale.x);
  }
  EXPECT_GT(peak, 1.0f) << "out-back overshoots";
  EXPECT_FLOAT_EQ(window->Rect().scale.x, 1.0f);
}

}  // namespace
}  // namespace game
