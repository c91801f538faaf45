/*
 * Runs CurlHttpClient against real httplib servers on loopback, over plain HTTP and over TLS.
 * TestServer adds a shared set of routes to the server it is given and listens on a thread of its
 * own, while the test's thread drives the client. A test starts requests with Get, hands control
 * to PollUntil, and then checks what the callbacks stored in its local variables. The server is
 * declared before the client in each test, so the client goes first and the server's destructor
 * can then release its handlers and join its thread.
 */
#include "platform/backend/curl/curl_http_client.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "support/closed_port.h"
#include "support/scratch_dir.h"

// cpp-httplib comes prebuilt, without ThreadSanitizer: its worker threads read function-local
// statics after an inlined guard check that TSan cannot see, which it reports as races. Only the
// test server runs that code.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An httplib server on a free loopback port, serving from its own thread.
class TestServer {
 public:
  // Takes a finished server, so a test can pass a plain one, a TLS one or one with its own routes
  // and worker pool; the routes below are added to it.
  explicit TestServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
    server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    // httplib gives an empty string for a header that did not arrive, so a lost header shows as an
    // empty body.
    server_->Get("/echo-header", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X-Floorbound"), "text/plain");
    });
    // 200 KB, once with its length and once in chunks without one.
    server_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(200'000, 'b'), "text/plain");
    });
    server_->Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // httplib calls this again and again with the bytes sent so far: offsets 0 to 190'000 each
      // write 10'000 bytes, and the call at 200'000 ends the answer after 20 chunks.
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 200'000) {
          sink.done();
          return true;
        }
        const std::string chunk(10'000, 'c');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // Answers only when the test ends, to stand for a server that hangs.
    server_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The predicate makes this return at once if the release came before the wait began. The 20
      // s cap is far above the client timeouts used on this route (300 and 2000 ms), so those
      // always strike first.
      released_.wait_for(lock, 20s, [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // Binding happens here and not on the thread, so port_ is final before Ok or Url can read it
    // and needs no lock.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
  }

  // The order matters: a handler still waiting in /slow has to be let go first, or shutting down
  // the server's workers would wait for it, up to its 20 s.
  ~TestServer() {
    {
      // Setting the flag under the lock keeps a handler from checking it, missing the notification
      // and then going to sleep.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    server_->stop();
    thread_.join();
  }

  bool Ok() const { return port_ > 0; }
  std::string Url(const char* scheme, const char* host, const char* path) const {
    return fmt::format("{}://{}:{}{}", scheme, host, port_, path);
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = -1;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::thread thread_;
};

// Polls like the frame loop until `done` or a generous deadline.
void PollUntil(HttpClient& http, const std::function<bool()>& done) {
  // Reaching the deadline is not reported, so callers check their results afterwards. 15 s is
  // longer than the longest request timeout here, 10 s, which lets a stuck request report its own
  // error first.
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    http.Poll();
    std::this_thread::sleep_for(1ms);
  }
}

using harness::ClosedPort;

TEST(CurlHttpClientTest, ReportsStatusBodyAndNetworkErrors) {
  TestServer server(std::make_unique<httplib::Server>());
  ASSERT_TRUE(server.Ok());
  struct Case {
    std::string url;
    long timeoutMs;
    bool networkError;
    long status;
    const char* text;  // expected body, or a part of the error
  };
  // /missing has no route: a 404 is still an answer, so it is not a network error. Where no answer
  // came, the status is 0 and the error text has to name the cause.
  const Case cases[] = {
      {server.Url("http", "127.0.0.1", "/hello"), 5000, false, 200, "hello"},
      {server.Url("http", "127.0.0.1", "/missing"), 5000, false, 404, ""},
      {server.Url("http", "127.0.0.1", "/slow"), 300, true, 0, "timed out"},
      {fmt::format("http://127.0.0.1:{}/hello", ClosedPort()), 5000, true, 0, "connect"},
      {"ftp://127.0.0.1/file", 5000, true, 0, "ftp"},
  };
  CurlHttpClient http;
  // An empty optional marks a request whose callback never ran. The vector has its full size from
  // the start, so answers may arrive in any order and still land beside their case.
  std::vector<std::optional<HttpResponse>> responses(std::size(cases));
  // All at once: they progress side by side in the same Polls.
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The index is captured by value, since the loop has moved on by the time the callback runs.
    http.Get({cases[i].url, cases[i].timeoutMs}, [&, i](HttpResponse r) { responses[i] = r; });
  }
  // Even the requests that are bound to fail still count here: Get reports nothing itself, and
  // errors arrive through the callback like answers do.
  EXPECT_EQ(http.Pending(), std::size(cases));
  PollUntil(http, [&] { return http.Pending() == 0; });
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.url);
    ASSERT_TRUE(responses[i]);
    const HttpResponse& r = *responses[i];
    EXPECT_EQ(r.networkError, c.networkError) << r.error;
    EXPECT_EQ(r.status, c.status);
    if (c.networkError) {
      EXPECT_NE(r.error.find(c.text), std::string::npos) << r.error;
    } else {
      EXPECT_EQ(r.body, c.text);
    }
  }
}

TEST(CurlHttpClientTest, SendsHeadersAndLetsCallbacksStartRequests) {
  TestServer server(std::make_unique<httplib::Server>());
  ASSERT_TRUE(server.Ok());
  CurlHttpClient http;
  std::vector<std::string> bodies;
  HttpRequest request{server.Url("http", "127.0.0.1", "/echo-header")};
  request.headers = {{"X-Floorbound", "level 3"}};
  http.Get(request, [&](HttpResponse r) {
    bodies.push_back(r.body);
    // Starts a request while the client is still delivering the previous answer, so the client's
    // bookkeeping must stand being changed from inside a callback.
    http.Get({server.Url("http", "127.0.0.1", "/hello")},
             [&](HttpResponse r2) { bodies.push_back(r2.body); });
  });
  PollUntil(http, [&] { return bodies.size() == 2; });
  EXPECT_EQ(bodies, (std::vector<std::string>{"level 3", "hello"}));
  EXPECT_EQ(http.Pending(), 0u);
}

// cpp-httplib keeps a worker on a connection for as long as the connection stays open (here
// longer than the test). With as many workers as the client opens connections to one host,
// every request of a burst is answered, over no more connections than that: the ones over the
// limit wait for a connection instead of a worker that never comes.
TEST(CurlHttpClientTest, ABurstOfRequestsSharesTheConnectionsOfItsHost) {
  const CurlOptions options;
  auto plain = std::make_unique<httplib::Server>();
  // One worker per allowed connection. httplib takes ownership of the returned pool and deletes
  // it.
  plain->new_task_queue = [workers = options.maxHostConnections] {
    return new httplib::ThreadPool(static_cast<size_t>(workers));
  };
  plain->set_keep_alive_timeout(60);
  // Each open connection has its own client port, so the number of different bodies is the number
  // of connections used.
  plain->Get("/port", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::to_string(req.remote_port), "text/plain");
  });
  TestServer server(std::move(plain));
  ASSERT_TRUE(server.Ok());
  CurlHttpClient http(options);  // after the server: its connections close first
  // Three times the limit, so two thirds of the requests cannot get a connection of their own: a
  // limit of 4 would give 12 requests.
  const size_t burst = 3 * static_cast<size_t>(options.maxHostConnections);
  std::vector<HttpResponse> responses;
  for (size_t i = 0; i < burst; ++i) {
    HttpRequest request{server.Url("http", "127.0.0.1", "/port"), 10000};
    request.connectTimeoutMs = 10000;
    http.Get(request, [&](HttpResponse r) { responses.push_back(std::move(r)); });
  }
  PollUntil(http, [&] { return responses.size() == burst; });
  ASSERT_EQ(responses.size(), burst);
  std::set<std::string> connections;  // by the client's port
  for (const HttpResponse& r : responses) {
    EXPECT_FALSE(r.networkError) << r.error;
    EXPECT_EQ(r.status, 200);
    connections.insert(r.body);
  }
  // An upper bound and not an equality, because quick answers may let the client reuse fewer
  // connections.
  EXPECT_LE(connections.size(), static_cast<size_t>(options.maxHostConnections));
}

TEST(CurlHttpClientTest, CancelledRequestNeverCallsBack) {
  TestServer server(std::make_unique<httplib::Server>());
  ASSERT_TRUE(server.Ok());
  CurlHttpClient http;
  bool called = false, helloDone = false;
  const uint64_t slow = http.Get({server.Url("http", "127.0.0.1", "/slow"), 2000},
                                 [&](HttpResponse) { called = true; });
  http.Get({server.Url("http", "127.0.0.1", "/hello")}, [&](HttpResponse) { helloDone = true; });
  // One Poll gives the client a chance to begin the transfer, so that Cancel meets a request under
  // way and not just a queued one.
  http.Poll();
  http.Cancel(slow);
  // Cancel takes effect without a further Poll; what remains is the /hello request.
  EXPECT_EQ(http.Pending(), 1u);
  PollUntil(http, [&] { return helloDone; });
  // Past the cancelled request's own timeout: it would have failed by now.
  const auto end = std::chrono::steady_clock::now() + 2500ms;
  while (std::chrono::steady_clock::now() < end) {
    http.Poll();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(called);
  EXPECT_EQ(http.Pending(), 0u);
}

// A self-signed certificate for 127.0.0.1 (as an IP subject alternative name) and its key, as
// PEM files in a fresh folder.
class SelfSignedCertificate {
 public:
  SelfSignedCertificate() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day from now, in seconds relative to the current time.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // The alternative name is what a client matches an IP address against; CA:TRUE lets the
    // certificate serve as its own trust root when given as caFile.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      // X509_add_ext stores a copy, so the extension is still ours to free.
      X509_add_ext(cert, extension, -1);
      X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    const bool signedOk = X509_sign(cert, key, EVP_sha256()) > 0;

    FILE* certFile = std::fopen(CertFile().c_str(), "w");
    FILE* keyFile = std::fopen(KeyFile().c_str(), "w");
    // The checks short-circuit, so a file that failed to open never reaches the PEM writers. The
    // key is written without a cipher, so the server needs no passphrase to load it.
    ok_ = signedOk && certFile && keyFile && PEM_write_X509(certFile, cert) == 1 &&
          PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // Closing also flushes, which must happen before a server reads the files.
    if (certFile) std::fclose(certFile);
    if (keyFile) std::fclose(keyFile);
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  bool Ok() const { return ok_; }
  std::string CertFile() const { return (dir_ / "cert.pem").string(); }
  std::string KeyFile() const { return (dir_ / "key.pem").string(); }

 private:
  harness::ScratchDir dir_{"tls"};
  bool ok_ = false;
};

TEST(CurlHttpClientTest, VerifiesTheServerCertificate) {
  SelfSignedCertificate certificate;
  ASSERT_TRUE(certificate.Ok());
  auto tls = std::make_unique<httplib::SSLServer>(certificate.CertFile().c_str(),
                                                  certificate.KeyFile().c_str());
  ASSERT_TRUE(tls->is_valid());
  TestServer server(std::move(tls));
  ASSERT_TRUE(server.Ok());

  struct Case {
    const char* name;
    CurlOptions options;
    const char* host;
    bool networkError;
  };
  const Case cases[] = {
      {"not trusted by the system", {}, "127.0.0.1", true},
      {"trusted through caFile", {certificate.CertFile()}, "127.0.0.1", false},
      {"trusted, but for another host name", {certificate.CertFile()}, "localhost", true},
      {"verification off", {"", false}, "localhost", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each case, so no connection accepted under other options can be reused.
    CurlHttpClient http(c.options);
    std::optional<HttpResponse> response;
    http.Get({server.Url("https", c.host, "/hello"), 5000}, [&](HttpResponse r) { response = r; });
    PollUntil(http, [&] { return response.has_value(); });
    ASSERT_TRUE(response);
    EXPECT_EQ(response->networkError, c.networkError) << response->error;
    if (!c.networkError) {
      EXPECT_EQ(response->status, 200);
      EXPECT_EQ(response->body, "hello");
    } else {
      EXPECT_FALSE(response->error.empty());
    }
  }
}

TEST(CurlHttpClientTest, AnAnswerPastItsLimitIsCutOffAsANetworkError) {
  TestServer server(std::make_unique<httplib::Server>());
  ASSERT_TRUE(server.Ok());
  // With a length the client can know the size beforehand; in chunks it can find out only by
  // counting what arrives. Both must end in the same error.
  for (const char* path : {"/big", "/big-chunked"}) {
    SCOPED_TRACE(path);
    CurlHttpClient http;
    std::optional<HttpResponse> limited, whole;
    HttpRequest small{server.Url("http", "127.0.0.1", path), 5000};
    small.maxBodyBytes = 1000;
    http.Get(small, [&](HttpResponse r) { limited = r; });
    // The same path without the small limit, side by side with the first: the limit belongs to one
    // request and must not cut the other.
    http.Get({server.Url("http", "127.0.0.1", path), 5000}, [&](HttpResponse r) { whole = r; });
    PollUntil(http, [&] { return limited && whole; });
    ASSERT_TRUE(limited && whole);
    EXPECT_TRUE(limited->networkError);
    EXPECT_EQ(limited->error, "the answer is larger than 1000 bytes");
    // The part received before the cut is not handed over.
    EXPECT_TRUE(limited->body.empty());
    EXPECT_FALSE(whole->networkError) << whole->error;
    EXPECT_EQ(whole->body.size(), 200'000u);
  }
}

TEST(CurlHttpClientTest, SpeaksTls13OrTls12WithAeadSuitesOnly) {
  SelfSignedCertificate certificate;
  ASSERT_TRUE(certificate.Ok());
  struct Case {
    const char* what;
    const char* ciphers;  // the server's TLS 1.2 suites
    int maxVersion;       // the server's highest version
    bool accepted;
  };
  // The suite list governs TLS 1.2 and below; TLS 1.3 suites are configured apart from it. The
  // last case lowers OpenSSL's security level so that the server itself is willing to speak TLS
  // 1.1 and the refusal is the client's.
  const Case cases[] = {
      {"TLS 1.3", "DEFAULT", 0, true},
      {"TLS 1.2 with AES-GCM", "ECDHE-ECDSA-AES128-GCM-SHA256", TLS1_2_VERSION, true},
      {"TLS 1.2 with CBC only", "ECDHE-ECDSA-AES128-SHA:ECDHE-ECDSA-AES256-SHA", TLS1_2_VERSION,
       false},
      {"TLS 1.1 at most", "DEFAULT:@SECLEVEL=0", TLS1_1_VERSION, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tls = std::make_unique<httplib::SSLServer>([&](SSL_CTX& ctx) {
      SSL_CTX_set_min_proto_version(&ctx, TLS1_VERSION);
      // 0 leaves the highest version at the library's own limit, which the TLS 1.3 case relies on.
      if (c.maxVersion) SSL_CTX_set_max_proto_version(&ctx, c.maxVersion);
      SSL_CTX_set_cipher_list(&ctx, c.ciphers);
      return SSL_CTX_use_certificate_file(&ctx, certificate.CertFile().c_str(), SSL_FILETYPE_PEM) ==
                 1 &&
             SSL_CTX_use_PrivateKey_file(&ctx, certificate.KeyFile().c_str(), SSL_FILETYPE_PEM) ==
                 1;
    });
    TestServer server(std::move(tls));
    ASSERT_TRUE(server.Ok());
    // The certificate is trusted in every case, so a refusal comes from the protocol version or
    // the suites and not from verification.
    CurlHttpClient http({certificate.CertFile()});
    std::optional<HttpResponse> response;
    http.Get({server.Url("https", "127.0.0.1", "/hello"), 5000},
             [&](HttpResponse r) { response = r; });
    PollUntil(http, [&] { return response.has_value(); });
    ASSERT_TRUE(response);
    EXPECT_EQ(!response->networkError, c.accepted) << response->error;
  }
}

}  // namespace
}  // namespace platform
