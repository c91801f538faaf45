#include "levels/evaluate_command.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "content/enemy_type.h"
#include "platform/util/json.h"

namespace game::levels_tool {
namespace {

using platform::Json;

Json Ask(const Json& question) { return Json::parse(Evaluate(question.dump())); }

Json Occupant(EnemyType type, int atk) { return {{"type", static_cast<int>(type)}, {"atk", atk}}; }

Json Meeting(EnemyType type, int atk, int heroAtk, bool hasKey = false) {
  return Ask({{"meet", Occupant(type, atk)}, {"heroAtk", heroAtk}, {"hasKey", hasKey}});
}

TEST(EvaluateCommandTest, AMeetingIsRuledAsTheLevelScreenRulesIt) {
  struct Case {
    const char* what;
    EnemyType type;
    int atk, heroAtk;
    bool hasKey;
    const char* end;
    int heroAfter;
    bool keyAfter;
  };
  const Case cases[] = {
      {"a weaker monster is absorbed", EnemyType::Monster3, 9, 10, false, "next", 19, false},
      {"an equal monster wins", EnemyType::Monster3, 10, 10, false, "lost", 10, false},
      {"food in single precision: 1.3f is a little below 1.3", EnemyType::Food, 13, 10, false,
       "next", 12, false},
      {"a trap that takes everything kills", EnemyType::Trap, -10, 10, false, "lost", 0, false},
      {"a key is kept", EnemyType::Key, 0, 10, false, "next", 10, true},
      {"a lock without the key ends the move", EnemyType::Lock, 0, 10, false, "endsMove", 10,
       false},
      {"a lock with it is passed", EnemyType::Lock, 0, 10, true, "next", 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Meeting(c.type, c.atk, c.heroAtk, c.hasKey),
              (Json{{"end", c.end}, {"heroAtk", c.heroAfter}, {"hasKey", c.keyAfter}}));
  }
}

// Two monsters on the first tower and a weak one on the third: which orders win depends on
// whether the third tower is in view before the first is cleared.
Json ThreeTowers() {
  auto floor = [](EnemyType type, int atk) { return Json{{"enemies", {Occupant(type, atk)}}}; };
  return {{"type", 0},
          {"heroAtk", 5},
          {"towers",
           {{{"slots", {floor(EnemyType::Monster2, 8)}}},
            {{"slots", {floor(EnemyType::Monster1, 1)}}},
            {{"slots", {floor(EnemyType::Monster1, 3)}}}}}};
}

TEST(EvaluateCommandTest, ALevelHasItsOrdersCountedWithTheTowersInViewAsked) {
  // All in view, hero 5: tower 0 (8) falls only last, after the two others in either order
  // (5+1+3 = 9 > 8); tower 0 first, or second, loses. Five orders, two of them winning.
  const Json all = Ask({{"level", ThreeTowers()}, {"towersInViewAtStart", -1}});
  EXPECT_EQ(all["winningOrders"], 2);
  EXPECT_EQ(all["totalOrders"], 5);
  EXPECT_EQ(all["solvable"], true);
  EXPECT_EQ(all["complete"], true);
  EXPECT_EQ(all["repeatableMoves"], false);
  ASSERT_EQ(all["drops"].size(), 3u);
  EXPECT_EQ(all["drops"].back(), Json::array({0, 0, 17}));

  // The third tower only once a tower is cleared: tower 0 first loses, tower 1 first leads to
  // a loss on tower 0 or the one win through tower 2.
  const Json two = Ask({{"level", ThreeTowers()}, {"towersInViewAtStart", 2}});
  EXPECT_EQ(two["winningOrders"], 1);
  EXPECT_EQ(two["totalOrders"], 3);
  EXPECT_EQ(two["drops"], Json::parse("[[1,0,6],[2,0,9],[0,0,17]]"));
}

TEST(EvaluateCommandTest, AQuestionThatCannotBeAnsweredSaysWhy) {
  Json unknownKind = ThreeTowers();
  unknownKind["towers"][0]["slots"][0]["enemies"][0]["type"] = 99;
  const struct {
    std::string question;
    std::string error;  // a part of it
  } cases[] = {
      {"{\"meet\":", "not JSON"},
      {"[1, 2]", "\"level\" or \"meet\""},
      {"{\"meet\": {\"type\": 0, \"atk\": 1}}", "heroAtk"},
      {"{\"meet\": {\"type\": 0, \"atk\": \"x\"}, \"heroAtk\": 5}", "atk"},
      {Json{{"level", unknownKind}}.dump(), "0 to 38"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    const Json answer = Json::parse(Evaluate(c.question));
    ASSERT_TRUE(answer.contains("error")) << answer.dump();
    EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos) << answer.dump();
  }
}

TEST(EvaluateCommandTest, EachLineGetsOneLineAndBlankLinesNone) {
  std::istringstream in(
      "{\"meet\": {\"type\": 0, \"atk\": 1}, \"heroAtk\": 5}\n\n  \nnot json\n"
      "{\"meet\": {\"type\": 0, \"atk\": 9}, \"heroAtk\": 5}");
  std::ostringstream out;
  EXPECT_EQ(EvaluateLines(in, out), 0);
  EXPECT_EQ(out.str(), "{\"end\":\"next\",\"heroAtk\":6,\"hasKey\":false}\n" +
                           Evaluate("not json") +
                           "\n{\"end\":\"lost\",\"heroAtk\":5,\"hasKey\":false}\n");
}

}  // namespace
}  // namespace game::levels_tool
