#include "account/platform_server.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "boot/platform_fixture.h"
#include "platform/log/log.h"
#include "platform/util/json.h"

namespace account {
namespace {

using platform::Json;

// The server on loopback as a client of ours reaches it: TLS, verified against its own
// certificate.
class PlatformServerTest : public ::testing::Test {
 protected:
  PlatformServerTest() {
    std::string error;
    EXPECT_TRUE(EnsureLoopbackCertificate(dir, certificate, &error)) << error;
    db = PlayerDb::Open(dir / "players.sqlite3", &error);
    ServerOptions options;
    options.certFile = certificate.cert;
    options.keyFile = certificate.key;
    options.logRequests = true;
    ServiceOptions service;
    service.secret = boot_test::SECRET;
    server = PlatformServer::Start(options, service, *db, &error);
    EXPECT_NE(server, nullptr) << error;
  }
  std::unique_ptr<httplib::SSLClient> Client() {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server->Port());
    client->set_ca_cert_path(certificate.cert.c_str());
    client->enable_server_certificate_verification(true);
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
    return client;
  }

  boot_test::fs::path dir = boot_test::ScratchDir("platform_server_test");
  CertificateFiles certificate;
  std::unique_ptr<PlayerDb> db;
  std::unique_ptr<PlatformServer> server;
};

TEST_F(PlatformServerTest, AnswersBadRequestsAndOtherMethodsWithClearJsonErrors) {
  platform::log::LogCapture log;
  auto clientOwner = Client();
  httplib::SSLClient& client = *clientOwner;
  const std::string query = "/v1/user/login?package_id=20&time=1&sign=" + std::string(32, 'a');
  struct Case {
    const char* what;
    std::function<httplib::Result()> send;
    int status;
    const char* msg;
  };
  const Case cases[] = {
      {"no parameters", [&] { return client.Get("/v1/user/login"); }, 400, "缺少参数：package_id"},
      {"broken escapes", [&] { return client.Get("/v1/user/login?package_id=%zz&time=%&sign"); },
       400, "参数 time 应为十进制整数"},
      {"a wrong sign", [&] { return client.Get(query.c_str()); }, 200, "签名错误"},
      {"POST", [&] { return client.Post("/v1/user/login", "x=1", "text/plain"); }, 405,
       "只支持 GET 请求"},
      {"DELETE", [&] { return client.Delete("/v1/user/setidcard"); }, 405, "只支持 GET 请求"},
      {"PUT", [&] { return client.Put("/v1/rank/list", "", "text/plain"); }, 405,
       "只支持 GET 请求"},
      {"an unknown path", [&] { return client.Get("/v2/anything"); }, 404, "未知的接口"},
      {"a huge query",
       [&] { return client.Get(("/v1/user/login?x=" + std::string(20000, 'a')).c_str()); }, 414,
       "请求无效"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const httplib::Result result = c.send();
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, c.status);
    const auto body = platform::ParseJson(result->body);
    ASSERT_TRUE(body) << result->body;
    EXPECT_EQ((*body)["errno"], 0);
    EXPECT_EQ((*body)["msg"], c.msg);
    if (c.status == 405) {
      EXPECT_EQ(result->get_header_value("Allow"), "GET");
    }
  }
  // Still serving after all that.
  auto again = Client()->Get("/privacy");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  // Each request is logged by path only: the query carries the sign and, in a verification,
  // the player's name and identity card number.
  EXPECT_TRUE(log.Contains("GET /v1/user/login 400"));
  EXPECT_FALSE(log.Contains("package_id"));
}

TEST_F(PlatformServerTest, ServesThePrivacyPolicyAndTheUserAgreement) {
  auto clientOwner = Client();
  httplib::SSLClient& client = *clientOwner;
  for (const auto& [path, title] :
       {std::pair{"/privacy", "隐私政策"}, std::pair{"/agreement", "用户协议"}}) {
    SCOPED_TRACE(path);
    auto result = client.Get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(result->body.find(title), std::string::npos);
  }
}

TEST(PlatformServerStartTest, RefusesWhatItCannotServeWith) {
  const auto dir = boot_test::ScratchDir("platform_server_test");
  CertificateFiles certificate;
  ASSERT_TRUE(EnsureLoopbackCertificate(dir, certificate, nullptr));
  auto db = PlayerDb::Open(":memory:", nullptr);
  ASSERT_NE(db, nullptr);
  ServerOptions options;
  options.certFile = certificate.cert;
  options.keyFile = certificate.key;
  ServiceOptions service;
  service.secret = "not a secret";
  std::string error;
  EXPECT_EQ(PlatformServer::Start(options, service, *db, &error), nullptr);
  EXPECT_NE(error.find("32 lowercase hex"), std::string::npos);
  service.secret = boot_test::SECRET;
  options.keyFile = dir / "missing.pem";
  EXPECT_EQ(PlatformServer::Start(options, service, *db, &error), nullptr);
  EXPECT_NE(error.find("cannot use the certificate"), std::string::npos);
}

TEST(LoopbackCertificateTest, IsMadeOnceKeptAndMadeAgainWhenDamaged) {
  const auto dir = boot_test::ScratchDir("platform_server_test");
  CertificateFiles files;
  ASSERT_TRUE(EnsureLoopbackCertificate(dir, files, nullptr));
  EXPECT_EQ(boot_test::fs::status(files.key).permissions() & boot_test::fs::perms::all,
            boot_test::fs::perms::owner_read | boot_test::fs::perms::owner_write);
  const auto written = boot_test::fs::last_write_time(files.cert);
  auto read = [](const boot_test::fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string first = read(files.cert);
  ASSERT_TRUE(EnsureLoopbackCertificate(dir, files, nullptr));
  EXPECT_EQ(read(files.cert), first) << "kept";
  EXPECT_EQ(boot_test::fs::last_write_time(files.cert), written);
  std::ofstream(files.key) << "damaged";
  ASSERT_TRUE(EnsureLoopbackCertificate(dir, files, nullptr));
  EXPECT_NE(read(files.cert), first) << "made again with a new key";
}

}  // namespace
}  // namespace account
