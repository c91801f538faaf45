// The account platform on loopback, one server on SQLite as the game embeds it and as
// floorbound-platform runs it:
//   - 64 clients at once, each logging in again and again over a new TLS connection (as many
//     games starting), the server checking each login's sign and credential and writing it
//     to its database: logins per second and the percentiles of one login;
//   - the same logins from 4 clients, first on a quiet server, then while 64 idle and 16
//     trickling connections are held open against it (each from an address of its own, and
//     opened again whenever the server cuts it off): how much slower a login gets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "account/platform_server.h"
#include "account/player_db.h"
#include "account/self_signed_cert.h"
#include "platform_clients.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Platform {
  fs::path dir;
  account::CertificateFiles certificate;
  std::unique_ptr<account::PlayerDb> db;
  std::unique_ptr<account::PlatformServer> server;

  Platform() {
    dir = fs::temp_directory_path() / ("floorbound-platform-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string error;
    if (!account::EnsureLoopbackCertificate(dir, certificate, &error))
      throw std::runtime_error(error);
    db = account::PlayerDb::Open((dir / "players.sqlite3").string(), &error);
    if (!db) throw std::runtime_error(error);
    account::ServerOptions options;
    options.certFile = certificate.cert;
    options.keyFile = certificate.key;
    // The measured clients all come from 127.0.0.1 (the slow ones from addresses of their own).
    options.limits.perAddress = 1000;
    account::ServiceOptions service;
    service.secret = bench::SECRET;
    service.loginsPerAddress = {};
    service.accountsPerAddress = {};
    server = account::PlatformServer::Start(options, service, *db, &error);
    if (!server) throw std::runtime_error(error);
  }
  ~Platform() {
    server.reset();
    db.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  bench::Target Target() const { return {"127.0.0.1", server->Port(), certificate.cert.string()}; }
};

void Report(benchmark::State& state, const bench::Round& r, const char* prefix = "") {
  const std::string p = prefix;
  state.counters[p + "logins_per_s"] = r.perSecond;
  state.counters[p + "p50_ms"] = r.p50;
  state.counters[p + "p99_ms"] = r.p99;
  state.counters[p + "max_ms"] = r.max;
  state.counters[p + "failures"] = r.failures;
  if (r.failures > 0) state.SkipWithError("some logins failed");
}

void BM_ReturningLogins64Clients(benchmark::State& state) {
  Platform platform;
  for (auto _ : state) Report(state, bench::LogInAtOnce(platform.Target(), 64, 25));
}

// Connections that hold on without a request: half never shake hands, half stop after the
// handshake; and tricklers that send a login's request one byte every 200 ms. Each from an
// address of its own; whichever the server cuts off is opened again at once.
class SlowClients {
 public:
  SlowClients(int port, int idle, int trickling) : port_(port) {
    ctx_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_NONE, nullptr);
    for (int i = 0; i < idle + trickling; ++i) {
      Slow s;
      s.address = "127.0.2." + std::to_string(i + 1);
      s.kind = i < idle / 2 ? Kind::Silent : i < idle ? Kind::Shaken : Kind::Trickling;
      slow_.push_back(std::move(s));
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~SlowClients() {
    stop_ = true;
    thread_.join();
    for (Slow& s : slow_) Drop(s);
    SSL_CTX_free(ctx_);
  }
  int Reopened() const { return reopened_.load(); }
  int Held() const { return held_.load(); }

 private:
  enum class Kind { Silent, Shaken, Trickling };
  struct Slow {
    std::string address;
    Kind kind;
    int fd = -1;
    SSL* ssl = nullptr;
    size_t sent = 0;
    bench::Clock::time_point next;
  };

  void Open(Slow& s) {
    s.fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, s.address.c_str(), &local.sin_addr);
    ::bind(s.fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return Drop(s);
    if (s.kind != Kind::Silent) {
      s.ssl = SSL_new(ctx_);
      SSL_set_fd(s.ssl, s.fd);
      if (SSL_connect(s.ssl) != 1) return Drop(s);
    }
    s.sent = 0;
    s.next = bench::Clock::now();
  }
  void Drop(Slow& s) {
    if (s.ssl) SSL_free(s.ssl);
    if (s.fd >= 0) ::close(s.fd);
    s.ssl = nullptr;
    s.fd = -1;
  }
  // The server has closed it. What it sent before (a TLS session ticket) is read and dropped:
  // these clients never read an answer.
  static bool Closed(const Slow& s) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(s.fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) continue;
      return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
  }

  void Run() {
    static const std::string request =
        "GET /v1/user/login?package_id=20&time=1&sign=00 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "User-Agent: slow\r\n\r\n";
    while (!stop_) {
      for (Slow& s : slow_) {
        if (s.fd < 0 || Closed(s)) {
          if (s.fd >= 0) ++reopened_;
          Drop(s);
          Open(s);
          continue;
        }
        if (s.kind == Kind::Trickling && bench::Clock::now() >= s.next && s.sent < request.size()) {
          SSL_write(s.ssl, request.data() + s.sent, 1);
          ++s.sent;
          s.next = bench::Clock::now() + 200ms;
        }
      }
      int held = 0;
      for (const Slow& s : slow_) held += s.fd >= 0;
      held_ = held;
      std::this_thread::sleep_for(10ms);
    }
  }

  int port_;
  SSL_CTX* ctx_;
  std::vector<Slow> slow_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reopened_{0};
  std::atomic<int> held_{0};
  std::thread thread_;
};

void BM_LoginsWhileSlowClientsHoldOn(benchmark::State& state) {
  Platform platform;
  for (auto _ : state) {
    const bench::Round quiet = bench::LogInAtOnce(platform.Target(), 4, 600);
    SlowClients slow(platform.server->Port(), 64, 16);
    std::this_thread::sleep_for(1s);  // all of them connected and holding on
    // How many connections the server holds while the logins go on.
    std::atomic<bool> measuring{true};
    int fewest = 1 << 30, most = 0;
    std::thread sampler([&] {
      while (measuring) {
        const int open = platform.server->OpenConnections();
        fewest = std::min(fewest, open);
        most = std::max(most, open);
        std::this_thread::sleep_for(20ms);
      }
    });
    const bench::Round held = bench::LogInAtOnce(platform.Target(), 4, 600);
    measuring = false;
    sampler.join();
    Report(state, quiet, "quiet_");
    Report(state, held, "held_");
    state.counters["p99_ratio"] = held.p99 / quiet.p99;
    state.counters["open_fewest"] = fewest;
    state.counters["open_most"] = most;
    state.counters["slow_reopened"] = slow.Reopened();
    state.counters["slow_held"] = slow.Held();
  }
}

// One round each: bounded in count, and in time by the clients' timeouts.
BENCHMARK(BM_ReturningLogins64Clients)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoginsWhileSlowClientsHoldOn)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
