// The name popup and the leaderboard against the stand-in account platform on loopback, over
// TLS with verification on: what the game sends, what it shows, and how it fails.

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "boot/platform_fixture.h"
#include "platform/backend/curl/curl_http_client.h"
#include "platform/log/log.h"
#include "platform/net/url_escape.h"
#include "platform/text/texts.h"
#include "platform/util/md5.h"
#include "profile/platform_account.h"
#include "profile/rank_helper.h"
#include "screens/panel_fixture.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using boot_test::CannedServer;
using boot_test::TestPlatform;

constexpr const char* kPopup = "UI/SetInfo/Window/Content/";
constexpr const char* kBoard = "UI/Leaderboard/Window/Content/";

class RankingTest : public test::PanelTest {
 protected:
  ~RankingTest() override {
    // The screens go before the clients: a request a panel still waits for is cancelled on
    // the client that carries it.
    h.engine().Screens().Shutdown();
    h.engine().SetHttp(&h.http);
    PlatformAccount::SetSettings({});
  }

  /// The stand-in platform on the test's clock, the game's client trusting only it, and the
  /// player logged in (the id stored as the boot screen's login stores it, the token in the
  /// platform's sessions).
  void StartPlatform() {
    account::ServiceOptions service;
    service.clock = [this] { return clock.Now(); };
    platform = std::make_unique<TestPlatform>(dir, service);
    Connect(platform->Origin(), platform->CaFile());
    uid = Join("", "", 0);
    // Through the real-name form, so that the platform lets the player in.
    EXPECT_NE(platform->Db().SetVerified(uid, "id-hash-" + std::to_string(uid), 1990, true),
              account::PlayerDb::Bind::Failed);
    EXPECT_TRUE(h.engine().Store().Set(PlatformAccount::UID_KEY, std::to_string(uid)));
    // The session token the player's login would have brought, each player's own.
    token = std::to_string(uid);
    token.insert(0, 64 - token.size(), 'c');
    ASSERT_TRUE(platform->Db().AddSession(uid, account::PlatformService::TokenHash(token), Unix(),
                                          Unix() + 3600, 5));
    PlatformAccount::SetToken(token);
  }
  /// A client of its own for every platform; the earlier ones stay until the test ends, for
  /// the requests still on their way on them. The timeouts are far beyond what a loaded machine
  /// takes on loopback: a test waits for what the game shows, never for a timeout.
  void Connect(const std::string& origin, const std::string& caFile) {
    platform::CurlOptions options;
    options.caFile = caFile;
    clients.push_back(std::make_unique<platform::CurlHttpClient>(options));
    h.engine().SetHttp(clients.back().get());
    PlatformAccount::SetSettings({origin, boot_test::SECRET, 20000, 25000});
    PlatformAccount::SetToken(std::string(64, 'c'));
  }
  /// Another player of the platform, named and ranked (unnamed when `name` is empty).
  int64_t Join(const std::string& name, const std::string& country, int level) {
    account::PlayerDb& db = platform->Db();
    const int64_t id = db.Create(Unix());
    EXPECT_TRUE(db.RecordLogin(id, UtilHelper::NowTimeStamp(), Unix()));
    if (!name.empty()) {
      EXPECT_TRUE(db.SetProfile(id, name, country));
    }
    if (level > 0) {
      EXPECT_TRUE(db.SetLevel(id, level, Unix()));
    }
    return id;
  }
  int64_t Unix() {
    return std::chrono::duration_cast<std::chrono::seconds>(clock.Now().time_since_epoch()).count();
  }

  bool RunUntil(const std::function<bool()>& done) { return boot_test::RunUntil(h, done); }

  // The sign-in panel opens by itself on a new day, so everything is closed before the name button
  // is tapped.
  void OpenPopup() {
    EnterHome();
    CloseAll();
    h.Click("UI/NameButton");
    ASSERT_TRUE(h.Visible("UI/SetInfo"));
  }
  // The tap gives the field the focus; the queued text reaches it during the following frame.
  void Type(const std::string& name) {
    h.Click(std::string(kPopup) + "Username");
    h.backend.QueueText(name);
    h.Frames(1);
  }
  void Save() { h.Click(std::string(kPopup) + "Save"); }
  // Save is disabled while a submit is under way and enabled again after a failure, so this also
  // tells when a failed submit has ended.
  bool SaveUsable() {
    return h.Find(std::string(kPopup) + "Save")->GetComponent<platform::Button>()->Interactable();
  }
  // A hidden warning counts as empty, whatever text its label still holds.
  std::string Warning() {
    return h.Visible(std::string(kPopup) + "Warning") ? h.LabelText(std::string(kPopup) + "Warning")
                                                      : "";
  }

  Leaderboard& Board() { return *h.Find("UI/Leaderboard")->GetComponent<Leaderboard>(); }
  bool Loading() { return h.Visible(std::string(kBoard) + "Loading"); }
  /// The rows shown, as "rank name level".
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    // A page has six rows. Hidden ones are left out, so the size of the result is the number of
    // players on the page.
    for (int i = 1; i <= 6; ++i) {
      const std::string row = std::string(kBoard) + "Row" + std::to_string(i);
      if (!h.Visible(row)) continue;
      out.push_back(h.LabelText(row + "/Rank") + " " + h.LabelText(row + "/Name") + " " +
                    h.LabelText(row + "/Score"));
    }
    return out;
  }
  std::string Own() {
    return h.LabelText(std::string(kBoard) + "Own/Rank") + " " +
           h.LabelText(std::string(kBoard) + "Own/Name");
  }
  std::string Message() {
    const std::string line = std::string(kBoard) + "Message";
    return h.Visible(line) ? h.LabelText(line) : "";
  }
  bool Usable(const std::string& button) {
    return h.Find(std::string(kBoard) + button)->GetComponent<platform::Button>()->Interactable();
  }
  /// Opens the leaderboard as a named player does and waits for its first page.
  void OpenBoard() {
    // The profile must already have a name, since without one this button opens the name popup and
    // the visibility check fails.
    CloseAll();
    h.Click("UI/LeaderboardButton");
    ASSERT_TRUE(h.Visible("UI/Leaderboard"));
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }));
  }
  /// A tap on a control of the leaderboard, then its page (the frames of the tap itself may
  /// already bring it).
  void Tap(const std::string& control) {
    h.Click(std::string(kBoard) + control);
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }));
  }

  boot_test::fs::path dir = boot_test::ScratchDir("ranking_test");
  std::unique_ptr<TestPlatform> platform;
  std::unique_ptr<CannedServer> canned;
  std::vector<std::unique_ptr<platform::CurlHttpClient>> clients;
  int64_t uid = 0;
  std::string token;
};

TEST_F(RankingTest, TheNameGoesToThePlatformAsOneValueAndTheLeaderboardShowsIt) {
  StartPlatform();
  Join("Ann", "China", 40);
  platform::log::LogCapture log;
  OpenPopup();
  ASSERT_TRUE(RunUntil([&] { return platform->Db().Find(uid)->level == 1; }))
      << "the home screen sends the level";
  const std::string name = "王 & 小明";
  Type(name);
  platform->Hold("/v1/user/setinfo");
  Save();
  EXPECT_EQ(Warning(), platform::Tr(SetInfo::TEXT_CONNECTING));
  EXPECT_FALSE(SaveUsable());
  EXPECT_EQ(P().name, "") << "kept only once the platform has it";
  platform->Release();
  ASSERT_TRUE(RunUntil([&] { return !h.Visible("UI/SetInfo"); })) << Warning();

  // One signed request: the login's parameters with a time of its own, the login's token, then
  // the two values, each escaped whole ("&" and the space inside the name included).
  std::string sent;
  for (const std::string& target : platform->Targets())
    if (target.starts_with("/v1/user/setinfo?")) sent = target;
  const std::string time = std::to_string(UtilHelper::NowTimeStamp());
  EXPECT_EQ(sent, "/v1/user/setinfo?package_id=20&time=" + time +
                      "&sign=" + platform::Md5Hex("20" + time + boot_test::SECRET) +
                      "&user_id=" + std::to_string(uid) + "&token=" + token +
                      "&name=" + platform::UrlEscape(name) + "&country=");
  EXPECT_NE(sent.find("%26%20"), std::string::npos);
  EXPECT_EQ(platform->Db().Find(uid)->displayName, name);

  EXPECT_EQ(P().name, name);
  EXPECT_EQ(StoredProfile()["name"], name);
  EXPECT_FALSE(Noti("NameButton"));
  EXPECT_TRUE(h.Visible("UI/Leaderboard"));
  ASSERT_TRUE(RunUntil([&] { return !Loading(); }));
  // The player has level 1 (sent when the home screen opened), behind Ann.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Ann 40", "2 " + name + " 1"}));
  EXPECT_EQ(Own(), "2 " + name);
  ASSERT_FALSE(log.Lines().empty());
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
  // Without a country the local tab has nobody to show, and says why.
  Tap("TabLocal");
  EXPECT_EQ(Rows(), std::vector<std::string>{});
  EXPECT_EQ(Message(), platform::Tr(Leaderboard::TEXT_NO_COUNTRY));
}

TEST_F(RankingTest, ASubmitThatDoesNotGoThroughSaysSoAndSaveWorksAgain) {
  struct Case {
    const char* what;
    std::string name;
    std::function<void()> setUp;
    std::string warning;
    bool sent = true;  // false: the platform must not see the request
  };
  const Case cases[] = {
      {"refused", "Bo",
       [&] {
         StartPlatform();
         EXPECT_TRUE(h.engine().Store().Set(PlatformAccount::UID_KEY, "42"));
       },
       "用户不存在"},
      {"network failure", "Bo",
       [&] {
         StartPlatform();
         platform->Stop();
       },
       platform::Tr(SetInfo::TEXT_FAILED)},
      {"not JSON", "Bo",
       [&] {
         canned = std::make_unique<CannedServer>(dir, [](const auto&, httplib::Response& res) {
           res.set_content("<html>busy</html>", "text/html");
         });
         Connect(canned->Origin(), canned->CaFile());
         EXPECT_TRUE(h.engine().Store().Set(PlatformAccount::UID_KEY, "1234567890"));
       },
       platform::Tr(SetInfo::TEXT_FAILED)},
      {"no errno", "Bo",
       [&] {
         canned = std::make_unique<CannedServer>(dir, [](const auto&, httplib::Response& res) {
           res.set_content(R"({"msg":"ok","data":{}})", "application/json");
         });
         Connect(canned->Origin(), canned->CaFile());
         EXPECT_TRUE(h.engine().Store().Set(PlatformAccount::UID_KEY, "1234567890"));
       },
       platform::Tr(SetInfo::TEXT_FAILED)},
      {"not logged in", "Bo",
       [&] {
         StartPlatform();
         h.engine().Store().Remove(PlatformAccount::UID_KEY);
       },
       platform::Tr(SetInfo::TEXT_FAILED), false},
      {"no session token (a platform that gave none)", "Bo",
       [&] {
         StartPlatform();
         PlatformAccount::SetToken("");
       },
       platform::Tr(SetInfo::TEXT_FAILED), false},
      {"a token the platform does not know", "Bo",
       [&] {
         StartPlatform();
         PlatformAccount::SetToken(std::string(64, 'f'));
       },
       account::PlatformService::MSG_BAD_TOKEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    OpenPopup();
    Type(c.name);
    Save();
    ASSERT_TRUE(RunUntil([&] { return SaveUsable(); }));
    EXPECT_EQ(Warning(), c.warning);
    EXPECT_TRUE(h.Visible("UI/SetInfo"));
    EXPECT_FALSE(h.Visible("UI/Leaderboard"));
    EXPECT_EQ(P().name, "");
    EXPECT_TRUE(Noti("NameButton"));
    if (!c.sent && platform) {
      for (const std::string& target : platform->Targets())
        EXPECT_FALSE(target.starts_with("/v1/user/setinfo")) << target;
    }
    canned.reset();
    platform.reset();
  }
}

TEST_F(RankingTest, TheWorldAndLocalTabsPageThroughTheRanking) {
  StartPlatform();
  // Nine others: six in China, three in Japan, from level 90 down.
  const char* countries[] = {"China", "Japan", "China", "China", "Japan",
                             "China", "China", "Japan", "China"};
  for (int i = 0; i < 9; ++i) Join("P" + std::to_string(i + 1), countries[i], 90 - 10 * i);
  P().name = "Me";
  P().country = "China";
  Player::Save();
  ASSERT_TRUE(platform->Db().SetProfile(uid, "Me", "China"));
  P().SetCurLevelIndex(35);  // sends the level
  ASSERT_TRUE(RunUntil([&] { return platform->Db().Find(uid)->level == 35; }));
  EnterHome();
  OpenBoard();

  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 P1 90", "2 P2 80", "3 P3 70", "4 P4 60", "5 P5 50",
                                              "6 P6 40"}));
  EXPECT_EQ(Own(), "7 Me");
  EXPECT_FALSE(Usable("Left"));
  EXPECT_TRUE(Usable("Right"));
  EXPECT_EQ(Message(), "");
  Tap("Right");
  EXPECT_EQ(Board().page, 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"7 Me 35", "8 P7 30", "9 P8 20", "10 P9 10"}));
  EXPECT_TRUE(Usable("Left"));
  EXPECT_FALSE(Usable("Right")) << "ten players, two pages";
  Tap("Left");
  ASSERT_FALSE(Rows().empty());
  EXPECT_EQ(Rows().front(), "1 P1 90");

  // The local tab: the player's own country, from its first page.
  Tap("Right");
  Tap("TabLocal");
  EXPECT_TRUE(Board().isLocal);
  EXPECT_EQ(Board().page, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 P1 90", "2 P3 70", "3 P4 60", "4 P6 40", "5 Me 35",
                                              "6 P7 30"}));
  EXPECT_EQ(Own(), "5 Me");
  EXPECT_TRUE(Usable("Right"));
  Tap("Right");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"7 P9 10"}));
  EXPECT_FALSE(Usable("Right"));
  const auto* local = h.Find(std::string(kBoard) + "TabLocal")->GetComponent<platform::Image>();
  EXPECT_EQ(local->picture.path, Board().selected.path);
  Tap("TabWorld");
  EXPECT_EQ(Rows().size(), 6u);
  EXPECT_EQ(Own(), "7 Me");
}

TEST_F(RankingTest, APageThatDoesNotComeLeavesALineAndThePanelUsable) {
  StartPlatform();
  Join("Ann", "China", 40);
  P().name = "Me";
  Player::Save();
  ASSERT_TRUE(platform->Db().SetProfile(uid, "Me", ""));
  EnterHome();
  OpenBoard();
  EXPECT_EQ(Rows().size(), 2u);

  platform->Stop();
  Tap("TabLocal");
  EXPECT_EQ(Message(), platform::Tr(Leaderboard::TEXT_FAILED));
  EXPECT_EQ(Rows(), std::vector<std::string>{});
  Tap("TabWorld");  // still answers the tap, and asks again
  EXPECT_EQ(Message(), platform::Tr(Leaderboard::TEXT_FAILED));
  EXPECT_TRUE(h.Visible("UI/Leaderboard"));
}

TEST_F(RankingTest, TheLoadingIndicatorShowsWhileAPageIsOnItsWay) {
  // The handler looks up `canned` when a request arrives, by which time the member is set. Holding
  // inside it keeps the answer back until the test calls Release.
  canned = std::make_unique<CannedServer>(dir, [&](const auto&, httplib::Response& res) {
    canned->Hold();
    res.set_content(
        R"({"errno":1,"msg":"ok","data":{"page":0,"total":1,
            "rows":[{"rank":1,"name":"Ann","country":"Brazil","level":9}],
            "self":{"rank":0,"name":""}}})",
        "application/json");
  });
  Connect(canned->Origin(), canned->CaFile());
  EXPECT_TRUE(h.engine().Store().Set(PlatformAccount::UID_KEY, "1234567890"));
  P().name = "Me";
  EnterHome();
  CloseAll();
  h.Click("UI/LeaderboardButton");
  // These frames give an early end of the loading state time to show up before it is checked.
  for (int i = 0; i < 10; ++i) h.Frames(1);
  EXPECT_TRUE(Loading());
  canned->Release();
  ASSERT_TRUE(RunUntil([&] { return !Loading(); }));
  EXPECT_EQ(Rows(), std::vector<std::string>{"1 Ann 9"});
  // The answer has rank 0 and an empty name for the player. The rank is shown as "-" and the name
  // comes from the profile.
  EXPECT_EQ(Own(), "- Me") << "not ranked";
  // The row's country name, "Brazil", has to lead to the flag file with its two-letter code.
  EXPECT_NE(h.Find(std::string(kBoard) + "Row1/Flag")
                ->GetComponent<platform::Image>()
                ->picture.path.find("br.svg"),
            std::string::npos);
}

}  // namespace
}  // namespace game
