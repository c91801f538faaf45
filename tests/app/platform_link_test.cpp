/*
 * Checks how the game reaches its platform: without a configured origin PlatformLink serves one on
 * the loopback address with a certificate kept in the data folder, and with one it passes the
 * settings through. Real HTTPS requests show who trusts that certificate. The settings tests then
 * follow the real-name switch through its default, the environment and a JSON file.
 */
#include "app/platform_link.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "boot/platform_fixture.h"
#include "platform/backend/curl/curl_http_client.h"

namespace app {
namespace {

using namespace std::chrono_literals;

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The default lookup finds no variable at all, so the environment of the machine running the tests
// cannot change the result. If loading fails, the test is marked as failed and goes on with plain
// Settings.
Settings Defaults(std::function<const char*(const char*)> env = [](const char*) -> const char* {
  return nullptr;
}) {
  std::string error;
  auto settings = LoadSettings({}, &error, env);
  EXPECT_TRUE(settings) << error;
  return settings.value_or(Settings{});
}

platform::HttpResponse Get(const std::string& url, const std::string& caFile) {
  platform::CurlOptions options;
  options.caFile = caFile;
  platform::CurlHttpClient http(options);
  std::optional<platform::HttpResponse> response;
  platform::HttpRequest request{url, 10000};
  http.Get(request, [&](platform::HttpResponse r) { response = std::move(r); });
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // The answer comes through the callback, so the client is polled until response is filled or 30
  // seconds have passed.
  while (!response && std::chrono::steady_clock::now() < deadline) {
    http.Poll();
    std::this_thread::sleep_for(1ms);
  }
  if (response) return *response;
  // Running out of time is turned into a network error, so callers have a single flag to check.
  platform::HttpResponse none;
  none.networkError = true;
  none.error = "no answer";
  return none;
}

TEST(PlatformLinkTest, WithoutAnOriginTheGameServesItselfOverTlsTrustingOnlyItsOwnCertificate) {
  const auto dir = boot_test::ScratchDir("platform_link_test");
  std::string firstCertificate;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    // The link is destroyed at the end of each round, so the second start finds only what the
    // first left in the folder.
    PlatformLink link(Defaults(), dir);
    ASSERT_TRUE(link.Embedded());
    EXPECT_TRUE(link.Origin().starts_with("https://127.0.0.1:")) << link.Origin();
    EXPECT_EQ(link.CaFile(), (dir / "platform-cert.pem").string());
    const auto page = Get(link.Origin() + "/privacy", link.CaFile());
    ASSERT_FALSE(page.networkError) << page.error;
    EXPECT_EQ(page.status, 200);
    // The system's store does not know it: only the game's own CA file makes it trusted.
    EXPECT_TRUE(Get(link.Origin() + "/privacy", "").networkError);
    if (start == 0)
      firstCertificate = Read(link.CaFile());
    else
      EXPECT_EQ(Read(link.CaFile()), firstCertificate) << "kept from the first start";
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "platform.sqlite3"));
}

TEST(PlatformLinkTest, AGivenOriginIsUsedAsItIs) {
  const auto dir = boot_test::ScratchDir("platform_link_test");
  Settings settings = Defaults();
  settings.platformOrigin = "https://platform.example.com";
  settings.caFile = "/etc/ssl/publisher.pem";
  PlatformLink link(settings, dir);
  EXPECT_FALSE(link.Embedded());
  EXPECT_EQ(link.Origin(), "https://platform.example.com");
  EXPECT_EQ(link.CaFile(), "/etc/ssl/publisher.pem");
  // No certificate in the folder shows that nothing was prepared for serving locally.
  EXPECT_FALSE(std::filesystem::exists(dir / "platform-cert.pem"));
}

TEST(PlatformSettingsTest, RealNamesAreAskedForUnlessTurnedOff) {
  EXPECT_TRUE(Defaults().requireRealName);
  EXPECT_EQ(Defaults().appSecret.size(), 32u) << "a development secret of the right form";
  for (const char* off : {"0", "false"}) {
    auto env = [off](const char* name) -> const char* {
      // Comparing as string_view compares the characters; two const char pointers would be
      // compared by address. Every other variable stays unset.
      return std::string_view(name) == "FLOORBOUND_REQUIRE_REAL_NAME" ? off : nullptr;
    };
    EXPECT_FALSE(Defaults(env).requireRealName) << off;
  }
  const auto dir = boot_test::ScratchDir("platform_link_test");
  std::ofstream(dir / "off.json") << R"({"platform": {"requireRealName": false}})";
  // A string is the wrong type for this switch: loading must fail and name the key, not treat "no"
  // as either value.
  std::ofstream(dir / "bad.json") << R"({"platform": {"requireRealName": "no"}})";
  std::string error;
  // The lookup returns null for every name, so the file alone decides the outcome.
  const auto off = LoadSettings(dir / "off.json", &error, [](const char*) { return nullptr; });
  ASSERT_TRUE(off) << error;
  EXPECT_FALSE(off->requireRealName);
  EXPECT_FALSE(LoadSettings(dir / "bad.json", &error, [](const char*) { return nullptr; }));
  EXPECT_NE(error.find("requireRealName"), std::string::npos) << error;
}

}  // namespace
}  // namespace app
