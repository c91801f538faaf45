/*
 * Checks when coin labels take the balance: on first becoming active, and at a change through
 * SetCoin, which reaches hidden labels too.
 */
#include "screens/coin_display.h"

#include <gtest/gtest.h>

#include "profile/game_test_fixture.h"

namespace game {
namespace {

class CoinDisplayTest : public test::GameTest {};

TEST_F(CoinDisplayTest, ShowsTheBalanceWhenFirstActiveAndFollowsItWhileHidden) {
  h.LoadDesignJson(test::CanvasScreen(
      {test::CoinLabel("Shown", true),
       {{"name", "Shop"}, {"active", false}, {"children", {test::CoinLabel("Coins", true)}}}}));
  EXPECT_EQ(h.LabelText("Canvas/Shown"), "500");
  EXPECT_EQ(h.LabelText("Canvas/Shop/Coins"), "-") << "never shown yet";

  Player::Instance().SetCoin(730);
  EXPECT_EQ(h.LabelText("Canvas/Shown"), "730");
  EXPECT_EQ(h.LabelText("Canvas/Shop/Coins"), "730");

  Player::Instance().coin = 9;  // changed without the property: labels are not told
  h.Find("Canvas/Shop")->SetActive(true);
  h.Frames(1);
  EXPECT_EQ(h.LabelText("Canvas/Shop/Coins"), "9") << "shows the balance when first active";
  // This label was active before the plain write to the field, so nothing makes it read the 9.
  EXPECT_EQ(h.LabelText("Canvas/Shown"), "730");
}

}  // namespace
}  // namespace game
