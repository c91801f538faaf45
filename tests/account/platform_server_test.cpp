/*
 * Runs the real platform server on loopback and checks what a client sees of it: answers, links,
 * logging, TLS versions, and limits on connections and logins. The fixture makes a certificate and
 * a database, then starts the server from two option structs; a test changes those and calls
 * Restart() to apply them. Ordinary requests go through an httplib client that verifies the
 * certificate. RawClient works on a bare socket instead, for what a well-behaved client would not
 * do, such as stalling, sending single bytes or offering old ciphers. Starting with bad options
 * and making the certificate are tested without the fixture.
 */
#include "account/platform_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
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

// For methods the httplib client has no call of its own for, such as TRACE; the result goes
// through send().
httplib::Request MakeRequest(const char* method, const char* path) {
  httplib::Request req;
  req.method = method;
  req.path = path;
  return req;
}

// The server on loopback as a client of ours reaches it: TLS, verified against its own
// certificate.
class PlatformServerTest : public ::testing::Test {
 protected:
  // The certificate comes first, since the options name its files and Restart() needs both them
  // and the database.
  PlatformServerTest() {
    std::string error;
    EXPECT_TRUE(EnsureLoopbackCertificate(dir, certificate, &error)) << error;
    db = PlayerDb::Open(dir / "players.sqlite3", &error);
    options.certFile = certificate.cert;
    options.keyFile = certificate.key;
    options.logRequests = true;
    service.secret = boot_test::SECRET;
    Restart();
  }
  void Restart() {
    // Destroys the old server before the new one is built; the assignment alone would start the
    // new one while the old still ran.
    server.reset();
    std::string error;
    server = PlatformServer::Start(options, service, *db, &error);
    EXPECT_NE(server, nullptr) << error;
  }
  std::unique_ptr<httplib::SSLClient> Client() {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server->Port());
    // The server's certificate is its own authority, so it is given as the CA file and
    // verification can stay on.
    client->set_ca_cert_path(certificate.cert.c_str());
    client->enable_server_certificate_verification(true);
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
    return client;
  }
  /// A signed login's path and query, of the player `id` (a new one when empty).
  static std::string LoginPath(const std::string& id = "") {
    // The sign covers the package id and this time, so both must appear in the query exactly as
    // they were signed.
    const std::string time = std::to_string(LocalTimeStamp(std::chrono::system_clock::now()));
    std::string path = "/v1/user/login?package_id=20&time=" + time +
                       "&sign=" + Sign("20", time, boot_test::SECRET);
    if (!id.empty()) path += "&user_id=" + id;
    return path;
  }

  boot_test::fs::path dir = boot_test::ScratchDir("platform_server_test");
  CertificateFiles certificate;
  // Must stay above `server`: members are destroyed in reverse order, and the server was started
  // with a reference to this database.
  std::unique_ptr<PlayerDb> db;
  ServerOptions options;
  ServiceOptions service;
  std::unique_ptr<PlatformServer> server;
};

TEST_F(PlatformServerTest, AnswersBadRequestsAndOtherMethodsWithClearJsonErrors) {
  // Set up before the first request, so the log checks at the end cover every case.
  platform::log::LogCapture log;
  auto clientOwner = Client();
  httplib::SSLClient& client = *clientOwner;
  // The sign has a plausible length but is wrong. The answer is then status 200 with an error
  // message, unlike the malformed requests, which get a 4xx status.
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
       "请求过长"},
      {"huge headers",
       [&] {
         return client.Get("/privacy", {{"X-Padding", std::string(9000, 'a')}});
       },
       431, "请求过长"},
      {"a body too large",
       [&] {
         // Only announces 5000 bytes and sends none, so the refusal must come from the header.
         return client.Get("/privacy", {{"Content-Length", "5000"}});
       },
       413, "请求内容过大"},
      {"HEAD", [&] { return client.Head("/v1/user/login"); }, 405, nullptr},
      {"TRACE", [&] { return client.send(MakeRequest("TRACE", "/v1/user/login")); }, 405,
       "只支持 GET 请求"},
      {"OPTIONS", [&] { return client.Options("/v1/user/login"); }, 405, "只支持 GET 请求"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const httplib::Result result = c.send();
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, c.status);
    // A 405 answer has to name the methods that are allowed.
    if (c.status == 405) {
      EXPECT_EQ(result->get_header_value("Allow"), "GET");
    }
    if (!c.msg) continue;  // a HEAD's answer has no body
    const auto body = platform::ParseJson(result->body);
    ASSERT_TRUE(body) << result->body;
    // errno is 0 in these refusals, so only the status and msg tell them apart.
    EXPECT_EQ((*body)["errno"], 0);
    EXPECT_EQ((*body)["msg"], c.msg);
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
  // Each start has a single thing wrong: first the secret, with good certificate files, then the
  // key file, with a good secret. The message searched for thus belongs to that one cause.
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
  // The time is compared as well as the bytes, because rewriting identical content would leave the
  // bytes equal.
  const auto written = boot_test::fs::last_write_time(files.cert);
  auto read = [](const boot_test::fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string first = read(files.cert);
  ASSERT_TRUE(EnsureLoopbackCertificate(dir, files, nullptr));
  EXPECT_EQ(read(files.cert), first) << "kept";
  EXPECT_EQ(boot_test::fs::last_write_time(files.cert), written);
  // Only the key is damaged, yet the certificate must change too: it carries the public half of
  // the key and cannot match a new one.
  std::ofstream(files.key) << "damaged";
  ASSERT_TRUE(EnsureLoopbackCertificate(dir, files, nullptr));
  EXPECT_NE(read(files.cert), first) << "made again with a new key";
}

// A client of the test's own on a raw socket: from any loopback address, holding the
// connection however the test says, and seeing when the server lets go of it.
class RawClient {
 public:
  RawClient(int port, const char* from = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one; only the source address is chosen. That
    // address is what the server counts connections by.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawClient() {
    // The session goes before its context and the socket last, since SSL_set_fd leaves closing the
    // descriptor to the caller. No TLS goodbye is sent; the server just sees the connection end.
    if (ssl_) SSL_free(ssl_);
    if (ctx_) SSL_CTX_free(ctx_);
    ::close(fd_);
  }
  bool Connected() const { return connected_; }
  /// Shakes hands over TLS, offering only `ciphers` of TLS 1.2 when given.
  bool Handshake(const char* tls12Ciphers = nullptr, int maxVersion = 0) {
    ctx_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_security_level(ctx_, 0);  // let the test offer what it likes
    if (tls12Ciphers) SSL_CTX_set_cipher_list(ctx_, tls12Ciphers);
    if (maxVersion) SSL_CTX_set_max_proto_version(ctx_, maxVersion);
    // Lowers the floor so that a `maxVersion` of TLS 1.1 still leaves versions to offer, here 1.0
    // and 1.1. A `maxVersion` of 0 keeps the library's highest.
    SSL_CTX_set_min_proto_version(ctx_, TLS1_VERSION);
    ssl_ = SSL_new(ctx_);
    SSL_set_fd(ssl_, fd_);
    return SSL_connect(ssl_) == 1;
  }
  bool Send(std::string_view bytes) {
    // Before Handshake() the bytes go out in the clear. MSG_NOSIGNAL turns writing to a closed
    // connection into an error instead of a signal that would end the test program.
    if (ssl_) return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) > 0;
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  /// What the server answers until it closes, within a generous limit.
  std::string ReadToClose() {
    std::string all;
    char buffer[4096];
    // The limit applies to each wait, not to the whole answer. Running out of time returns what
    // has arrived, just as a close does, so callers must check the content.
    while (Readable(std::chrono::seconds(30))) {
      const int n = ssl_ ? SSL_read(ssl_, buffer, sizeof buffer)
                         : static_cast<int>(::recv(fd_, buffer, sizeof buffer, 0));
      if (n <= 0) return all;
      all.append(buffer, static_cast<size_t>(n));
    }
    return all;
  }
  /// Whether the server has closed the connection (or reset it); waits up to `wait`.
  bool ClosedBy(std::chrono::milliseconds wait) {
    // A close makes the socket readable, so silence for the whole wait means the connection is
    // still open.
    if (!Readable(wait)) return false;
    char byte;
    // Peeking leaves the data for a later read. 0 is an orderly end and -1 a reset.
    if (!ssl_) return ::recv(fd_, &byte, 1, MSG_PEEK) <= 0;
    // Records that are no data (a session ticket) are read without blocking for more.
    const int flags = fcntl(fd_, F_GETFL);
    fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    // A positive result is waiting data. With only a session ticket there, the peek fails with
    // WANT_READ, which means open; an end of stream gives another error, which means closed. The
    // error is fetched before fcntl runs again, as it can depend on errno.
    const int n = SSL_peek(ssl_, &byte, 1);
    const int e = SSL_get_error(ssl_, n);
    fcntl(fd_, F_SETFL, flags);
    return n <= 0 && e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE;
  }

 private:
  bool Readable(std::chrono::milliseconds wait) {
    pollfd p{fd_, POLLIN, 0};
    // poll also reports hang-ups and errors that were not asked for, so a dropped connection
    // counts as readable. A wait of 0 looks once and returns.
    return ::poll(&p, 1, static_cast<int>(wait.count())) > 0;
  }
  int fd_ = -1;
  bool connected_ = false;
  SSL_CTX* ctx_ = nullptr;
  // Null until Handshake(), which is how the other methods choose between the plain socket and
  // TLS.
  SSL* ssl_ = nullptr;
};

TEST_F(PlatformServerTest, IdleAndTricklingConnectionsHoldNoWorker) {
  // One worker, and nothing cut off while the test runs: only the gate keeps the others out.
  options.threads = 1;
  // Ten minutes, far longer than the test takes.
  options.limits.requestMs = 600'000;
  options.limits.keepAliveMs = 600'000;
  Restart();
  std::vector<std::unique_ptr<RawClient>> held;
  // These eight connect and do not even start TLS; the next four finish the handshake and send
  // nothing.
  for (int i = 0; i < 8; ++i) held.push_back(std::make_unique<RawClient>(server->Port()));
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawClient>(server->Port()));
    ASSERT_TRUE(held.back()->Handshake());
  }
  for (int i = 0; i < 4; ++i) {  // half a request each, the rest never sent
    held.push_back(std::make_unique<RawClient>(server->Port()));
    ASSERT_TRUE(held.back()->Handshake());
    // Stops in the middle of a header name, so the server cannot take the request for complete.
    ASSERT_TRUE(held.back()->Send("GET /privacy HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Sl"));
  }
  // If any held connection occupied the only worker, these logins would run into the client's
  // 10-second read timeout.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto login = Client()->Get(LoginPath().c_str());
    ASSERT_TRUE(login) << httplib::to_string(login.error());
    EXPECT_EQ(login->status, 200);
  }
  for (auto& c : held) EXPECT_FALSE(c->ClosedBy(std::chrono::milliseconds(0)));
  // 8 + 4 + 4 connections are held; a login's connection may still be counted on top.
  EXPECT_GE(server->OpenConnections(), 16);
}

TEST_F(PlatformServerTest, AConnectionIsCutOffWhenItsRequestOrItsIdlingTakesTooLong) {
  options.limits.requestMs = 300;
  options.limits.keepAliveMs = 300;
  Restart();
  using std::chrono::milliseconds;
  RawClient silent(server->Port());
  EXPECT_TRUE(silent.ClosedBy(milliseconds(30'000))) << "never shook hands";
  // A byte every 50 ms: each would pass a timeout per read, the whole request does not.
  RawClient trickler(server->Port());
  ASSERT_TRUE(trickler.Handshake());
  // 2044 bytes, which at 50 ms each would take about 102 seconds against a limit of 300 ms.
  const std::string request =
      "GET /privacy HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(2000, 'X') + "\r\n\r\n";
  bool cut = false;
  for (size_t i = 0; i < request.size() && !cut; ++i) {
    if (!trickler.Send(request.substr(i, 1))) cut = true;
    // Also serves as the pause between bytes: it waits the full 50 ms while the connection is
    // open. The cut may show here or as a failed send, and either counts.
    if (trickler.ClosedBy(milliseconds(50))) cut = true;
  }
  EXPECT_TRUE(cut);
  // Between requests a kept-alive connection may idle only so long.
  RawClient idler(server->Port());
  ASSERT_TRUE(idler.Handshake());
  ASSERT_TRUE(idler.Send("GET /privacy HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  // The request does not ask for a close, so reading ends early only because the server drops the
  // idle connection.
  EXPECT_NE(idler.ReadToClose().find("隐私政策"), std::string::npos);
}

TEST_F(PlatformServerTest, OneAddressMayHoldOnlySoManyConnectionsAProxyAsMany) {
  options.limits.perAddress = 3;
  Restart();
  using std::chrono::milliseconds;
  std::vector<std::unique_ptr<RawClient>> held;
  // Bare connections without a handshake already use up the allowance of three.
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawClient>(server->Port()));
  RawClient fourth(server->Port());
  // The connect itself may succeed, since the system accepts it before the server has a say; the
  // refusal shows as a close.
  EXPECT_TRUE(fourth.ClosedBy(milliseconds(30'000)));
  RawClient elsewhere(server->Port(), "127.0.0.2");
  ASSERT_TRUE(elsewhere.Handshake()) << "another address has room";
  // The extra connection is the one turned away; those already open keep their place.
  for (auto& c : held) EXPECT_FALSE(c->ClosedBy(milliseconds(0)));

  options.trustedProxies = {"127.0.0.1"};
  // Lets go of the old connections first, so the six below all belong to the new server and go
  // well past the limit of three.
  held.clear();
  Restart();
  for (int i = 0; i < 6; ++i) {
    held.push_back(std::make_unique<RawClient>(server->Port()));
    ASSERT_TRUE(held.back()->Handshake()) << i;
  }
}

TEST_F(PlatformServerTest, SpeaksTls13AndTls12WithAeadSuitesOnly) {
  struct Case {
    const char* what;
    const char* ciphers;
    int maxVersion;
    bool accepted;
  };
  // The TLS 1.2 rows cap the version, because otherwise both sides would settle on 1.3, whose
  // suites the cipher list does not govern. The ECDSA suites need a certificate with an elliptic
  // curve key; with an RSA one the accepted rows would fail.
  const Case cases[] = {
      {"TLS 1.3", nullptr, 0, true},
      {"TLS 1.2 with AES-GCM", "ECDHE-ECDSA-AES128-GCM-SHA256", TLS1_2_VERSION, true},
      {"TLS 1.2 with ChaCha20-Poly1305", "ECDHE-ECDSA-CHACHA20-POLY1305", TLS1_2_VERSION, true},
      {"TLS 1.2 with CBC", "ECDHE-ECDSA-AES128-SHA:ECDHE-ECDSA-AES256-SHA384", TLS1_2_VERSION,
       false},
      {"TLS 1.1", nullptr, TLS1_1_VERSION, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawClient client(server->Port());
    EXPECT_EQ(client.Handshake(c.ciphers, c.maxVersion), c.accepted);
  }
}

TEST_F(PlatformServerTest, LimitsCountTheClientAProxyNamesAndTellWhenToComeBack) {
  // Leaves room for one login per address before the next is refused, as the calls below show.
  service.loginsPerAddress = {1, 1};
  options.trustedProxies = {"127.0.0.1"};
  Restart();
  auto login = [&](const char* realIp) {
    httplib::Headers headers;
    if (realIp) headers.emplace("X-Real-IP", realIp);
    // A new client, and so a new connection, for each login: the count has to follow the address.
    return Client()->Get(LoginPath().c_str(), headers);
  };
  EXPECT_EQ(login("198.51.100.1")->status, 200);
  EXPECT_EQ(login("198.51.100.2")->status, 200);
  // Another client's login in between went through, so the two are counted apart and only the
  // repeated one is refused.
  const auto again = login("198.51.100.1");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 429);
  EXPECT_EQ(again->get_header_value("Retry-After"), "60");
  EXPECT_NE(again->body.find(PlatformService::MSG_TOO_MANY), std::string::npos);
  // Without the proxy's word the header is the client's own and counts for nothing.
  options.trustedProxies.clear();
  Restart();
  // The new server starts with empty counts. The two headers differ, but both logins are counted
  // under the loopback address they come from, so the second is refused.
  EXPECT_EQ(login("198.51.100.3")->status, 200);
  EXPECT_EQ(login("198.51.100.4")->status, 429);
}

TEST_F(PlatformServerTest, TheLinksPointToThePlatformWhateverHostTheClientNames) {
  for (const char* host : {"evil.example", "127.0.0.1:1"}) {
    SCOPED_TRACE(host);
    const auto result = Client()->Get(LoginPath().c_str(), {{"Host", host}});
    ASSERT_TRUE(result);
    // The links must be built from the server's own origin, not from the Host header sent above.
    const Json data = Json::parse(result->body)["data"];
    EXPECT_EQ(data["privacy_url"], server->Origin() + "/privacy");
    EXPECT_EQ(data["protocol_url"], server->Origin() + "/agreement");
  }
  // Ends in a slash on purpose: the expected link has just one between host and path.
  service.publicOrigin = "https://accounts.example.com/";
  Restart();
  const auto result = Client()->Get(LoginPath().c_str());
  EXPECT_EQ(Json::parse(result->body)["data"]["privacy_url"],
            "https://accounts.example.com/privacy");
}

TEST_F(PlatformServerTest, ServesOnAUnixSocketForAProxyOnTheSameMachine) {
  // A socket's path has room for 107 bytes only: a short folder of the test's own.
  const harness::ScratchDir folder("sock");
  options.unixSocket = folder / "platform.sock";
  Restart();
  ASSERT_NE(server, nullptr);
  // Mode 0660: connecting to a Unix socket takes write permission on Linux, so a proxy can get in
  // through the group while other users cannot.
  EXPECT_EQ(boot_test::fs::status(options.unixSocket).permissions() & boot_test::fs::perms::all,
            boot_test::fs::perms::owner_read | boot_test::fs::perms::owner_write |
                boot_test::fs::perms::group_read | boot_test::fs::perms::group_write);
  httplib::SSLClient client(options.unixSocket.string());
  // Makes the client take the host string as a socket path; it must be set before the first
  // request.
  client.set_address_family(AF_UNIX);
  // The host given is a file path, which is no name a certificate could be checked against.
  client.enable_server_certificate_verification(false);
  const auto page = client.Get("/privacy");
  ASSERT_TRUE(page) << httplib::to_string(page.error());
  EXPECT_EQ(page->status, 200);
}

}  // namespace
}  // namespace account
