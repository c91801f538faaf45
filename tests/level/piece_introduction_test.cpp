// The first time a player meets a kind of piece, the level shows a card with it before the
// first drag; a card once closed never comes back, on a retry or after a restart.
#include "level/piece_introduction.h"

#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "profile/key_helper.h"
#include "profile/seen_pieces.h"

namespace level_test {
namespace {

using game::Game;

constexpr const char* CARD = "UI/Introduction/Cover/Card/";

class PieceIntroductionTest : public LevelFixture {
 protected:
  void OpenWithCards(int n) { Open(n, false); }
  std::string CardName() { return h.LabelText(std::string(CARD) + "Name"); }
  int Pictures() {
    return h.Visible(std::string(CARD) + "Picture1") + h.Visible(std::string(CARD) + "Picture2");
  }
  void CloseCard() {
    h.Click(CARD_BUTTON);
    h.AdvanceMs(400);
  }
  /// The game started again on the same store: nothing of the last run is in memory.
  void Restart() {
    game::Player::ForgetCurrent();
    Game::ResetClassState();
  }
};

TEST_F(PieceIntroductionTest, ANewPieceIsShownOnceBeforeTheFirstDragAndNeverAgain) {
  UseLevels({MakeLevel(5, {{{{EnemyType::Monster1, 1}}}}),
             MakeLevel(5, {{{{EnemyType::Sword, 6}}, {{EnemyType::Monster1, 3}}}})});
  OpenWithCards(2);
  ASSERT_TRUE(CardShown());
  EXPECT_EQ(CardName(), "长剑");
  EXPECT_FALSE(h.LabelText(std::string(CARD) + "Rule").empty());
  EXPECT_EQ(Pictures(), 1);
  // While the card is up it covers the level: the hero cannot be dragged.
  Drop(0, 0);
  h.AdvanceMs(200);
  EXPECT_EQ(Game::CurrentTower, -1);
  EXPECT_FALSE(game::SeenPieces::Introduced("sword"));
  if (CardShown()) CloseCard();
  EXPECT_FALSE(CardShown());
  EXPECT_TRUE(game::SeenPieces::Introduced("sword"));
  // Stored under a key of its own; the profile document does not know of it.
  const auto stored = h.Stored(game::KeyHelper::SEEN_PIECES_KEY);
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->find("sword"), std::string::npos);
  EXPECT_EQ(h.Stored(game::KeyHelper::PLAYER_DATA_KEY)->find("sword"), std::string::npos);
  Drop(0, 0);
  EXPECT_EQ(Game::CurrentTower, 0) << "now the hero moves";

  // The same level again, and again after a restart: no card.
  OpenWithCards(2);
  EXPECT_FALSE(CardShown());
  Restart();
  OpenWithCards(2);
  EXPECT_FALSE(CardShown());
  Drop(0, 1);
  EXPECT_EQ(Game::CurrentSlot, 1);
}

TEST_F(PieceIntroductionTest, ALevelsNewPiecesComeOneAfterAnotherAsThePlayerComesToThem) {
  // Tower 0 from the ground up: a monster behind a knife (met first), a key, the lock's floor;
  // then gold in tower 1. A plain monster has no card.
  UseLevels({MakeLevel(5, {{{{EnemyType::Monster1, 1}}}}),
             MakeLevel(5, {{{{EnemyType::Monster1, 1}, {EnemyType::Knife, 2}},
                            {{EnemyType::Key, 0}},
                            {{EnemyType::Lock, 0}, {EnemyType::Monster2, 2}}},
                           {{{EnemyType::Gold, 10}}}})});
  OpenWithCards(2);
  ASSERT_TRUE(CardShown());
  EXPECT_EQ(CardName(), "铁刀");
  CloseCard();
  EXPECT_EQ(CardName(), "钥匙和锁");
  EXPECT_EQ(Pictures(), 2) << "the key with its lock";
  CloseCard();
  EXPECT_EQ(CardName(), "金币");
  EXPECT_EQ(Pictures(), 1);
  // The game ends before the last card is closed: only that one comes again.
  Restart();
  OpenWithCards(2);
  ASSERT_TRUE(CardShown());
  EXPECT_EQ(CardName(), "金币");
  CloseCard();
  EXPECT_FALSE(CardShown());
  Restart();
  OpenWithCards(2);
  EXPECT_FALSE(CardShown());
}

TEST_F(PieceIntroductionTest, AnUnreadableRecordOnlyShowsTheCardsAgain) {
  ASSERT_TRUE(h.store.Set(game::KeyHelper::SEEN_PIECES_KEY, "{not json"));
  UseLevels(
      {MakeLevel(5, {{{{EnemyType::Monster1, 1}}}}), MakeLevel(5, {{{{EnemyType::Food, 20}}}})});
  OpenWithCards(2);
  ASSERT_TRUE(CardShown());
  CloseCard();
  EXPECT_TRUE(game::SeenPieces::Introduced("food"));
  ASSERT_TRUE(h.store.Set(game::KeyHelper::SEEN_PIECES_KEY, R"({"introduced": "food"})"));
  OpenWithCards(2);
  EXPECT_TRUE(CardShown()) << "a record of the wrong shape counts as empty";
}

}  // namespace
}  // namespace level_test
