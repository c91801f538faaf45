/*
 * Takes the boot screen through login, real-name verification and the loading bar, and checks what
 * it sends, shows, stores and logs. A test connects the game to TestPlatform or to a CannedServer
 * with answers of its own, calls Boot, and steps frames with RunUntil until the screen reaches the
 * state it waits for. The platform settings, the screen loader, the wall clock and the current
 * player are global, so the fixture sets them and its destructor puts them back. Connect has to
 * come before the action that sends a request. The bar tests replace the load of the home screen
 * by one they move by hand.
 */
#include "boot/load_scene.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "boot/platform_fixture.h"
#include "content/config.h"
#include "platform/backend/curl/curl_http_client.h"
#include "platform/core/element.h"
#include "platform/core/screen_manager.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "platform/util/local_time.h"
#include "platform/util/md5.h"
#include "profile/platform_account.h"
#include "profile/player.h"
#include "support/closed_port.h"
#include "support/harness.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using boot_test::CannedServer;
using boot_test::MakeIdCard;
using boot_test::TestPlatform;
using platform::log::Level;
using platform::log::LogCapture;

constexpr const char* PANEL = "UI/VerifyPanel";
constexpr const char* NAME_INPUT = "UI/VerifyPanel/Name";
constexpr const char* ID_INPUT = "UI/VerifyPanel/Id";
constexpr const char* SUBMIT = "UI/VerifyPanel/Submit";

// A Wednesday, 15:00 in Beijing: minors may not play.
const auto WEDNESDAY = std::chrono::sys_days{std::chrono::year{2025} / 3 / 5} + 7h;
// On the day the clock is set to, the first holder is 34 years old and the second 12.
const std::string ADULT_ID = MakeIdCard("110105", "19900307");
const std::string MINOR_ID = MakeIdCard("310104", "20120501");

using harness::ClosedPort;

// A screen load that a test moves by hand.
struct FakeLoad {
  // Goes from 0 to 1. The bar tests hold it at 0.9, where the scene already takes the load as
  // finished but for being let in.
  float progress = 0;
  // Starts as true, so a test that finds false knows that the scene has held the load back.
  bool allowed = true;
  // The frame of the latest call that let the load in; -1 while there has been none.
  int allowedAtFrame = -1;
};

class LoadSceneTest : public ::testing::Test {
 protected:
  // The current player and the clock live outside the fixture, so an earlier test could have left
  // something behind. The clock is set to 07:00 UTC, which is 15:00 in Beijing.
  LoadSceneTest() {
    Player::ForgetCurrent();
    clock.Set(WEDNESDAY);
    platform::SetGlobalWallClock(&clock);
  }
  // Runs while the members still exist. The wall clock and the screen loader point into this
  // fixture, so they have to be taken back before it goes.
  ~LoadSceneTest() override {
    LoadScene::SetPlatform({});
    LoadScene::SetScreenLoader(nullptr);
    platform::SetGlobalWallClock(nullptr);
    Player::ForgetCurrent();
  }

  /// The stand-in platform, on the test's clock.
  void StartPlatform(bool requireRealName = true) {
    account::ServiceOptions service;
    service.requireRealName = requireRealName;
    // Platform and game read the same clock, so clock.Advance moves both and the times they
    // compare stay in agreement.
    service.clock = [this] { return clock.Now(); };
    platform = std::make_unique<TestPlatform>(dir, service);
    Connect(platform->Origin(), platform->CaFile());
  }
  /// A server of canned answers, and the game connected to it.
  CannedServer& Canned(CannedServer::Answer answer, long timeoutMs = 10000) {
    canned = std::make_unique<CannedServer>(dir, std::move(answer));
    Connect(canned->Origin(), canned->CaFile(), boot_test::SECRET, timeoutMs);
    return *canned;
  }
  /// The game's HTTP client trusting exactly `caFile`, and its platform at `origin`.
  void Connect(const std::string& origin, const std::string& caFile,
               const std::string& secret = boot_test::SECRET, long timeoutMs = 10000) {
    platform::CurlOptions options;
    options.caFile = caFile;
    // Destroys the client used before, so call this between requests and not while one is under
    // way.
    http = std::make_unique<platform::CurlHttpClient>(options);
    // The engine gets a plain pointer; the fixture stays the owner.
    h.engine().SetHttp(http.get());
    LoadScene::SetPlatform({origin, secret, 5000, timeoutMs});
  }
  /// Starts the boot screen, as the game does.
  LoadScene* Boot() {
    h.LoadScreen(game::ScreenId::Boot);
    // Loading the screen again makes a new scene, so tests that boot twice take the pointer anew.
    return Scene();
  }
  LoadScene* Scene() { return h.engine().Screens().FindFirst<LoadScene>(); }

  // Answers come over a real connection and take an unknown number of frames, so tests wait for a
  // condition. The result tells whether it was met, which is why callers assert it.
  bool RunUntil(const std::function<bool()>& done) { return boot_test::RunUntil(h, done); }
  std::string Status() { return h.LabelText("UI/Status"); }
  /// The texts of the screen, as the player reads them.
  static std::string Text(const char* key) { return platform::Tr(key); }
  // Looked up by key, so a new wording of the screen's own texts does not break the tests.
  // Messages that come from the platform are mostly written out where they are checked.
  const std::string loggingIn = Text("boot.logging_in");
  const std::string network = Text(LoadScene::TEXT_NETWORK);
  const std::string loading = Text(LoadScene::TEXT_LOADING);
  const std::string verifyStatus = Text(LoadScene::TEXT_VERIFY);
  std::string Alert() { return h.LabelText("UI/VerifyPanel/Alert"); }
  bool Usable(const char* path) {
    return h.Find(path)->GetComponent<platform::Button>()->Interactable();
  }
  // Goes the way of a player's typing: the click gives the field the focus, and the queued text
  // reaches it in the next frame.
  void Type(const char* input, const std::string& text) {
    h.Click(input);
    h.backend.QueueText(text);
    h.Frames(1);
  }
  void FillForm(const std::string& name, const std::string& id) {
    Type(NAME_INPUT, name);
    Type(ID_INPUT, id);
  }
  std::string ExpectedSign(int64_t time) {
    // The sign is the MD5 of the package id 20, the time in decimal and the secret, joined with
    // nothing between them. For the time 100 the hashed text is "20100" followed by the secret.
    // The user id is not part of it.
    return platform::Md5Hex("20" + std::to_string(time) + boot_test::SECRET);
  }
  /// Replaces the load of the home screen by one the test moves.
  std::shared_ptr<FakeLoad> FakeHomeLoad() {
    // Shared between the test and the operation, which belongs to the scene: the test can still
    // read it once the operation is gone.
    auto state = std::make_shared<FakeLoad>();
    struct Op final : ScreenLoadOperation {
      std::shared_ptr<FakeLoad> s;
      harness::Harness* h;
      float Progress() const override { return s->progress; }
      void SetAllowActivation(bool allow) override {
        s->allowed = allow;
        // Keeps the frame number, so a test can tell when the screen was let in and not just that
        // it was.
        if (allow) s->allowedAtFrame = static_cast<int>(h->engine().FrameCount());
      }
    };
    // Captures this, so the loader must not outlive the fixture; the destructor takes it out
    // again.
    LoadScene::SetScreenLoader([state, this](int screen) {
      EXPECT_EQ(screen, 1);
      auto op = std::make_unique<Op>();
      op->s = state;
      op->h = &h;
      return op;
    });
    return state;
  }

  boot_test::fs::path dir = boot_test::ScratchDir("load_scene_test");
  platform::FakeWallClock clock;
  // Members are destroyed from the last to the first: harness, client, canned server, platform,
  // clock. The platform reads the clock through a function and so has to go before it.
  std::unique_ptr<TestPlatform> platform;
  std::unique_ptr<CannedServer>
      canned;  // before the client: it goes after the client's connections
  std::unique_ptr<platform::CurlHttpClient> http;
  harness::Harness h;  // goes first: no request outlives the client or the platform
};

TEST_F(LoadSceneTest, FirstStartSendsThreeParametersALaterStartFourAndKeepsTheId) {
  StartPlatform();
  LoadScene* scene = Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL); }));
  const int64_t time = scene->LoginTime();
  // The fake clock has not been moved since the boot, so the present time is still that of the
  // login.
  EXPECT_EQ(time, account::LocalTimeStamp(clock.Now()));
  ASSERT_EQ(platform->Targets().size(), 1u);
  // Comparing the whole target shows that a first start sends package_id, time and sign and no
  // user_id.
  EXPECT_EQ(platform->Targets()[0],
            fmt::format("/v1/user/login?package_id=20&time={}&sign={}", time, ExpectedSign(time)));
  // Stored although the form was never sent.
  const auto uid = h.Stored("uid");
  ASSERT_TRUE(uid);
  EXPECT_EQ(*uid, scene->Uid());
  EXPECT_EQ(Status(), verifyStatus);

  // The next start, a minute later: the stored id goes with the login and comes back.
  clock.Advance(1min);
  scene = Boot();
  // The platform notes a request before its answer has arrived, so the number of targets alone
  // would be too early to go on.
  ASSERT_TRUE(RunUntil([&] { return platform->Targets().size() == 2 && h.Visible(PANEL); }));
  const int64_t later = scene->LoginTime();
  // Login times are in seconds, so the minute shows as 60. The sign is new as well, since the time
  // is part of it.
  EXPECT_EQ(later, time + 60);
  EXPECT_EQ(platform->Targets()[1],
            fmt::format("/v1/user/login?package_id=20&time={}&sign={}&user_id={}", later,
                        ExpectedSign(later), *uid));
  EXPECT_EQ(scene->Uid(), *uid);
}

TEST_F(LoadSceneTest, VerificationCarriesTheLoginsTimeAndSignAndTheNameAsOneValue) {
  StartPlatform();
  LogCapture log;
  LoadScene* scene = Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL); }));
  const int64_t time = scene->LoginTime();
  const std::string sign = scene->LoginSign();

  // The player takes twenty minutes over the form.
  clock.Advance(20min);
  // The space and the & would break the query if they were sent as they are, and the other
  // characters take three bytes each in UTF-8. The expected target below has %20, %26 and
  // %E5%BC%A0 for them, all in one true_name.
  const std::string name = "张 三&李";
  FillForm(name, ADULT_ID);
  // Held, so that what the form shows meanwhile is seen however fast the answer would come.
  platform->Hold("/v1/user/setidcard");
  h.Click(SUBMIT);
  EXPECT_FALSE(Usable(SUBMIT)) << "unusable while the platform answers";
  // An id number has 18 characters, of which 14 are shown as stars and the last 4 as they are.
  EXPECT_EQ(Status(), Text(LoadScene::TEXT_VERIFYING));
  // Sent, the number shows no more than its end, and the fields wait for the answer.
  EXPECT_EQ(h.LabelText("UI/VerifyPanel/Id/Text"), std::string(14, '*') + ADULT_ID.substr(14));
  EXPECT_FALSE(h.Find(ID_INPUT)->GetComponent<platform::TextInput>()->interactable);
  platform->Release();
  ASSERT_TRUE(RunUntil([&] { return Status() == loading; }));
  EXPECT_EQ(Alert(), "认证成功");
  ASSERT_EQ(platform->Targets().size(), 2u);
  // The form goes with the time and sign of the login twenty minutes before, not with ones made
  // when it is sent.
  EXPECT_EQ(platform->Targets()[1],
            fmt::format("/v1/user/setidcard?package_id=20&time={}&sign={}&user_id={}&id_card={}"
                        "&true_name=%E5%BC%A0%20%E4%B8%89%26%E6%9D%8E",
                        time, sign, scene->Uid(), ADULT_ID));
  EXPECT_EQ(scene->LoginTime(), time);

  // The pass shows a moment, then the form closes and leaves the screen to the bar.
  EXPECT_TRUE(h.Visible(PANEL));
  ASSERT_TRUE(RunUntil([&] { return !h.Visible(PANEL); }));
  EXPECT_EQ(Status(), loading);
  EXPECT_LT(h.Fill("UI/Progress/Fill"), 1.0f) << "closed while the bar fills";
  ASSERT_TRUE(RunUntil([&] { return h.ActiveScreen() == game::ScreenId::Home; }));

  // The answer is logged, so the checks that follow do not pass merely because the log is empty.
  EXPECT_TRUE(log.Contains(Level::Info, "Received: {\"errno\":1"));
  for (const auto& line : log.Lines()) {
    SCOPED_TRACE(line.text);
    // Looks for the surname alone too, to catch a name that is only partly hidden, and for
    // "setidcard", which would give away a logged request address.
    for (const std::string& secret : {std::string(boot_test::SECRET), ADULT_ID, name,
                                      std::string("张"), std::string("setidcard"), sign})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << "logged: " << secret;
  }
}

TEST_F(LoadSceneTest, NoRealNameNeededGoesStraightToLoadingAndHome) {
  // The platform then answers the login without asking for a verification, so the scene goes on to
  // the bar by itself.
  StartPlatform(/*requireRealName=*/false);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return Status() == loading; }));
  EXPECT_FALSE(h.Visible(PANEL));
  ASSERT_TRUE(RunUntil([&] { return h.ActiveScreen() == game::ScreenId::Home; }));
  ASSERT_EQ(platform->Targets().size(), 1u) << "no entry check without a verification";
  EXPECT_TRUE(h.Stored("uid"));
}

TEST_F(LoadSceneTest, RefusedVerificationsShowTheirMessageAndLetThePlayerTryAgain) {
  StartPlatform();
  Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL); }));
  // The last of the 18 characters is the check character. It becomes '1' if it was '0' and '0'
  // otherwise, so it differs from the right one while the rest of the number stays valid.
  std::string badCheck = ADULT_ID;
  badCheck[17] = badCheck[17] == '0' ? '1' : '0';
  struct Case {
    const char* what;
    std::string name, id;
    std::string alert;
  };
  const Case cases[] = {
      // Verified, but a minor on a Wednesday: the message of "data", not the top-level "ok".
      {"entry refused", "李小明", MINOR_ID, account::PlatformService::MSG_MINOR_HOURS},
      {"bad check character", "王五", badCheck, "身份证号码无效，请检查后重新填写"},
      {"empty name", "", ADULT_ID, "请填写2至20个字的真实姓名"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same form stays open through all the cases, so the text is set as a whole; typing could
    // add to what the case before left.
    h.Find(NAME_INPUT)->GetComponent<platform::TextInput>()->SetText(c.name);
    h.Find(ID_INPUT)->GetComponent<platform::TextInput>()->SetText(c.id);
    h.Click(SUBMIT);
    ASSERT_TRUE(RunUntil([&] { return Usable(SUBMIT); }));
    EXPECT_EQ(Alert(), c.alert);
    EXPECT_EQ(Status(), verifyStatus) << "no loading";
    // The number shows again for the player to mend, and the fields take typing.
    EXPECT_EQ(h.LabelText("UI/VerifyPanel/Id/Text"), c.id);
    EXPECT_TRUE(h.Find(ID_INPUT)->GetComponent<platform::TextInput>()->interactable);
  }
}

TEST_F(LoadSceneTest, ARefusedLoginShowsThePlatformsMessage) {
  StartPlatform();
  // Address and certificate stay those of the running platform and the secret alone differs, so
  // the request arrives and its sign is refused.
  Connect(platform->Origin(), platform->CaFile(), "ffffffffffffffffffffffffffffffff");
  Boot();
  ASSERT_TRUE(RunUntil([&] { return Status() != loggingIn; }));
  EXPECT_EQ(Status(), "签名错误");
  // A retry is offered for network failures and broken answers. Here the platform has answered,
  // and its message is shown in the status instead.
  EXPECT_FALSE(h.Visible("UI/Retry"));
  EXPECT_FALSE(h.Visible(PANEL));
  EXPECT_FALSE(h.Stored("uid"));
}

TEST_F(LoadSceneTest, TheLoginsTokenGoesWithTheLaterRequestsAndNowhereElse) {
  // 64 characters that occur nowhere else, so finding them in the log or the store can only mean
  // this token.
  const std::string token = "70ce2b11" + std::string(56, '9');
  // Left open at the end: each case adds its token, or nothing, and then the closing braces.
  const std::string login =
      R"({"errno":1,"msg":"ok","data":{"need_real_name":1,"user_id":"1234567890",)"
      R"("privacy_url":"https://p.test/privacy","protocol_url":"https://p.test/agreement")";
  struct Case {
    const char* what;
    std::string body;
    bool session;
  };
  const Case cases[] = {
      {"with a token", login + R"(,"token":")" + token + R"("}})", true},
      {"a platform that gives none", login + "}}", false},
      {"refused", R"({"errno":0,"msg":"签名错误","data":{"token":")" + token + R"("}})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Canned(
        [&](const auto&, httplib::Response& res) { res.set_content(c.body, "application/json"); });
    Boot();
    // The refused case does not open the panel, so a change of the status is the second way out of
    // the wait.
    ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL) || Status() != loggingIn; }));
    EXPECT_TRUE(log.Contains(Level::Info, "Received: {\"errno\":"));
    // A refusal gives no session: what its body holds is no token of ours.
    if (c.session) {
      for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find(token), std::string::npos) << "logged: " << line.text;
    }
    // Goes through all stored values, so the token is found under whatever key it might have been
    // kept.
    for (const std::string& key : h.engine().Store().Keys())
      EXPECT_EQ(h.engine().Store().Get(key).value_or("").find(token), std::string::npos)
          << "stored under " << key;
    std::string problem;
    // Builds a request without sending it. This works while a token is held and otherwise gives an
    // empty result, which makes it the test of whether the login began a session.
    const auto later =
        PlatformAccount::SignedRequest(h.engine().Store(), "/v1/rank/update", {}, &problem);
    EXPECT_EQ(later.has_value(), c.session) << problem;
    if (later) {
      EXPECT_NE(later->url.find("&user_id=1234567890&token=" + token), std::string::npos)
          << later->url;
    }
    // The next case has to be a first login again, without the id stored by this one.
    h.engine().Store().Remove("uid");
  }
}

TEST_F(LoadSceneTest, ABrokenLoginAnswerIsLoggedAndOffersARetry) {
  // The server's answer reads it by reference. It is changed between boots, when the request
  // before has been answered and the next is not yet sent.
  std::string body;
  Canned([&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  const std::string good =
      R"("user_id":"77","privacy_url":"https://p/","protocol_url":"https://a/")";
  struct Case {
    std::string body;
    const char* problem;
    bool uidStored;
  };
  // The last two rows show the order of the steps. Without privacy_url the id is not stored
  // although it was sent; with the addresses in place it is stored even though need_real_name then
  // turns out to be unreadable. An errno of 1.0 is refused because an integer is asked for.
  const Case cases[] = {
      {"<html>502 Bad Gateway</html>", "not JSON", false},
      {"[1, 2]", "not a JSON object", false},
      {R"({"msg": "ok"})", "\"errno\"", false},
      {R"({"errno": "one", "msg": "ok"})", "\"errno\" is not a decimal integer", false},
      {R"({"errno": 1.0, "msg": "ok"})", "\"errno\" is not a decimal integer", false},
      {R"({"errno": 0})", "\"msg\"", false},
      {R"({"errno": 1, "msg": "ok"})", "\"data\"", false},
      {R"({"errno": 1, "data": {"need_real_name": 1, "user_id": "77"}})", "\"privacy_url\"", false},
      {R"({"errno": 1, "data": {"need_real_name": "yes", )" + good + "}}",
       "\"need_real_name\" is not a decimal integer", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Removes the id a case before may have stored, which would spoil the check of uidStored.
    h.store.RemoveAll();
    body = c.body;
    LogCapture log;
    Boot();
    ASSERT_TRUE(RunUntil([&] { return h.Visible("UI/Retry"); }));
    EXPECT_EQ(Status(), network);
    EXPECT_TRUE(log.Contains(Level::Error, c.problem));
    EXPECT_FALSE(h.Visible(PANEL));
    EXPECT_EQ(h.Stored("uid").has_value(), c.uidStored);
  }
}

TEST_F(LoadSceneTest, ABrokenVerificationAnswerLeavesSubmitUsable) {
  std::string verifyBody;
  Canned([&](const httplib::Request& req, httplib::Response& res) {
    // The login gets the same good answer each time, and just the verification varies. Its user_id
    // is a number here and a text in other tests; both are accepted.
    if (req.path == "/v1/user/login")
      res.set_content(R"({"errno":1,"msg":"ok","data":{"need_real_name":1,"user_id":5,)"
                      R"("privacy_url":"https://p/","protocol_url":"https://a/"}})",
                      "application/json");
    else
      res.set_content(verifyBody, "application/json");
  });
  Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL); }));
  for (const char* body : {"not json", R"({"errno": 1, "msg": "ok", "data": {}})",
                           R"({"errno": 1, "data": {"can_entry_game": "0"}})"}) {
    SCOPED_TRACE(body);
    verifyBody = body;
    LogCapture log;
    FillForm("张三", ADULT_ID);
    h.Click(SUBMIT);
    ASSERT_TRUE(RunUntil([&] { return Usable(SUBMIT); }));
    // The failure is told in the form, which stays open, and not by the retry button used for a
    // failed login.
    EXPECT_EQ(Alert(), network);
    EXPECT_TRUE(log.Contains(Level::Error, "Verify: "));
  }
}

TEST_F(LoadSceneTest, AnAnswerThatRepeatsTheFormIsLoggedWithoutIt) {
  Canned([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/v1/user/login") {
      res.set_content(R"({"errno":1,"msg":"ok","data":{"need_real_name":1,"user_id":5,)"
                      R"("privacy_url":"https://p/","protocol_url":"https://a/"}})",
                      "application/json");
    } else {
      // A platform that echoes what it got, plainly, escaped for JSON and as in the query.
      res.set_content(
          R"({"errno":0,"msg":"张三 / \u5f20\u4e09 / %E5%BC%A0%E4%B8%89 / )" + ADULT_ID + R"("})",
          "application/json");
    }
  });
  Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL); }));
  // Begins after the login, so the answer found in it is that of the verification.
  LogCapture log;
  FillForm("张三", ADULT_ID);
  h.Click(SUBMIT);
  ASSERT_TRUE(RunUntil([&] { return Usable(SUBMIT); }));
  // The line is still logged up to here: what the player entered is taken out, and the answer is
  // not dropped as a whole.
  EXPECT_TRUE(log.Contains(Level::Info, "Received: {\"errno\":0"));
  // Three spellings of the same name: as it is, as JSON escapes and as percent-encoded UTF-8.
  // Hiding the plain one alone would let the others through.
  for (const char* secret : {"张三", "\\u5f20\\u4e09", "%E5%BC%A0%E4%B8%89"})
    EXPECT_FALSE(log.Contains(secret)) << secret;
  EXPECT_FALSE(log.Contains(ADULT_ID));
}

TEST_F(LoadSceneTest, ANetworkFailureOffersARetryThatLogsInAfresh) {
  StartPlatform();
  // Nothing listens on this port, so the connection fails at once and no timeout has to be waited
  // for.
  Connect(fmt::format("https://127.0.0.1:{}", ClosedPort()), platform->CaFile());
  LogCapture log;
  LoadScene* scene = Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible("UI/Retry"); }));
  EXPECT_EQ(Status(), network);
  EXPECT_TRUE(log.Contains(Level::Info, "Error: "));
  EXPECT_FALSE(h.Stored("uid"));

  // The network is back; a retry some minutes later logs in with a time of its own.
  const int64_t firstTime = scene->LoginTime();
  // The clock moves while the retry button is showing, so a retry that used the first time again
  // would be found out below.
  clock.Advance(10min);
  Connect(platform->Origin(), platform->CaFile());
  // Keeps the answer back until the texts in between have been checked.
  platform->Hold("/v1/user/login");
  h.Click("UI/Retry");
  EXPECT_FALSE(h.Visible("UI/Retry"));
  EXPECT_EQ(Status(), loggingIn);
  platform->Release();
  ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL); }));
  // Ten minutes are 600 seconds. The retry runs in the same scene, so the pointer from the boot
  // still holds.
  EXPECT_EQ(scene->LoginTime(), firstTime + 600);
  EXPECT_TRUE(h.Stored("uid"));

  // The platform goes away while the form is open: submit says so and can be pressed again.
  // (A new client first: the server would wait for the old one's idle connection to time out.)
  Connect(platform->Origin(), platform->CaFile());
  platform->Stop();
  FillForm("张三", ADULT_ID);
  h.Click(SUBMIT);
  ASSERT_TRUE(RunUntil([&] { return Usable(SUBMIT); }));
  EXPECT_EQ(Alert(), network);
}

TEST_F(LoadSceneTest, APlatformThatNeverAnswersTimesOut) {
  Canned(
      [&](const httplib::Request&, httplib::Response& res) {
        // Keeps the handler from answering, so the request can end only by the client's limit.
        // That is 400 ms here instead of the usual 10 seconds, to keep the test short.
        canned->Hold();
        res.set_content("{}", "application/json");
      },
      /*timeoutMs=*/400);
  LogCapture log;
  Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible("UI/Retry"); }));
  EXPECT_EQ(Status(), network);
  EXPECT_TRUE(log.Contains(Level::Info, "Error: ")) << "timed out";
}

TEST_F(LoadSceneTest, LinksOpenInTheBrowserOnlyWhenTheyAreWebPages) {
  Canned([&](const httplib::Request&, httplib::Response& res) {
    // One address is a web page and the other a local file. The answer as a whole is accepted; an
    // address is judged when its link is clicked.
    res.set_content(R"({"errno":1,"msg":"ok","data":{"need_real_name":1,"user_id":5,)"
                    R"("privacy_url":"https://example.test/privacy",)"
                    R"("protocol_url":"file:///etc/passwd"}})",
                    "application/json");
  });
  Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL); }));
  LogCapture log;
  h.Click("UI/VerifyPanel/Links/Privacy");
  h.Click("UI/VerifyPanel/Links/Protocol");
  // Comparing the whole list shows both that the page was opened once and that the file was not.
  EXPECT_EQ(h.backend.openedUrls, std::vector<std::string>{"https://example.test/privacy"});
  EXPECT_TRUE(log.Contains(Level::Error, "Not opening a link"));
}

// The bar, on a load the test moves: one percent per frame, and the home screen let in only
// after the frame that shows it full.
class LoadingBarTest : public LoadSceneTest {
 protected:
  // The loader has to be replaced before the boot: without a verification the load starts as soon
  // as the login is answered, and it should find the given progress from its first frame.
  std::shared_ptr<FakeLoad> StartLoading(float progress) {
    auto load = FakeHomeLoad();
    load->progress = progress;
    StartPlatform(/*requireRealName=*/false);
    Boot();
    EXPECT_TRUE(RunUntil(
        [&] { return h.LabelText("UI/Status") == platform::Tr(LoadScene::TEXT_LOADING); }));
    return load;
  }
  /// The bar's value as each of `n` frames shows it.
  std::vector<int> Frames(int n) {
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
      h.Frames(1);
      // Rounded and not cut, because a fill of 29 percent may come back as 28.999 from a float.
      shown.push_back(static_cast<int>(std::lround(h.Fill("UI/Progress/Fill") * 100)));
    }
    return shown;
  }
  // Both ends are included: Range(2, 100) has 99 values.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(LoadingBarTest, ALoadAlreadyAtNinetyFillsInExactlyOneHundredFrames) {
  auto load = StartLoading(0.9f);
  EXPECT_FALSE(load->allowed);
  // The frame in which the bar shows 1. It shows 100 in the 99th frame after this one, and the
  // screen is let in during the 100th.
  const int loadingFrame = static_cast<int>(h.engine().FrameCount());
  // The login's reply started the loading in the last frame, which already showed 1.
  EXPECT_EQ(static_cast<int>(std::lround(h.Fill("UI/Progress/Fill") * 100)), 1);
  // 0.9 is as far as the held load gets, yet the bar runs on past 90 to 100 without a pause.
  EXPECT_EQ(Frames(99), Range(2, 100));
  EXPECT_FALSE(load->allowed) << "not before the full bar was shown";
  h.Frames(1);
  EXPECT_TRUE(load->allowed);
  EXPECT_EQ(load->allowedAtFrame, loadingFrame + 100);
}

TEST_F(LoadingBarTest, TheBarWaitsWhileTheLoadStandsStill) {
  auto load = StartLoading(0.3f);
  std::vector<int> shown = {static_cast<int>(std::lround(h.Fill("UI/Progress/Fill") * 100))};
  for (int v : Frames(39)) shown.push_back(v);
  std::vector<int> expected = Range(1, 30);
  // 1 to 30, then 30 again for the ten frames left: 40 values, the one already showing and the 39
  // that follow.
  expected.resize(40, 30);
  EXPECT_EQ(shown, expected);
  load->progress = 0.899f;  // 89.9: the bar goes to 89, not 90
  std::vector<int> next = Frames(70);
  std::vector<int> climb = Range(31, 89);
  // 31 to 89 takes 59 frames, and in the other 11 the bar stands at 89.
  climb.resize(70, 89);
  EXPECT_EQ(next, climb);
  EXPECT_FALSE(load->allowed);
  load->progress = 0.9f;
  // From 89 the bar needs 11 frames to reach 100. As before, the screen is let in one frame after
  // the full bar.
  EXPECT_EQ(Frames(11), Range(90, 100));
  EXPECT_FALSE(load->allowed);
  h.Frames(1);
  EXPECT_TRUE(load->allowed);
}

TEST(GetMD5Test, HashesTheUtf8BytesAsLowercaseHex) {
  EXPECT_EQ(LoadScene::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(LoadScene::GetMD5("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
  // Characters beyond ASCII, to show that the UTF-8 bytes are hashed; the texts above would give
  // the same in most encodings.
  EXPECT_EQ(LoadScene::GetMD5("勇者登塔"), "6fb4d7faba85d6222c517850c17b03af");
}

// What a canned platform saw of one request.
struct Seen {
  // Path and query together, as they were requested.
  std::string target;
  std::string credential;  ///< the credential header, "" when absent
  // Tells a missing header from an empty one, since both read as an empty text.
  bool hasCredential = false;
};

TEST_F(LoadSceneTest, ANewAccountsCredentialProvesItsLaterLoginsInAHeaderAndIsNeverShown) {
  const std::string credential = "c0ffee" + std::string(58, '7');
  const std::string id = "1234567890123456";
  std::vector<Seen> seen;
  // The answers are given on a thread of the server while the test reads the same list, so both
  // sides take this lock.
  std::mutex mutex;
  Canned([&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    seen.push_back({req.target, req.get_header_value(PlatformAccount::CREDENTIAL_HEADER),
                    req.has_header(PlatformAccount::CREDENTIAL_HEADER)});
    // A login without a user_id is a first start, and that answer alone brings the credential.
    // What the second login sends must therefore come from the store.
    const bool first = !req.has_param("user_id");
    if (req.path == "/v1/user/setidcard") {
      // Refuses the player, so the form stays open and the test can wait for its alert.
      res.set_content(R"({"errno":1,"msg":"ok","data":{"can_entry_game":0,"msg":"未满18岁"}})",
                      "application/json");
      return;
    }
    res.set_content(R"({"errno":1,"msg":"ok","data":{"need_real_name":1,"user_id":")" + id +
                        R"(","privacy_url":"https://p.test/privacy",)"
                        R"("protocol_url":"https://p.test/agreement")" +
                        (first ? R"(,"credential":")" + credential + "\"" : std::string()) + "}}",
                    "application/json");
  });
  LogCapture log;
  LoadScene* scene = Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL); }));
  EXPECT_EQ(h.Stored(PlatformAccount::CREDENTIAL_KEY), credential);
  clock.Advance(1min);
  scene = Boot();
  // The lock is taken anew for each look and let go between frames; held all the time it would
  // keep the server from answering.
  ASSERT_TRUE(RunUntil([&] {
    std::lock_guard lock(mutex);
    return seen.size() == 2 && h.Visible(PANEL);
  }));
  FillForm("张三", MINOR_ID);
  h.Click(SUBMIT);
  ASSERT_TRUE(RunUntil([&] { return Alert() == "未满18岁"; }));
  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[0].hasCredential) << "a first start has none to prove";
  // The query stays the login's own; the proof goes beside it.
  const int64_t later = scene->LoginTime();
  EXPECT_EQ(seen[1].target, fmt::format("/v1/user/login?package_id=20&time={}&sign={}&user_id={}",
                                        later, ExpectedSign(later), id));
  EXPECT_EQ(seen[1].credential, credential);
  EXPECT_TRUE(seen[2].target.starts_with("/v1/user/setidcard?package_id=20&time="));
  EXPECT_EQ(seen[2].credential, credential) << "the form belongs to the account";
  // Looks for the first 16 characters, so a credential that was logged in shortened form is found
  // too.
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find(credential.substr(0, 16)), std::string::npos)
        << "logged: " << line.text;
}

TEST_F(LoadSceneTest, APlatformThatGivesNoCredentialGetsEveryLoginAsItAlwaysWas) {
  std::string id = "77";
  std::vector<Seen> seen;
  std::mutex mutex;
  Canned([&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    // Only the presence of the header matters in this test, so its value is left empty.
    seen.push_back({req.target, "", req.has_header(PlatformAccount::CREDENTIAL_HEADER)});
    res.set_content(R"({"errno":1,"msg":"ok","data":{"need_real_name":1,"user_id":")" + id +
                        R"(","privacy_url":"https://p/","protocol_url":"https://a/"}})",
                    "application/json");
  });
  // The number is the total of requests since the test began, not those of this boot: boot(3)
  // waits for the third.
  auto boot = [&](size_t requests) {
    Boot();
    return RunUntil([&] {
      std::lock_guard lock(mutex);
      return seen.size() == requests && h.Visible(PANEL);
    });
  };
  ASSERT_TRUE(boot(1));
  ASSERT_TRUE(boot(2));
  EXPECT_NE(seen[1].target.find("&user_id=77"), std::string::npos);
  EXPECT_FALSE(seen[0].hasCredential);
  EXPECT_FALSE(seen[1].hasCredential);
  EXPECT_FALSE(h.Stored(PlatformAccount::CREDENTIAL_KEY));
  // A credential kept for an account the platform no longer gives goes with it.
  ASSERT_TRUE(h.store.Set(PlatformAccount::CREDENTIAL_KEY, std::string(64, 'e')));
  // The credential was put into the store by hand, since this platform gives none. It is sent with
  // the login and kept, as the answer names the same account.
  ASSERT_TRUE(boot(3));
  EXPECT_TRUE(seen[2].hasCredential) << "the stored one was offered";
  EXPECT_TRUE(h.Stored(PlatformAccount::CREDENTIAL_KEY)) << "the same account: kept";
  // From here on the platform answers with another account than the one asked for. The new id
  // replaces the stored one, and a credential that belonged to the old account must go.
  id = "78";
  ASSERT_TRUE(boot(4));
  EXPECT_EQ(h.Stored("uid"), "78");
  EXPECT_FALSE(h.Stored(PlatformAccount::CREDENTIAL_KEY));
}

TEST_F(LoadSceneTest, TheVerificationThatLetsThePlayerInBringsTheSession) {
  StartPlatform();
  Boot();
  ASSERT_TRUE(RunUntil([&] { return h.Visible(PANEL); }));
  EXPECT_FALSE(PlatformAccount::HasToken()) << "no session before the form";
  // The first login already brings the credential, which proves the account later on. The token
  // for the session waits until the player is let in.
  EXPECT_TRUE(h.Stored(PlatformAccount::CREDENTIAL_KEY));
  FillForm("张三", ADULT_ID);
  h.Click(SUBMIT);
  ASSERT_TRUE(RunUntil([&] { return Status() == loading; }));
  EXPECT_TRUE(PlatformAccount::HasToken());
}

TEST_F(LoadSceneTest, AnAnswerPastItsLimitIsRefusedAndALongOneIsLoggedInPart) {
  std::string body;
  Canned([&](const auto&, httplib::Response& res) { res.set_content(body, "application/json"); });
  struct Case {
    const char* what;
    std::string body;
    std::string logged;  // part of a line
  };
  // 20,020 bytes in all, which is below the limit for an answer. It is read as a normal refusal
  // but too long to be logged whole.
  const std::string refusal = R"({"errno":0,"msg":")" + std::string(20000, 'y') + "\"}";
  const Case cases[] = {
      {"past the limit", std::string(PlatformAccount::MAX_ANSWER_BYTES + 1, 'x'),
       "Error: the answer is larger than 65536 bytes"},
      {"long", refusal, fmt::format("... ({} bytes)", refusal.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body = c.body;
    LogCapture log;
    Boot();
    // Both cases leave the first status, one as a failed request and the other with the message of
    // the refusal.
    ASSERT_TRUE(RunUntil([&] { return Status() != loggingIn; }));
    EXPECT_TRUE(log.Contains(Level::Info, c.logged));
    // Holds for all lines, so neither answer can fill the log however long it is.
    for (const auto& line : log.Lines()) EXPECT_LT(line.text.size(), 2200u);
  }
}

}  // namespace
}  // namespace game
