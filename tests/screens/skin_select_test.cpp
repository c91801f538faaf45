/*
 * Drives the skin shop from the home screen and compares its cards with the saved profile. A test
 * opens the home screen with a profile prepared in a callback, opens the shop by its button,
 * clicks cards and reads back buttons, marks, coins and skins. Cards count from 0 and skin ids
 * from 1, so card k holds skin k + 1. Getting a skin and wearing it are separate steps: the first
 * extends ownedSkinId, a tap on an owned preview changes curSkinId. The ad tests hold the ads back
 * and let them answer step by step.
 */
#include "screens/skin_select.h"

#include <gtest/gtest.h>

#include "ads/game_sdk.h"
#include "level/hero_renderer.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "profile/util_helper.h"
#include "screens/home_fixture.h"

namespace game {
namespace {

using test::HomeFixture;

// The shipped skins, by card: 1 the starting coin skin, 2 (1500), 3 (3000), 5 (6000) and
// 6 (10000) coin skins, 4 and 7 ad skins, 8 to 10 achievement skins.
constexpr int SKIN2 = 1, SKIN3 = 2, AD4 = 3, AD7 = 6, ACH8 = 7;

class SkinSelectTest : public HomeFixture {
 protected:
  // Lets the panel finish opening before the cards are used. A failed assertion leaves only this
  // helper, not the test that called it.
  void OpenShop() {
    h.Click("UI/SkinButton");
    h.AdvanceMs(300);
    ASSERT_TRUE(Shown("UI/SkinShop"));
  }
  /// The buttons a card shows besides its preview.
  std::string Buttons(int k) {
    // Names are joined with spaces, as in "BuyButton AdsButton", so a result equal to one name
    // also proves that the other three are hidden.
    std::string out;
    for (const char* b : {"BuyButton", "BuyDisableButton", "AdsButton", "AchievementButton"})
      if (Shown(Card(k, b))) out += out.empty() ? b : std::string(" ") + b;
    return out;
  }
  // Both marks have to show; a card with just one of them doesn't count as worn.
  bool Worn(int k) { return Shown(Card(k, "Used")) && Shown(Card(k, "DockDeactive/DockActive")); }
  // Reads the stored profile, not the live one, so a skin that was added but not saved is missed
  // here.
  std::vector<int32_t> Owned() { return Stored()["ownedSkinId"].get<std::vector<int32_t>>(); }
};

TEST_F(SkinSelectTest, ANewProfileWearsTheStartingSkinAndSeesHowToGetTheOthers) {
  Open();
  OpenShop();
  EXPECT_TRUE(Worn(0));
  EXPECT_EQ(Buttons(0), "");
  for (int k = 1; k < 10; ++k) EXPECT_FALSE(Shown(Card(k, "Used"))) << k;
  EXPECT_EQ(Buttons(SKIN2), "BuyDisableButton");
  EXPECT_EQ(h.LabelText(Card(SKIN2, "BuyDisableButton")), "1500");
  EXPECT_EQ(Buttons(AD4), "AdsButton");
  EXPECT_EQ(h.LabelText(Card(AD4, "AdsButton")), "观看广告");
  EXPECT_EQ(Buttons(ACH8), "AchievementButton");
  EXPECT_EQ(h.LabelText(Card(ACH8, "AchievementButton")), "成就获得");
  EXPECT_FALSE(Shown("UI/SkinButton/Noti"));
  // Each preview wears its own skin.
  for (int k = 0; k < 10; ++k) {
    auto* g = h.Find(Card(k, "Hero"))->GetComponentInChildren<platform::SkeletonGraphic>(true);
    EXPECT_EQ(g->SkinName(), "captain" + std::to_string(k + 1));
    EXPECT_EQ(g->CurrentAnimation(), "idle");
  }
}

TEST_F(SkinSelectTest, ACoinSkinAtExactlyTheBalanceIsBoughtButNotWorn) {
  // The balance equals the price, which tests that the comparison includes equality; one coin less
  // is covered by the disabled button's test.
  Open([](Player& p) { p.coin = 1500; });
  EXPECT_TRUE(Shown("UI/SkinButton/Noti"));
  OpenShop();
  EXPECT_EQ(Buttons(SKIN2), "BuyButton");
  EXPECT_EQ(h.LabelText(Card(SKIN2, "BuyButton")), "1500");
  // The result is dropped on purpose: it clears the sounds played so far, so the next call returns
  // only those of the purchase.
  OneShots();
  h.Click(Card(SKIN2, "BuyButton"));
  EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
  EXPECT_EQ(Stored()["coin"], 0);
  EXPECT_EQ(Owned(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Stored()["curSkinId"], 1);
  EXPECT_EQ(Buttons(SKIN2), "");
  EXPECT_TRUE(Worn(0));
  EXPECT_FALSE(Worn(SKIN2));
  // With 1500 - 1500 = 0 coins no other skin can be bought, so the shop's mark goes out at once.
  EXPECT_FALSE(Shown("UI/SkinButton/Noti"));
  EXPECT_EQ(h.LabelText("UI/Coins/Amount"), "0");

  // An owned skin is never paid for again, whatever calls for it.
  P().SetCoin(5000);
  // Calls the method directly because the card of an owned skin has no button left to click.
  // Without the check for ownership the balance would fall to 3500.
  UtilHelper::FindObjectOfTypeAll<SkinSelect>()->BuySkin(Config::Instance()->skins[SKIN2]);
  EXPECT_EQ(Stored()["coin"], 5000);
  EXPECT_EQ(Owned(), (std::vector<int32_t>{1, 2}));
}

TEST_F(SkinSelectTest, TheShopMarkLightsOnlyForACoinSkinThatCanBeBought) {
  struct Case {
    int coins;
    std::vector<int32_t> owned;
    bool mark;
  };
  const Case cases[] = {
      {1499, {1}, false},                // the cheapest is dearer
      {3000, {1, 2, 3}, false},          // the affordable ones are owned
      {3000, {1, 2}, true},              // skin 3 at exactly the balance
      {999999, {1, 2, 3, 5, 6}, false},  // every coin skin owned; ad skins never light it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins");
    Open([&](Player& p) {
      p.coin = c.coins;
      p.ownedSkinId = c.owned;
    });
    EXPECT_EQ(Shown("UI/SkinButton/Noti"), c.mark);
    // Drops this case's player, so the next Open starts from a new profile and no coins or skins
    // carry over.
    Player::Reset();
  }
}

TEST_F(SkinSelectTest, ADearSkinsDisabledButtonAndAnUnownedPreviewDoNothing) {
  Open([](Player& p) { p.coin = 1499; });
  OpenShop();
  EXPECT_EQ(Buttons(SKIN2), "BuyDisableButton");
  // Keeps the whole saved text, so the comparison below catches a change to any stored field, not
  // only to coins or skins.
  const std::string before = *h.Stored(KeyHelper::PLAYER_DATA_KEY);
  OneShots();
  h.Click(Card(SKIN2, "BuyDisableButton"));
  EXPECT_TRUE(OneShots().empty()) << "a disabled button is no button";
  h.Click(Card(SKIN3, "Hero"));
  EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK}) << "the preview is a button";
  EXPECT_EQ(*h.Stored(KeyHelper::PLAYER_DATA_KEY), before);
  EXPECT_TRUE(Worn(0));
  EXPECT_EQ(Buttons(SKIN2), "BuyDisableButton");
}

TEST_F(SkinSelectTest, TappingAnOwnedPreviewWearsItOnEveryHero) {
  Open([](Player& p) { p.ownedSkinId = {1, 3}; });
  OpenShop();
  h.Click(Card(SKIN3, "Hero"));
  EXPECT_EQ(Stored()["curSkinId"], 3);
  EXPECT_TRUE(Worn(SKIN3));
  EXPECT_FALSE(Worn(0));
  EXPECT_EQ(Buttons(0), "");
  // Covers the heroes of the home screen as well as the shop's. The list must not be empty, or the
  // loop would pass without checking anything.
  const auto heroes = UtilHelper::FindObjectsOfTypeAll<HeroRenderer>();
  ASSERT_FALSE(heroes.empty());
  for (HeroRenderer* r : heroes) {
    EXPECT_EQ(r->skeletonGraphic->SkinName(), "captain3") << r->GetElement()->Name();
    EXPECT_EQ(r->skeletonGraphic->CurrentAnimation(), "idle");
  }
  // The level screen's hero wears it too.
  h.Click("UI/SkinShop/Window/Close");
  // The shop is closed first: a harness click fails when another element lies over the target, as
  // an open panel would.
  h.Click("UI/StartButton");
  h.AdvanceMs(600);
  ASSERT_EQ(h.ActiveScreen(), game::ScreenId::Level);
  for (HeroRenderer* r : UtilHelper::FindObjectsOfTypeAll<HeroRenderer>())
    EXPECT_EQ(r->skeletonGraphic->SkinName(), "captain3");
}

class SkinAdsTest : public SkinSelectTest {
 protected:
  // Set in the constructor, which GoogleTest runs before SetUp, so the fixture sees it before
  // anything is opened.
  SkinAdsTest() { holdAds = true; }
};

TEST_F(SkinAdsTest, TheAdButtonsWaitMarkShowsExactlyWhileNoVideoIsReady) {
  Open();
  OpenShop();
  ASSERT_FALSE(GameSDK::IsRewardVideoReady()) << "the SDK has not answered yet";
  EXPECT_TRUE(Shown(Card(AD4, "AdsButton/Fetch")));
  EXPECT_TRUE(Shown(Card(AD7, "AdsButton/Fetch")));
  Settle();  // initialised, a video loaded
  ASSERT_TRUE(GameSDK::IsRewardVideoReady());
  EXPECT_FALSE(Shown(Card(AD4, "AdsButton/Fetch")));
  EXPECT_FALSE(Shown(Card(AD7, "AdsButton/Fetch")));

  // The watched video is used up: the mark is back until the next one has loaded.
  h.Click(Card(AD7, "AdsButton"));
  // The steps are kept apart so that the moment between two videos can be seen: the first is used
  // up and the next isn't loaded, so both ad cards have to wait, not just the one clicked.
  ads->sdk().DeliverPending();
  h.Frames(2);
  ASSERT_FALSE(GameSDK::IsRewardVideoReady());
  EXPECT_TRUE(Shown(Card(AD4, "AdsButton/Fetch")));
  h.AdvanceMs(200);
  Settle();
  // Card 6 holds skin 7, and the reward adds it to the starting skin.
  EXPECT_EQ(Owned(), (std::vector<int32_t>{1, 7}));
  EXPECT_EQ(Buttons(AD7), "") << "an owned ad skin shows no button";
  EXPECT_FALSE(Worn(AD7)) << "not worn until its preview is tapped";
  ASSERT_TRUE(GameSDK::IsRewardVideoReady());
  EXPECT_FALSE(Shown(Card(AD4, "AdsButton/Fetch")));
}

TEST_F(SkinAdsTest, AnAdRewardAfterTheHomeScreenWentKeepsTheSkin) {
  Open();
  Settle();
  OpenShop();
  h.Click(Card(AD4, "AdsButton"));  // the video starts…
  ads->sdk().DeliverPending();
  h.Frames(1);
  // The shop that asked for the video goes with its screen, so the reward has to reach the profile
  // without it. The reward must not lead back to the home screen either, as the last check shows.
  h.engine().Screens().Load(game::ScreenId::Level);  // …and the home screen goes before it ends
  h.Frames(2);
  ASSERT_EQ(h.ActiveScreen(), game::ScreenId::Level);
  h.AdvanceMs(200);
  Settle();  // the reward comes
  EXPECT_EQ(Owned(), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(h.ActiveScreen(), game::ScreenId::Level);
}

}  // namespace
}  // namespace game
