/*
 * Exercises the account platform's service through its request methods, on SQLite and on
 * PostgreSQL, and its rate limiter by itself. The fixture opens a database, builds a service on it
 * and hands it a clock that reads a member, so a test moves time by assigning that member. Its
 * helpers play the player's game: a login stores the session token and the credential that come
 * back, and later helper calls send them again, so a player logs in before being verified or
 * sending changes. Tests check the JSON answer and, where it matters, the stored record behind it.
 * Those that alter the options build a new service over the same database.
 */
#include "account/platform_service.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "boot/platform_fixture.h"
#include "platform/util/json.h"

namespace account {
namespace {

using namespace std::chrono;
using boot_test::MakeIdCard;
using boot_test::SECRET;
using platform::Json;

// 15:00 on a Wednesday in Beijing.
const sys_seconds WEDNESDAY = sys_days{year{2025} / March / 5} + hours{7};
// 12:00 UTC is 20:00 in Beijing (UTC+8). The tests on minors count from here: plus 48 hours is
// Sunday 20:00, plus 72 hours Monday 20:00.
const sys_seconds FRIDAY_EIGHT_PM = sys_days{year{2025} / March / 7} + hours{12};
// Born 1990-03-07, so 34 years old on WEDNESDAY and far from any age limit.
const std::string ADULT_ID = MakeIdCard("110105", "19900307");
// Born 2012-05-01, so 12 years old on WEDNESDAY and still a minor on each date these tests use.
const std::string MINOR_ID = MakeIdCard("310104", "20120501");

// The platform's rules on each engine of its database: SQLite (a file of the test's own) and
// PostgreSQL (a schema of the test's own in the deployment's server).
class PlatformServiceTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Runs before each test, once per engine. A skip or a failed ASSERT here keeps the test body
  // from running, so no test meets a null db or service.
  void SetUp() override {
    const auto where = boot_test::TestDatabase(GetParam(), dir);
    if (!where) GTEST_SKIP() << "no PostgreSQL: ctest starts one (scripts/deployment)";
    std::string error;
    db = PlayerDb::Open(*where, &error);
    ASSERT_NE(db, nullptr) << error;
    options.secret = SECRET;
    options.publicOrigin = "https://platform.test";
    // Captures the fixture, not a time: the service sees whatever `now` holds at the moment it
    // asks, so a test can move time without building the service again.
    options.clock = [this] { return now; };
    service = std::make_unique<PlatformService>(options, *db);
  }
  // The parameter is a `const char*`; the string_view makes this compare the characters rather
  // than the pointers.
  bool OnPostgres() const { return std::string_view(GetParam()) == "postgres"; }

  /// package_id, time and sign of a request made at `at` (now by default).
  Params SignedAt(std::optional<sys_seconds> at = std::nullopt,
                  const std::string& secret = SECRET) {
    // The sign covers the very text sent as `time`, so both come from one string. The order
    // package_id, time, sign is relied on: tests reach into the list by index 0, 1 and 2, and drop
    // the sign with pop_back.
    const std::string time = std::to_string(LocalTimeStamp(at.value_or(now)));
    return {{"package_id", "20"}, {"time", time}, {"sign", Sign("20", time, secret)}};
  }
  static Json Parse(const Reply& r) { return Json::parse(r.body); }
  // Appends and never replaces: a name already in `p` is then sent twice, which the service
  // refuses. `p` is a copy, so the caller's list stays as it was.
  static Params With(Params p, std::initializer_list<std::pair<std::string, std::string>> more) {
    for (const auto& m : more) p.push_back(m);
    return p;
  }
  // The same for a list already held as Params, such as the one Owner returns.
  static Params With(Params p, const Params& more) {
    p.insert(p.end(), more.begin(), more.end());
    return p;
  }

  /// Who asks: a client address of its own, and the credential of `userId`'s account as its
  /// game keeps it.
  Caller From(const std::string& userId = "") {
    // For a player without a stored credential, `operator[]` adds an empty entry, so the request
    // goes out with an empty credential instead of failing here.
    return {"203.0.113.7", userId.empty() ? "" : credentials[userId]};
  }
  /// A login (of a new player without `userId`) as that player's game sends it.
  Json LoginReply(const std::string& userId = "") {
    Params p = SignedAt();
    // Kept before user_id is added, because Verify appends a user_id of its own and a second one
    // would be refused as a repeated parameter.
    lastLogin = p;
    if (!userId.empty()) p.emplace_back("user_id", userId);
    const Json reply = Parse(service->Login(p, From(userId)));
    // Only a successful login updates the maps, and each value only when the answer carries it. A
    // returning player gets no credential again, so the one from the first login has to stay.
    if (reply["errno"] == 1) {
      const std::string id = std::to_string(reply["data"]["user_id"].get<int64_t>());
      if (reply["data"].contains("token")) tokens[id] = reply["data"]["token"];
      if (reply["data"].contains("credential")) credentials[id] = reply["data"]["credential"];
    }
    return reply;
  }
  /// The answer's data, or fails the test.
  Json LoginData(const std::string& userId = "") {
    const Json reply = LoginReply(userId);
    // An EXPECT, so a refused login is reported but the test goes on with whatever data the
    // refusal carried.
    EXPECT_EQ(reply["errno"], 1) << reply.dump();
    return reply["data"];
  }
  /// The player and the token of the player's last login.
  Params Owner(const std::string& userId) {
    // The token is empty for a player who has not been let in yet, since no session was stored.
    return {{"user_id", userId}, {"token", tokens[userId]}};
  }
  /// A new player, logged in, not yet through the real-name form.
  std::string NewPlayer() { return std::to_string(LoginData()["user_id"].get<int64_t>()); }
  /// A new player the platform lets in: verified as an adult of a number of its own.
  std::string NewAdmittedPlayer() {
    const std::string id = NewPlayer();
    // One card number verifies one account at a time, so each player needs a different one. The
    // counter supplies a three-digit sequence: the first player gets "001", the second "002".
    // Reusing a number would take the verification away from the earlier player.
    const std::string card =
        MakeIdCard("110105", "19900307", fmt::format("{:03}", ++admitted % 1000));
    EXPECT_EQ(Verify(id, card)["data"]["can_entry_game"], 1);
    return id;
  }
  /// A verification with the time and sign of the last login, from the player's game.
  Json Verify(const std::string& userId, const std::string& idCard,
              const std::string& name = "张三") {
    // Call it after a login of the same player. `lastLogin` holds only the latest login of
    // whichever player made it, and a verification whose time is not that of the player's own
    // login is refused as expired.
    const Json reply = Parse(service->SetIdCard(
        With(lastLogin, {{"user_id", userId}, {"id_card", idCard}, {"true_name", name}}),
        From(userId)));
    // A verification that lets the player in opens a session, so its token replaces the one stored
    // before. Refused or not let in, the player keeps the old entry.
    if (reply["data"].contains("token")) tokens[userId] = reply["data"]["token"];
    return reply;
  }

  boot_test::fs::path dir = boot_test::ScratchDir("platform_service_test");
  // Read by the service through options.clock and by SignedAt, so requests and server agree on the
  // time unless a test signs with another one.
  sys_seconds now = WEDNESDAY;
  ServiceOptions options;
  // Declared before `service`, so it is destroyed after it: the service is built on `*db` and must
  // not outlive it.
  std::unique_ptr<PlayerDb> db;
  std::unique_ptr<PlatformService> service;
  Params lastLogin;
  std::map<std::string, std::string> tokens;       ///< by player id
  std::map<std::string, std::string> credentials;  ///< by player id
  // GoogleTest makes a new fixture object for each test, so the sequence starts again at 001 every
  // time.
  int admitted = 0;
};

TEST_P(PlatformServiceTest, SignAndTimeDecideWhetherALoginIsAccepted) {
  Params twiceTimed = SignedAt();
  twiceTimed.push_back(twiceTimed[1]);
  Params badTime = SignedAt();
  // The sign still belongs to the original time, yet the expected answer is the one about the
  // format: the form of `time` is judged before the sign is.
  badTime[1].second = "17e8";
  Params unsigned_ = SignedAt();
  unsigned_.pop_back();
  Params otherPackage = SignedAt();
  otherPackage[0].second = "21";
  // Signed anew for package 21, so the sign is right and the package alone is the reason for the
  // refusal.
  otherPackage[2].second = Sign("21", otherPackage[1].second, SECRET);
  struct Case {
    const char* what;
    Params params;
    int status;
    int errnoValue;
    const char* msg;
  };
  // Two kinds of refusal: a malformed request (a parameter absent, repeated or not a number) gets
  // status 400, while a well-formed one that breaks a rule gets 200 with errno 0. The time window
  // includes its edge: 300 seconds off passes, 301 does not, in the past or in the future.
  const Case cases[] = {
      {"good", SignedAt(), 200, 1, "ok"},
      {"wrong secret", SignedAt(now, "ffffffffffffffffffffffffffffffff"), 200, 0, "签名错误"},
      {"300 seconds old", SignedAt(now - seconds{300}), 200, 1, "ok"},
      {"301 seconds old", SignedAt(now - seconds{301}), 200, 0,
       "请求时间与服务器时间相差过大，请校准设备时间"},
      {"301 seconds ahead", SignedAt(now + seconds{301}), 200, 0,
       "请求时间与服务器时间相差过大，请校准设备时间"},
      {"another package", otherPackage, 200, 0, "未知的应用"},
      {"time not decimal", badTime, 400, 0, "参数 time 应为十进制整数"},
      {"no sign", unsigned_, 400, 0, "缺少参数：sign"},
      {"time twice", twiceTimed, 400, 0, "参数重复：time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reply reply = service->Login(c.params, From());
    EXPECT_EQ(reply.status, c.status);
    const Json j = Parse(reply);
    EXPECT_EQ(j["errno"], c.errnoValue);
    EXPECT_EQ(j["msg"], c.msg);
    // `data` is an object even in a refusal; the helpers look inside it without checking for its
    // presence.
    EXPECT_TRUE(j["data"].is_object());
  }
}

TEST_P(PlatformServiceTest, ANewPlayerGetsANewIdAndKeepsItAtTheNextLogin) {
  const Json first = LoginData();
  EXPECT_EQ(first["need_real_name"], 1);
  EXPECT_EQ(first["privacy_url"], "https://platform.test/privacy");
  EXPECT_EQ(first["protocol_url"], "https://platform.test/agreement");
  const std::string id = std::to_string(first["user_id"].get<int64_t>());
  EXPECT_EQ(id.size(), 16u);
  const std::string other = NewPlayer();
  EXPECT_NE(other, id);
  // Sends both the id and the credential stored at the first login; the id alone would not bring
  // the account back.
  EXPECT_EQ(LoginData(id)["user_id"], first["user_id"]);
  // An id the platform never gave out (a reset database, a damaged store) starts afresh.
  for (const char* unknown : {"1000000000", "", "abc"}) {
    SCOPED_TRACE(unknown);
    // Sent without a credential. An id that cannot be found, is empty or is no number does not
    // make the login fail: it is treated like a login without one and gets a new id.
    Params p = With(SignedAt(), {{"user_id", unknown}});
    const Json data = Parse(service->Login(p, From()))["data"];
    EXPECT_NE(std::to_string(data["user_id"].get<int64_t>()), id);
  }
}

TEST_P(PlatformServiceTest, AVerifiedAdultEntersAndIsNotAskedAgain) {
  const std::string id = NewPlayer();
  const Json reply = Verify(id, ADULT_ID);
  EXPECT_EQ(reply["errno"], 1);
  EXPECT_EQ(reply["data"]["can_entry_game"], 1);
  // Three days make the first login's signed time far too old, so the next login is signed afresh
  // and the answer has to come from the stored verification.
  now += hours{24 * 3};
  EXPECT_EQ(LoginData(id)["need_real_name"], 0);
}

TEST_P(PlatformServiceTest, MinorsEnterOnlyInTheirHours) {
  const std::string id = NewPlayer();
  // It is Wednesday 15:00, outside the minors' hours. The verification itself succeeds (errno 1)
  // and is kept; only entry is refused, through can_entry_game and a message inside `data`.
  Json reply = Verify(id, MINOR_ID);
  EXPECT_EQ(reply["errno"], 1) << "verified";
  EXPECT_EQ(reply["data"]["can_entry_game"], 0);
  EXPECT_EQ(reply["data"]["msg"], PlatformService::MSG_MINOR_HOURS);

  // Later logins of the verified minor: refused outside the hours, let in during them.
  struct Case {
    const char* when;
    sys_seconds at;
    int errnoValue;
  };
  // The hour includes its start and excludes its end: 20:00:00 and 20:59:59 are in, 19:59:59 and
  // 21:00:00 are out. Sunday and Monday at the same time of day show that the weekday counts as
  // well.
  const Case cases[] = {
      {"Friday 19:59:59", FRIDAY_EIGHT_PM - seconds{1}, 0},
      {"Friday 20:00:00", FRIDAY_EIGHT_PM, 1},
      {"Friday 20:59:59", FRIDAY_EIGHT_PM + minutes{59} + seconds{59}, 1},
      {"Friday 21:00:00", FRIDAY_EIGHT_PM + hours{1}, 0},
      {"Sunday 20:10", FRIDAY_EIGHT_PM + hours{48} + minutes{10}, 1},
      {"Monday 20:10", FRIDAY_EIGHT_PM + hours{72} + minutes{10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    now = c.at;
    // Signed with the moved clock, so the request's own age is never the reason for a refusal.
    const Json login = LoginReply(id);
    EXPECT_EQ(login["errno"], c.errnoValue);
    if (c.errnoValue == 0) {
      EXPECT_EQ(login["msg"], PlatformService::MSG_MINOR_HOURS);
    } else {
      EXPECT_EQ(login["data"]["need_real_name"], 0);
      EXPECT_EQ(login["data"]["user_id"], std::stoll(id));
      EXPECT_TRUE(login["data"].contains("token")) << "let in: a session";
    }
  }

  // A verification inside the hours lets a new minor in at once.
  now = FRIDAY_EIGHT_PM + minutes{5};
  const std::string second = NewPlayer();
  // Born a day later than MINOR_ID, which makes it a different number; MINOR_ID itself would move
  // the verification from the first minor to this one.
  reply = Verify(second, MakeIdCard("310104", "20120502"));
  EXPECT_EQ(reply["data"]["can_entry_game"], 1);
}

// The year alone leaves 2025 - 2007 = 18 undecided: this player is 17 in March and 18 in June. The
// stored record cannot settle it, so the full number has to be sent again.
TEST_P(PlatformServiceTest, WhoTurnsEighteenThisYearIsCheckedByTheDate) {
  // Born 2007-06-01: a minor on 2025-03-05, an adult from 2025-06-01.
  const std::string card = MakeIdCard("440305", "20070601");
  const std::string id = NewPlayer();
  EXPECT_EQ(Verify(id, card)["data"]["can_entry_game"], 0);
  // Only the birth year is kept: after the birthday the platform asks for the number again
  // and then knows.
  now = sys_days{year{2025} / June / 4} + hours{7};  // a Wednesday
  // Wednesday 15:00 is outside the minors' hours, so being let in below can only come from
  // counting as an adult.
  EXPECT_EQ(LoginData(id)["need_real_name"], 1);
  EXPECT_EQ(Verify(id, card)["data"]["can_entry_game"], 1);
  EXPECT_EQ(LoginData(id)["need_real_name"], 0);
}

TEST_P(PlatformServiceTest, OneIdCardVerifiesOneAccountTheOneThatVerifiedLast) {
  const std::string first = NewPlayer();
  EXPECT_EQ(Verify(first, ADULT_ID)["errno"], 1);
  // Taken while the first account is still verified, to show further down that a session already
  // open loses its effect together with the verification.
  const std::string firstToken = tokens[first];
  // A player whose game lost its credential starts as a new player; the same number verifies
  // the new account, and the old one is no longer verified.
  const std::string second = NewPlayer();
  Json reply = Verify(second, ADULT_ID);
  EXPECT_EQ(reply["errno"], 1) << reply.dump();
  EXPECT_EQ(reply["data"]["can_entry_game"], 1);
  // The records are checked directly as well: verifying the second account has to clear the flag
  // on the first, or one number would stand for two accounts.
  EXPECT_TRUE(db->Find(std::stoll(second))->verified);
  EXPECT_FALSE(db->Find(std::stoll(first))->verified);
  EXPECT_EQ(LoginData(first)["need_real_name"], 1);
  EXPECT_EQ(Parse(service->UpdateRank(With(
                SignedAt(), {{"user_id", first}, {"token", firstToken}, {"level", "3"}})))["msg"],
            PlatformService::MSG_NOT_VERIFIED)
      << "its old session no longer changes anything";
  // The same number with a lowercase check character is the same number.
  const std::string lower = MakeIdCard("110105", "19491231", "002");
  std::string lowerX = lower;
  lowerX.back() = lowerX.back() == 'X' ? 'x' : lowerX.back();
  const std::string third = NewPlayer();
  EXPECT_EQ(Verify(third, lowerX)["errno"], 1);
  // The account was verified with the lowercase form but its stored hash equals that of the
  // uppercase one, so the number is brought to one form before hashing. Otherwise the two
  // spellings could verify two accounts.
  EXPECT_EQ(db->Find(std::stoll(third))->idHash, service->IdHash(lower));
  // A verified account may send its own number again, not another one.
  LoginData(second);
  EXPECT_EQ(Verify(second, ADULT_ID)["errno"], 1);
  EXPECT_EQ(Verify(second, MakeIdCard("110105", "19850101"))["msg"],
            "该账号已完成实名认证，不能更换身份证号码");
}

TEST_P(PlatformServiceTest, AVerificationCountsWhileItsLoginIsRecent) {
  const std::string id = NewPlayer();
  struct Case {
    const char* what;
    seconds later;
    bool ownLogin;
    const char* msg;
  };
  // The accepted case stands last because it changes the account. Its 1200 seconds are well past
  // the 300 allowed to a login request, which shows that a verification is measured by a longer
  // limit of its own.
  const Case cases[] = {
      {"another login's time", seconds{0}, false, "登录已过期，请重新启动游戏"},
      {"an hour and a second later", seconds{3601}, true, "登录已过期，请重新启动游戏"},
      {"twenty minutes later", seconds{1200}, true, "认证成功"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sys_seconds loggedIn = now;
    LoginData(id);
    now += c.later;
    // The other time is only five seconds off, properly signed and recent, so the refusal can only
    // come from its not being the time of this player's login.
    Params p = c.ownLogin ? lastLogin : SignedAt(loggedIn - seconds{5});
    const Json reply = Parse(service->SetIdCard(
        With(p, {{"user_id", id}, {"id_card", ADULT_ID}, {"true_name", "张三"}}), From(id)));
    const bool accepted = c.msg == std::string("认证成功");
    EXPECT_EQ(reply["errno"], accepted ? 1 : 0);
    // The text sits in different places: inside `data` when the verification succeeds, at the top
    // level when it is refused.
    EXPECT_EQ(accepted ? reply["data"].value("msg", "") : reply.value("msg", ""), c.msg);
  }
}

TEST_P(PlatformServiceTest, TheDatabaseHoldsNoIdCardNumberNameOrSessionTokenInTheClear) {
  if (OnPostgres()) GTEST_SKIP() << "reads the SQLite file's bytes";
  const std::string name = "欧阳娜娜";
  const std::string id = NewPlayer();
  const std::string credential = credentials[id];
  ASSERT_EQ(credential.size(), 64u);
  ASSERT_EQ(Verify(id, ADULT_ID, name)["errno"], 1);
  const std::string token = tokens[id];
  ASSERT_EQ(token.size(), 64u);
  ASSERT_EQ(Verify(NewPlayer(), MINOR_ID, "李小明")["errno"], 1);
  // Must come before the files are read, or pages not yet written could be absent from the search.
  // From here on the test asks the service for hashes only.
  db.reset();  // everything on disk
  std::string bytes;
  // In write-ahead mode SQLite keeps recent changes in the -wal file until they are moved to the
  // main one, so both are searched. A file that does not exist adds nothing to `bytes`.
  for (const char* file : {"players.sqlite3", "players.sqlite3-wal"}) {
    std::ifstream in(dir / file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    bytes += s.str();
  }
  // In an empty string every search below would find nothing and the test would pass without
  // having looked at any data.
  ASSERT_FALSE(bytes.empty());
  // Parts are searched for too: the number without its check character, the birth date, and each
  // half of the token and credential. A value stored cut or split would slip past a search for the
  // whole.
  for (const std::string& secret :
       {ADULT_ID, ADULT_ID.substr(0, 17), MINOR_ID, name, std::string("李小明"),
        std::string("19900307"), token, token.substr(0, 32), token.substr(32), credential,
        credential.substr(0, 32), credential.substr(32)})
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  // The counterpart of the loop above: these values must be found, which also proves that the
  // players' rows are in the bytes that were searched.
  EXPECT_NE(bytes.find(service->IdHash(ADULT_ID)), std::string::npos) << "the keyed hash is kept";
  EXPECT_NE(bytes.find(PlatformService::TokenHash(token)), std::string::npos)
      << "the token's hash is kept";
  EXPECT_NE(bytes.find(PlatformService::TokenHash(credential)), std::string::npos)
      << "the credential's hash is kept";
}

TEST_P(PlatformServiceTest, TheLeaderboardRanksNamedPlayersByLevel) {
  // Two rows a page spread the four ranked players over two pages. The service has to be built
  // again for the new size to count.
  options.rankPageSize = 2;
  service = std::make_unique<PlatformService>(options, *db);
  struct P {
    const char* name;
    const char* country;
    int level;
    std::string id;
  };
  P players[] = {{"Ann", "China", 12, ""},
                 {"Bo", "Japan", 30, ""},
                 {"Cai", "China", 30, ""},
                 {"Dee", "China", 5, ""}};
  for (P& p : players) {
    p.id = NewAdmittedPlayer();
    // Bo and Cai tie at level 30; the step gives them different times, and Bo, who got there
    // first, is expected ahead.
    now += seconds{1};  // Bo reaches 30 before Cai
    EXPECT_EQ(Parse(service->SetInfo(With(With(SignedAt(), Owner(p.id)),
                                          {{"name", p.name}, {"country", p.country}})))["errno"],
              1);
    EXPECT_EQ(Parse(service->UpdateRank(With(With(SignedAt(), Owner(p.id)),
                                             {{"level", std::to_string(p.level)}})))["errno"],
              1);
  }
  NewPlayer();  // without a name: not ranked
  // A lower level never replaces a higher one.
  service->UpdateRank(With(With(SignedAt(), Owner(players[1].id)), {{"level", "2"}}));

  // Sends no token: the ranking takes the player's id only to work out `self` and, for "local",
  // the country.
  auto list = [&](const std::string& who, const char* scope, int page) {
    return Parse(service->RankList(
        With(SignedAt(), {{"user_id", who}, {"scope", scope}, {"page", std::to_string(page)}})));
  };
  auto names = [](const Json& reply) {
    std::vector<std::string> out;
    for (const Json& row : reply["data"]["rows"]) out.push_back(row["name"]);
    return out;
  };
  // The order is Bo 30, Cai 30, Ann 12, Dee 5. Page 0 holds the first two, yet `self` still
  // reports Dee's rank 4 from the page after. The total of 4 leaves out the nameless player. Bo's
  // first place also shows that the late level 2 changed nothing.
  Json world = list(players[3].id, "world", 0);
  EXPECT_EQ(names(world), (std::vector<std::string>{"Bo", "Cai"}));
  EXPECT_EQ(world["data"]["total"], 4);
  EXPECT_EQ(world["data"]["self"]["rank"], 4);
  EXPECT_EQ(names(list(players[3].id, "world", 1)), (std::vector<std::string>{"Ann", "Dee"}));
  // Dee's country is China, so Bo of Japan drops out: Cai, Ann, Dee. Dee is third of three, and
  // ranks count within the scope.
  Json local = list(players[3].id, "local", 0);
  EXPECT_EQ(names(local), (std::vector<std::string>{"Cai", "Ann"}));
  EXPECT_EQ(local["data"]["self"]["rank"], 3);
  EXPECT_EQ(local["data"]["total"], 3);

  struct Bad {
    Params params;
    const char* msg;
  };
  // The last two carry no token, yet the answers name the unknown player and the old time: both
  // are checked before the token is.
  const Bad bad[] = {
      {With(With(SignedAt(), Owner(players[0].id)), {{"name", ""}, {"country", "China"}}),
       "名字应为1至20个字，不含控制字符或不可见字符"},
      {With(SignedAt(), {{"user_id", "42"}, {"name", "X"}, {"country", "China"}}), "用户不存在"},
      {With(SignedAt(now - seconds{400}),
            {{"user_id", players[0].id}, {"name", "X"}, {"country", "China"}}),
       "请求时间与服务器时间相差过大，请校准设备时间"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.msg);
    const Json reply = Parse(service->SetInfo(b.params));
    EXPECT_EQ(reply["errno"], 0);
    EXPECT_EQ(reply["msg"], b.msg);
  }
  EXPECT_EQ(list(players[0].id, "galaxy", 0)["errno"], 0);
}

constexpr const char* BAD_NAME = "名字应为1至20个字，不含控制字符或不可见字符";

TEST_P(PlatformServiceTest, TheNameAndRankingRequestsCheckSignTimeAndPlayer) {
  const std::string id = NewAdmittedPlayer();
  using Call = Reply (PlatformService::*)(const Params&);
  // `call` is a pointer to a member function, so one table of cases can run against every endpoint
  // listed; they share the same signature.
  struct Endpoint {
    const char* path;
    Call call;
    Params good;  // what follows user_id in a good request
  };
  const Endpoint endpoints[] = {
      {"setinfo", &PlatformService::SetInfo, {{"name", "Ann"}, {"country", "China"}}},
      {"rank/update", &PlatformService::UpdateRank, {{"level", "7"}}},
      {"rank/list", &PlatformService::RankList, {{"scope", "world"}, {"page", "0"}}},
  };
  auto tail = [](Params p, const Params& more) {
    p.insert(p.end(), more.begin(), more.end());
    return p;
  };
  for (const Endpoint& e : endpoints) {
    // Holds user_id and token together. The ranking does not need the token but accepts a request
    // that carries one.
    const Params player = Owner(id);
    struct Case {
      const char* what;
      Params params;
      int status;
      const char* msg;  // nullptr: accepted
    };
    // In "user_id twice" the token is repeated as well, and the repeated user_id is the one
    // reported. "nothing else" leaves out a different parameter for each endpoint, so it has no
    // common message to compare.
    const Case cases[] = {
        {"good", tail(tail(SignedAt(), player), e.good), 200, nullptr},
        {"wrong secret",
         tail(tail(SignedAt(now, "ffffffffffffffffffffffffffffffff"), player), e.good), 200,
         "签名错误"},
        {"301 seconds old", tail(tail(SignedAt(now - seconds{301}), player), e.good), 200,
         "请求时间与服务器时间相差过大，请校准设备时间"},
        {"no user_id", tail(SignedAt(), e.good), 400, "缺少参数：user_id"},
        {"an id never given", tail(tail(SignedAt(), {{"user_id", "1000000000"}}), e.good), 200,
         "用户不存在"},
        {"an id that is no number", tail(tail(SignedAt(), {{"user_id", "1e9"}}), e.good), 200,
         "用户不存在"},
        {"user_id twice", tail(tail(tail(SignedAt(), player), player), e.good), 400,
         "参数重复：user_id"},
        {"nothing else", tail(SignedAt(), player), 400, nullptr},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(e.path) + ": " + c.what);
      const Reply reply = (service.get()->*e.call)(c.params);
      EXPECT_EQ(reply.status, c.status);
      const Json j = Parse(reply);
      // A null message means accepted only together with status 200; with 400 it means refused,
      // with the wording left unchecked.
      if (c.msg == nullptr && c.status == 200) {
        EXPECT_EQ(j["errno"], 1) << j.dump();
      } else {
        EXPECT_EQ(j["errno"], 0);
        if (c.msg) {
          EXPECT_EQ(j["msg"], c.msg);
        }
      }
    }
  }

  // What each takes beyond the player.
  struct Value {
    Call call;
    Params params;
    const char* msg;  // nullptr: accepted
  };
  // Limits are tried on both sides where they matter: level 100 passes, 0 and 101 do not; size 50
  // passes, 0 and 51 do not. Spaces alone make a valid name, and an empty country is allowed while
  // "china" in lowercase is not. The joiners inside the family emoji are accepted because they
  // stand between characters they join; at the start of "Ann" one is refused.
  const Value values[] = {
      {&PlatformService::SetInfo, {{"name", "   "}, {"country", ""}}, nullptr},
      {&PlatformService::SetInfo, {{"name", "王 & 小明"}, {"country", "Viet Nam"}}, nullptr},
      {&PlatformService::SetInfo,
       {{"name", "👨‍👩‍👧 ❤️"}, {"country", ""}},
       nullptr},
      {&PlatformService::SetInfo, {{"name", ""}, {"country", "China"}}, BAD_NAME},
      {&PlatformService::SetInfo, {{"name", std::string(21, 'x')}, {"country", "China"}}, BAD_NAME},
      {&PlatformService::SetInfo, {{"name", "a\nb"}, {"country", "China"}}, BAD_NAME},
      {&PlatformService::SetInfo, {{"name", "\xff"}, {"country", "China"}}, BAD_NAME},
      // Invisible, or turning the text around: a zero-width space, a right-to-left override,
      // a direction mark, a Hangul filler, a soft hyphen, a joiner with nothing to join.
      {&PlatformService::SetInfo, {{"name", "Ann\u200b"}, {"country", ""}}, BAD_NAME},
      {&PlatformService::SetInfo, {{"name", "\u202eAnn"}, {"country", ""}}, BAD_NAME},
      {&PlatformService::SetInfo, {{"name", "A\u200fnn"}, {"country", ""}}, BAD_NAME},
      {&PlatformService::SetInfo, {{"name", "\u3164"}, {"country", ""}}, BAD_NAME},
      {&PlatformService::SetInfo, {{"name", "An\u00adn"}, {"country", ""}}, BAD_NAME},
      {&PlatformService::SetInfo, {{"name", "\u200dAnn"}, {"country", ""}}, BAD_NAME},
      {&PlatformService::SetInfo, {{"name", "Ann"}, {"country", "Narnia"}}, "国家或地区无效"},
      {&PlatformService::SetInfo, {{"name", "Ann"}, {"country", "china"}}, "国家或地区无效"},
      {&PlatformService::SetInfo,
       {{"name", "Ann"}, {"country", std::string(61, 'x')}},
       "国家或地区无效"},
      {&PlatformService::UpdateRank, {{"level", "0"}}, "参数 level 无效"},
      {&PlatformService::UpdateRank, {{"level", "101"}}, "参数 level 无效"},
      {&PlatformService::UpdateRank, {{"level", "1000000"}}, "参数 level 无效"},
      {&PlatformService::UpdateRank, {{"level", "100"}}, nullptr},
      {&PlatformService::UpdateRank, {{"level", "-1"}}, "参数 level 无效"},
      {&PlatformService::UpdateRank, {{"level", "x"}}, "参数 level 无效"},
      {&PlatformService::RankList,
       {{"scope", "galaxy"}, {"page", "0"}},
       "参数 scope 应为 world 或 local"},
      {&PlatformService::RankList, {{"scope", "world"}, {"page", "-1"}}, "参数 page 无效"},
      {&PlatformService::RankList,
       {{"scope", "world"}, {"page", "0"}, {"size", "0"}},
       "参数 size 无效"},
      {&PlatformService::RankList,
       {{"scope", "world"}, {"page", "0"}, {"size", "51"}},
       "参数 size 无效"},
      {&PlatformService::RankList, {{"scope", "world"}, {"page", "0"}, {"size", "50"}}, nullptr},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.params[0].second);
    const Json j = Parse((service.get()->*v.call)(tail(tail(SignedAt(), Owner(id)), v.params)));
    EXPECT_EQ(j["errno"], v.msg ? 0 : 1) << j.dump();
    if (v.msg) {
      EXPECT_EQ(j["msg"], v.msg);
    }
  }
  // The last accepted name and level, although refused values followed both in the table: a
  // refusal leaves the record untouched.
  EXPECT_EQ(db->Find(std::stoll(id))->displayName, "👨‍👩‍👧 ❤️");
  EXPECT_EQ(db->Find(std::stoll(id))->level, 100);
}

TEST_P(PlatformServiceTest, ChangesToAPlayerTakeALiveTokenOfThatPlayersOwnLogin) {
  const std::string id = NewAdmittedPlayer();
  const std::string other = NewAdmittedPlayer();
  // Both players got their tokens at this moment, so `after` in the cases is exactly the token's
  // age.
  const sys_seconds loggedIn = now;
  using Call = Reply (PlatformService::*)(const Params&);
  struct Endpoint {
    const char* path;
    Call call;
    Params values;
    // Looks for the new value in the stored record, so a request that is refused in its answer but
    // still takes effect would fail the test.
    std::function<bool(const PlayerRecord&)> changed;
  };
  const Endpoint endpoints[] = {
      {"setinfo",
       &PlatformService::SetInfo,
       {{"name", "Ann"}, {"country", "China"}},
       [](const PlayerRecord& p) { return p.displayName == "Ann"; }},
      {"rank/update",
       &PlatformService::UpdateRank,
       {{"level", "7"}},
       [](const PlayerRecord& p) { return p.level == 7; }},
  };
  // As long as a real token, so its length cannot be what gives it away.
  const std::string forged(64, 'a');
  struct Case {
    const char* what;
    Params token;
    seconds after;  // since the login
    int status;
    const char* msg;  // nullptr: accepted
  };
  // A token's life excludes its end: at tokenSeconds it is refused, one second earlier accepted.
  // Sending the stored hash must fail too, so what the database holds cannot itself be used as a
  // token.
  const Case cases[] = {
      {"missing", {}, seconds{0}, 400, "缺少参数：token"},
      {"empty", {{"token", ""}}, seconds{0}, 200, PlatformService::MSG_BAD_TOKEN},
      {"forged", {{"token", forged}}, seconds{0}, 200, PlatformService::MSG_BAD_TOKEN},
      {"its hash",
       {{"token", PlatformService::TokenHash(tokens[id])}},
       seconds{0},
       200,
       PlatformService::MSG_BAD_TOKEN},
      {"another player's",
       {{"token", tokens[other]}},
       seconds{0},
       200,
       PlatformService::MSG_BAD_TOKEN},
      {"twice", {{"token", tokens[id]}, {"token", tokens[id]}}, seconds{0}, 400, "参数重复：token"},
      {"expired",
       {{"token", tokens[id]}},
       seconds{options.tokenSeconds},
       200,
       PlatformService::MSG_BAD_TOKEN},
      // Last, as they change the player.
      {"good", {{"token", tokens[id]}}, seconds{0}, 200, nullptr},
      {"good a second before it expires",
       {{"token", tokens[id]}},
       seconds{options.tokenSeconds - 1},
       200,
       nullptr},
  };
  for (const Endpoint& e : endpoints) {
    for (const Case& c : cases) {
      // Puts the name back so that a change by an earlier case is not taken for one by this case.
      // The level has no such reset, as a lower one never replaces a higher; there the order of
      // the cases keeps the refused ones ahead of the first change.
      db->SetProfile(std::stoll(id), "Me", "");
      SCOPED_TRACE(std::string(e.path) + ": " + c.what);
      // Set from the login each time, so cases do not add up and the clock may step back. SignedAt
      // below reads it afterwards, which keeps the request itself fresh while the token ages.
      now = loggedIn + c.after;
      const Reply reply = (service.get()->*e.call)(
          With(With(With(SignedAt(), {{"user_id", id}}), c.token), e.values));
      EXPECT_EQ(reply.status, c.status);
      const Json j = Parse(reply);
      EXPECT_EQ(j["errno"], c.msg ? 0 : 1) << j.dump();
      if (c.msg) {
        EXPECT_EQ(j["msg"], c.msg);
      }
      EXPECT_EQ(e.changed(*db->Find(std::stoll(id))), c.msg == nullptr);
    }
  }
  // The other player's token was sent with this player's id; neither account may gain anything
  // from that.
  EXPECT_EQ(db->Find(std::stoll(other))->displayName, "");
  EXPECT_EQ(db->Find(std::stoll(other))->level, 0);

  // The public ranking reads with the sign alone and still names the caller's own rank.
  const Json list = Parse(
      service->RankList(With(SignedAt(), {{"user_id", id}, {"scope", "world"}, {"page", "0"}})));
  EXPECT_EQ(list["errno"], 1) << list.dump();
  // The other player has no name and is not ranked, so this one is first.
  EXPECT_EQ(list["data"]["self"]["rank"], 1);
}

TEST_P(PlatformServiceTest, EachLoginAddsATokenAndTheOldestBeyondTheLimitGoes) {
  options.tokensPerPlayer = 3;
  service = std::make_unique<PlatformService>(options, *db);
  const std::string id = NewAdmittedPlayer();
  // The first token is the one the real-name form brought, not a login's: the login before it gave
  // none. It counts towards the limit like the others.
  std::vector<std::string> issued = {tokens[id]};
  for (int i = 0; i < 3; ++i) {
    // The steps are 0, 1 and 0 seconds, and each round logs in twice at the same time. Six logins
    // and the first token make seven.
    now += seconds{i % 2};  // two logins within one second are told apart too
    issued.push_back(LoginData(id)["token"]);
    EXPECT_EQ(LoginData(id)["user_id"], std::stoll(id));
    issued.push_back(tokens[id]);
  }
  ASSERT_EQ(issued.size(), 7u);
  EXPECT_EQ(std::set<std::string>(issued.begin(), issued.end()).size(), issued.size())
      << "every login has a token of its own";
  auto accepted = [&](const std::string& token) {
    const Json j = Parse(
        service->UpdateRank(With(SignedAt(), {{"user_id", id}, {"token", token}, {"level", "1"}})));
    return j["errno"] == 1;
  };
  for (size_t i = 0; i < issued.size(); ++i) {
    SCOPED_TRACE(i);
    // With seven tokens and a limit of three, i + 3 >= 7 holds for i = 4, 5 and 6: the three
    // newest are accepted, the four before them are gone.
    EXPECT_EQ(accepted(issued[i]), i + 3 >= issued.size());
  }
}

TEST_P(PlatformServiceTest, ALoginNamingAnAccountWithoutItsCredentialGetsAnAccountOfItsOwn) {
  const std::string victim = NewAdmittedPlayer();
  const std::string victimToken = tokens[victim];
  const std::string other = NewPlayer();
  struct Case {
    const char* what;
    std::string credential;
  };
  // Each is a value somebody else might hold or that belongs to another purpose. The session token
  // is included because it proves a session, not the right to log in as the account.
  const Case cases[] = {
      {"no credential", ""},
      {"a forged one", std::string(64, 'a')},
      {"its hash", PlatformService::TokenHash(credentials[victim])},
      {"another player's", credentials[other]},
      {"its session token", victimToken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Calls the service directly rather than through LoginReply, so the new accounts do not
    // disturb the stored credentials or `lastLogin`.
    const Json reply = Parse(
        service->Login(With(SignedAt(), {{"user_id", victim}}), {"198.51.100.9", c.credential}));
    ASSERT_EQ(reply["errno"], 1) << reply.dump();
    const Json& data = reply["data"];
    EXPECT_NE(std::to_string(data["user_id"].get<int64_t>()), victim);
    EXPECT_EQ(data["need_real_name"], 1) << "a new account, not the victim's verified one";
    // The login succeeds but for a new, unverified account, so it brings a credential and no
    // session.
    EXPECT_FALSE(data.contains("token"));
    EXPECT_EQ(data["credential"].get<std::string>().size(), 64u);
    EXPECT_NE(data["credential"], credentials[victim]);
  }
  // The victim's own game still logs in as the victim, and the victim's session still counts.
  EXPECT_EQ(LoginData(victim)["user_id"], std::stoll(victim));
  EXPECT_FALSE(LoginData(victim).contains("credential")) << "given once, at the first login";
  EXPECT_EQ(
      Parse(service->UpdateRank(With(
          SignedAt(), {{"user_id", victim}, {"token", victimToken}, {"level", "4"}})))["errno"],
      1);
  // Nor does a verification for the victim's account count without its credential.
  const Json forged = Parse(service->SetIdCard(
      With(lastLogin, {{"user_id", victim}, {"id_card", MINOR_ID}, {"true_name", "张三"}}),
      {"198.51.100.9", ""}));
  EXPECT_EQ(forged["msg"], PlatformService::MSG_BAD_TOKEN);
  // MINOR_ID would have made the account a minor's; still being an adult's shows that the
  // verification was not stored.
  EXPECT_TRUE(db->Find(std::stoll(victim))->adult);
}

TEST_P(PlatformServiceTest, AnAccountFromBeforeCredentialsIsClaimedOnlyWhereItsPlayerIsAlone) {
  // A public platform: nothing proves whose the old account is, so naming it gets nothing of
  // it, and it stays for nobody to claim.
  const int64_t old = db->Create(1'700'000'000);
  const std::string id = std::to_string(old);
  // No credential is stored under this id, so an empty one is sent. The answer's credential is
  // filed under the new account's id, and the old id stays without one for the next attempt.
  const Json named = LoginData(id);
  EXPECT_NE(named["user_id"], old);
  EXPECT_EQ(db->Find(old)->credentialHash, "");

  // The game's embedded platform: the next login claims it, and from then on it takes the
  // credential like any other.
  options.claimOldAccounts = true;
  service = std::make_unique<PlatformService>(options, *db);
  const Json first = LoginData(id);
  EXPECT_EQ(first["user_id"], old);
  ASSERT_TRUE(first.contains("credential"));
  EXPECT_EQ(db->Find(old)->credentialHash,
            PlatformService::TokenHash(first["credential"].get<std::string>()));
  // From() sends no credential. The account was open to whoever named it only until the first
  // claim; now the same request leads to a new account.
  const Json without = Parse(service->Login(With(SignedAt(), {{"user_id", id}}), From()));
  EXPECT_NE(without["data"]["user_id"], old);
  // This time the helper sends the credential that the claim stored under this id.
  EXPECT_EQ(LoginData(id)["user_id"], old);
}

TEST_P(PlatformServiceTest, OnlyPlayersThePlatformLetsInGetASession) {
  // Before the real-name form: a credential, no session; the form's success brings one.
  const Json login = LoginData();
  const std::string id = std::to_string(login["user_id"].get<int64_t>());
  EXPECT_EQ(login["need_real_name"], 1);
  EXPECT_FALSE(login.contains("token"));
  const Json verified = Verify(id, ADULT_ID);
  EXPECT_EQ(verified["data"]["can_entry_game"], 1);
  EXPECT_EQ(verified["data"]["token"].get<std::string>().size(), 64u);
  EXPECT_EQ(
      Parse(service->UpdateRank(With(With(SignedAt(), Owner(id)), {{"level", "2"}})))["errno"], 1);
  // A minor verified outside the hours: no session; inside them, one, which counts only then.
  const std::string minor = NewPlayer();
  // Wednesday 15:00: the verification is accepted, but without entry there is no token in the
  // answer.
  EXPECT_FALSE(Verify(minor, MINOR_ID)["data"].contains("token"));
  now = FRIDAY_EIGHT_PM + minutes{10};
  ASSERT_TRUE(LoginData(minor).contains("token"));
  EXPECT_EQ(
      Parse(service->UpdateRank(With(With(SignedAt(), Owner(minor)), {{"level", "2"}})))["errno"],
      1);
  // 22:00 on the same Friday. The answer speaks of the hours, not of a bad token: the hours are
  // checked again on each change, so a session opened in time does not reach past them.
  now = FRIDAY_EIGHT_PM + hours{2};
  EXPECT_EQ(
      Parse(service->UpdateRank(With(With(SignedAt(), Owner(minor)), {{"level", "3"}})))["msg"],
      PlatformService::MSG_MINOR_HOURS);
  // A platform that asks no real names lets everyone in.
  options.requireRealName = false;
  service = std::make_unique<PlatformService>(options, *db);
  EXPECT_TRUE(LoginData().contains("token"));
}

TEST_P(PlatformServiceTest, LoginsAndNewAccountsAreLimitedPerAddress) {
  // Each pair is the burst and the refill per minute, so an empty bucket gives its next place
  // after 60 / 2 = 30 seconds for logins and 60 / 1 = 60 seconds for accounts. These are the
  // retryAfter values below.
  options.loginsPerAddress = {4, 2};    // 4 at once, then 2 a minute
  options.accountsPerAddress = {2, 1};  // 2 at once, then 1 a minute
  service = std::make_unique<PlatformService>(options, *db);
  // Like LoginReply but with an address of the caller's choice, and returning the whole Reply
  // because status and retryAfter are what is checked.
  auto login = [&](const std::string& address, const std::string& id = "") {
    Params p = SignedAt();
    if (!id.empty()) p.emplace_back("user_id", id);
    const Reply reply = service->Login(p, {address, id.empty() ? "" : credentials[id]});
    const Json j = Parse(reply);
    if (j["errno"] == 1 && j["data"].contains("credential"))
      credentials[std::to_string(j["data"]["user_id"].get<int64_t>())] = j["data"]["credential"];
    return reply;
  };
  const std::string a = "192.0.2.1";
  const std::string id = std::to_string(Parse(login(a))["data"]["user_id"].get<int64_t>());
  EXPECT_EQ(login(a).status, 200);
  // Refused for the accounts, both of which are used up, but it still takes one of the four
  // logins. That is why the fourth call passes and the fifth does not.
  Reply third = login(a);  // a third new account at once
  EXPECT_EQ(third.status, 429);
  EXPECT_EQ(Parse(third)["msg"], PlatformService::MSG_TOO_MANY);
  EXPECT_EQ(third.retryAfter, 60);
  EXPECT_EQ(login(a, id).status, 200) << "a returning player is no new account";
  const Reply fifth = login(a, id);  // the fifth login at once
  EXPECT_EQ(fifth.status, 429);
  EXPECT_EQ(fifth.retryAfter, 30);
  EXPECT_EQ(login("192.0.2.2").status, 200) << "another address has limits of its own";
  // Thirty seconds at two a minute return exactly one login, enough for the call below. The
  // returning player needs nothing from the accounts bucket.
  now += seconds{30};
  EXPECT_EQ(login(a, id).status, 200) << "the bucket fills again";
}

// Runs each TEST_P above once per engine. The same string chooses the database in SetUp and ends
// the test's name, where GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, PlatformServiceTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& p) { return std::string(p.param); });

TEST(RateLimiterTest, ABucketRefillsAtItsRateUpToItsBurstAndForgetsQuietAddresses) {
  // Take returns 0 when a place was granted, otherwise the whole seconds to wait. The time is
  // passed in by the caller, so no real clock is involved.
  RateLimiter limiter({3, 60}, 2);  // 3 at once, one a second; two addresses remembered
  EXPECT_EQ(limiter.Take("a", 0), 0);
  EXPECT_EQ(limiter.Take("a", 0), 0);
  EXPECT_EQ(limiter.Take("a", 0), 0);
  EXPECT_EQ(limiter.Take("a", 0), 1);
  // Half a place has come back and half a second is left, rounded up to 1. The refused calls cost
  // nothing, so at 1.0 a full place is there.
  EXPECT_EQ(limiter.Take("a", 0.5), 1);
  EXPECT_EQ(limiter.Take("a", 1.0), 0);
  // 99 seconds would bring 99 places, but the bucket holds at most 3: three calls pass and the
  // fourth waits.
  EXPECT_EQ(limiter.Take("a", 100), 0);
  EXPECT_EQ(limiter.Take("a", 100), 0);
  EXPECT_EQ(limiter.Take("a", 100), 0);
  EXPECT_EQ(limiter.Take("a", 100), 1) << "never more than the burst";
  EXPECT_EQ(limiter.Take("b", 100), 0);
  // By 101 "b" has gone from 2 back to its full 3, so forgetting it loses nothing, while "a" has
  // regained just 1.
  EXPECT_EQ(limiter.Take("c", 101), 0) << "a third address makes room";
  EXPECT_EQ(limiter.Take("a", 101), 0);
  // Had "a" been forgotten, it would have started again with 3 places and this second call would
  // have passed.
  EXPECT_EQ(limiter.Take("a", 101), 1) << "the busy one was kept, the full one forgotten";
  EXPECT_EQ(RateLimiter({0, 0}).Take("x", 0), 0) << "no burst, no limit";
}

}  // namespace
}  // namespace account
