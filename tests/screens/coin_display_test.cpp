/*
 * Checks that coin labels follow the player's balance and that CoinText writes amounts correctly.
 * The label tests load a small canvas, change the balance through Player and read the label's text
 * back. The text tests need no screen, only tables of amounts and expected strings.
 */
#include "screens/coin_display.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/text/texts.h"
#include "profile/game_test_fixture.h"
#include "screens/coin_text.h"

namespace game {
namespace {

class CoinDisplayTest : public test::GameTest {};

TEST_F(CoinDisplayTest, ShowsTheBalanceWhenFirstActiveAndFollowsItWhileHidden) {
  // The Shop starts inactive, so its label keeps "-" until something tells it the balance.
  h.LoadDesignJson(test::CanvasScreen(
      {test::CoinLabel("Shown", true),
       {{"name", "Shop"}, {"active", false}, {"children", {test::CoinLabel("Coins", true)}}}}));
  EXPECT_EQ(h.LabelText("Canvas/Shown"), "500");
  EXPECT_EQ(h.LabelText("Canvas/Shop/Coins"), "-") << "never shown yet";

  // A spending shows at once, everywhere.
  Player::Instance().SetCoin(230);
  // Read with no frame in between: a drop from 500 to 230 is not counted down.
  EXPECT_EQ(h.LabelText("Canvas/Shown"), "230");
  EXPECT_EQ(h.LabelText("Canvas/Shop/Coins"), "230");

  Player::Instance().coin = 9;  // changed without the property: labels are not told
  h.Find("Canvas/Shop")->SetActive(true);
  h.Frames(1);
  EXPECT_EQ(h.LabelText("Canvas/Shop/Coins"), "9") << "shows the balance when first active";
  EXPECT_EQ(h.LabelText("Canvas/Shown"), "230");
}

TEST_F(CoinDisplayTest, AGainCountsUpAndALargeBalanceIsWrittenShort) {
  h.LoadDesignJson(test::CanvasScreen({test::CoinLabel("Shown", true)}));
  Player::Instance().SetCoin(123'456'789);
  h.Frames(1);
  const std::string halfway = h.LabelText("Canvas/Shown");
  // The value after one frame depends on the frame's length, so only the two ends of the count are
  // ruled out.
  EXPECT_NE(halfway, "500") << "it has begun to count";
  EXPECT_NE(halfway, "1.234亿") << "and is not there yet";
  h.AdvanceMs(static_cast<int64_t>(CoinDisplay::COUNT_SECONDS * 1000) + 100);
  EXPECT_EQ(h.LabelText("Canvas/Shown"), "1.234亿");
}

TEST(CoinText, WritesLargeBalancesShortAndNeverRoundsUp) {
  // Four digits are kept and the rest is cut: 123,456 / 10,000 = 12.3456 gives 12.34万. Trailing
  // zeros go, and negatives are cut towards zero.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {99'999, "99999"},
      {100'000, "10万"},
      {123'456, "12.34万"},
      {1'234'567, "123.4万"},
      {12'345'678, "1234万"},
      {99'999'999, "9999万"},
      {100'000'000, "1亿"},
      {100'400'000, "1.004亿"},
      {123'456'789, "1.234亿"},
      {2'147'483'647, "21.47亿"},
      {-123'456, "-12.34万"},
  };
  for (const auto& [amount, text] : cases) EXPECT_EQ(CoinText(amount), text) << amount;
}

TEST(CoinText, InEnglishLargeBalancesGoByThousandsMillionsAndBillions) {
  platform::Texts::SetLanguage(platform::Language::En);
  const std::pair<int64_t, const char*> cases[] = {
      {99'999, "99999"},         {100'000, "100K"},     {123'456, "123.4K"},
      {999'999, "999.9K"},       {1'234'567, "1.234M"}, {99'999'999, "99.99M"},
      {2'147'483'647, "2.147B"}, {-123'456, "-123.4K"},
  };
  // EXPECT lets the loop go on after a mismatch, so the language is still put back below.
  for (const auto& [amount, text] : cases) EXPECT_EQ(CoinText(amount), text) << amount;
  platform::Texts::SetLanguage(platform::DEFAULT_LANGUAGE);
}

}  // namespace
}  // namespace game
