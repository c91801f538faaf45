/*
 * Checks how answers of the account platform are sorted into accepted, refused and failed, and how
 * a signed request address is put together. The first test feeds ready-made HTTP responses to
 * Read. The second walks through one login in order: no settings, no session, an id without a
 * token, a full session, then a change of platform that ends the session. Settings and token are
 * class-wide state, so the order of these steps matters.
 */
#include "profile/platform_account.h"

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "platform/util/local_time.h"
#include "platform/util/md5.h"
#include "profile/util_helper.h"

namespace game {
namespace {

using Outcome = PlatformAnswer::Outcome;

TEST(PlatformAccountTest, AnswersAreAcceptedRefusedOrFailed) {
  struct Case {
    const char* what;
    platform::HttpResponse response;
    Outcome outcome;
    const char* message;  // the refusal's, or a part of the failure's
  };
  // A response that arrived without a network error and with status 200, so the outcome depends on
  // the text alone.
  auto body = [](const char* text) { return platform::HttpResponse{false, "", 200, text}; };
  const Case cases[] = {
      {"accepted", body(R"({"errno":1,"msg":"ok","data":{"a":1}})"), Outcome::Accepted, ""},
      {"errno as text", body(R"({"errno":"1","msg":"ok","data":{}})"), Outcome::Accepted, ""},
      {"refused", body(R"({"errno":0,"msg":"用户不存在","data":{}})"), Outcome::Refused,
       "用户不存在"},
      {"refused, errno as text", body(R"({"errno":"-3","msg":"no","data":{}})"), Outcome::Refused,
       "no"},
      {"network", {true, "Connection refused", 0, ""}, Outcome::Failed, "Connection refused"},
      {"not JSON", body("<html>busy</html>"), Outcome::Failed, "not JSON"},
      {"an array", body("[1]"), Outcome::Failed, "not a JSON object"},
      {"no errno", body(R"({"msg":"ok","data":{}})"), Outcome::Failed, "errno"},
      {"errno not decimal", body(R"({"errno":"1x","msg":"ok","data":{}})"), Outcome::Failed,
       "errno"},
      {"errno a real", body(R"({"errno":1.0,"msg":"ok","data":{}})"), Outcome::Failed, "errno"},
      {"refusal without msg", body(R"({"errno":0,"data":{}})"), Outcome::Failed, "msg"},
      {"no data", body(R"({"errno":1,"msg":"ok"})"), Outcome::Failed, "data"},
      {"data not an object", body(R"({"errno":1,"msg":"ok","data":[]})"), Outcome::Failed, "data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlatformAnswer answer = PlatformAccount::Read(c.response);
    EXPECT_EQ(answer.outcome, c.outcome);
    // A failure message carries details, so only a part of it is compared. A refusal must pass on
    // the platform's msg exactly, and an accepted answer must leave the message empty although the
    // body says "ok".
    if (c.outcome == Outcome::Failed)
      EXPECT_NE(answer.message.find(c.message), std::string::npos) << answer.message;
    else
      EXPECT_EQ(answer.message, c.message);
  }
  // Relies on the accepted case staying first in the table.
  EXPECT_EQ(PlatformAccount::Read(cases[0].response).data, platform::Json({{"a", 1}}));
}

TEST(PlatformAccountTest, RequestsAreSignedForTheStoredPlayer) {
  platform::MemoryStore store;
  platform::FakeWallClock clock;
  clock.Set(std::chrono::sys_days{std::chrono::year{2025} / 3 / 5});
  platform::SetGlobalWallClock(&clock);
  const std::string secret = "00112233445566778899aabbccddeeff";
  std::string problem;

  PlatformAccount::SetSettings({});
  EXPECT_FALSE(PlatformAccount::SignedRequest(store, "/v1/x", {}, &problem));
  EXPECT_EQ(problem, "no account platform is set");
  PlatformAccount::SetSettings({"https://platform.test/", secret, 1500, 4000});
  EXPECT_FALSE(PlatformAccount::SignedRequest(store, "/v1/x", {}, &problem));
  EXPECT_EQ(problem, "not logged in to the platform yet");

  // The id is read from the store, while the token is handed over through SetToken.
  ASSERT_TRUE(store.Set(PlatformAccount::UID_KEY, "1234567890"));
  EXPECT_FALSE(PlatformAccount::SignedRequest(store, "/v1/x", {}, &problem))
      << "the id alone is no session";
  EXPECT_EQ(problem, "not logged in to the platform yet");
  const std::string token = "0123456789abcdef" + std::string(48, 'e');
  PlatformAccount::SetToken(token);
  const auto request =
      PlatformAccount::SignedRequest(store, "/v1/x", {{"name", "a b&c=d"}, {"n", ""}}, &problem);
  ASSERT_TRUE(request);
  // The clock was fixed above so that this time equals the one in the request, with no change of
  // second between the two.
  const std::string time = std::to_string(UtilHelper::NowTimeStamp());
  // The slash ending the base address and the one starting the path become a single slash. The
  // signature is the MD5 of the package id, the time and the secret joined in that order. The
  // caller's parameters come last, percent-encoded, and an empty value still keeps its name.
  EXPECT_EQ(request->url, "https://platform.test/v1/x?package_id=20&time=" + time +
                              "&sign=" + platform::Md5Hex("20" + time + secret) +
                              "&user_id=1234567890&token=" + token + "&name=a%20b%26c%3Dd&n=");
  // The secret goes into the hash only and must not appear in the address.
  EXPECT_EQ(request->url.find(secret), std::string::npos);
  EXPECT_EQ(request->connectTimeoutMs, 1500);
  EXPECT_EQ(request->timeoutMs, 4000);

  // Another platform: the token was not its own.
  PlatformAccount::SetSettings({"https://other.test", secret, 1500, 4000});
  // The id is still in the store, so this refusal can only come from the dropped token.
  EXPECT_FALSE(PlatformAccount::SignedRequest(store, "/v1/x", {}, &problem));
  EXPECT_EQ(problem, "not logged in to the platform yet");

  // The settings and the clock pointer outlive this test, and the pointer would be left aimed at a
  // local object.
  PlatformAccount::SetSettings({});
  platform::SetGlobalWallClock(nullptr);
}

}  // namespace
}  // namespace game
