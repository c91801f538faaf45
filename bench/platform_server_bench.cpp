// The stand-in platform under load on loopback: 64 clients at once, each logging in again and
// again over a new TLS connection (as many games starting), the server verifying every
// certificate-checked request's sign and writing the login to its SQLite database.
// Reports logins per second and the latency percentiles of one login.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "account/platform_rules.h"
#include "account/platform_server.h"
#include "account/player_db.h"
#include "account/self_signed_cert.h"

namespace {

namespace fs = std::filesystem;
namespace ps = account;
using Clock = std::chrono::steady_clock;

constexpr const char* SECRET = "00112233445566778899aabbccddeeff";
constexpr int CLIENTS = 64;
constexpr int LOGINS_PER_CLIENT = 25;

struct Platform {
  fs::path dir;
  ps::CertificateFiles certificate;
  std::unique_ptr<ps::PlayerDb> db;
  std::unique_ptr<ps::PlatformServer> server;

  Platform() {
    dir = fs::temp_directory_path() / ("floorbound-platform-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string error;
    if (!ps::EnsureLoopbackCertificate(dir, certificate, &error)) throw std::runtime_error(error);
    db = ps::PlayerDb::Open(dir / "players.sqlite3", &error);
    if (!db) throw std::runtime_error(error);
    ps::ServerOptions options;
    options.certFile = certificate.cert;
    options.keyFile = certificate.key;
    ps::ServiceOptions service;
    service.secret = SECRET;
    server = ps::PlatformServer::Start(options, service, *db, &error);
    if (!server) throw std::runtime_error(error);
  }
  ~Platform() {
    server.reset();
    db.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::string LoginPath(const std::string& userId) {
  const std::string time = std::to_string(ps::LocalTimeStamp(std::chrono::system_clock::now()));
  std::string path =
      "/v1/user/login?package_id=20&time=" + time + "&sign=" + ps::Sign("20", time, SECRET);
  if (!userId.empty()) path += "&user_id=" + userId;
  return path;
}

// `returning`: each client logs in with the id its first login got, as a later start does.
void RunLogins(benchmark::State& state, bool returning) {
  Platform platform;
  const int port = platform.server->Port();
  const std::string ca = platform.certificate.cert.string();
  for (auto _ : state) {
    std::vector<std::vector<double>> latencies(CLIENTS);
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    const auto start = Clock::now();
    for (size_t c = 0; c < latencies.size(); ++c) {
      clients.emplace_back([&, c] {
        std::string userId;
        for (int i = 0; i < LOGINS_PER_CLIENT; ++i) {
          httplib::SSLClient client("127.0.0.1", port);
          client.set_ca_cert_path(ca.c_str());
          client.enable_server_certificate_verification(true);
          client.set_connection_timeout(10);
          client.set_read_timeout(10);
          const auto before = Clock::now();
          const auto result = client.Get(LoginPath(returning ? userId : "").c_str());
          latencies[c].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - before).count());
          if (!result || result->status != 200 ||
              result->body.find("\"errno\":1") == std::string::npos) {
            ++failures;
            continue;
          }
          if (userId.empty()) {
            const auto at = result->body.find("\"user_id\":");
            if (at != std::string::npos)
              userId = result->body.substr(at + 10, result->body.find_first_of(",}", at) - at - 10);
          }
        }
      });
    }
    for (auto& t : clients) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto percentile = [&](double p) { return all[static_cast<size_t>(p * (all.size() - 1))]; };
    state.counters["logins_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = all.back();
    state.counters["failures"] = failures.load();
    if (failures.load() > 0) state.SkipWithError("some logins failed");
  }
}

void BM_FirstLogins64Clients(benchmark::State& state) { RunLogins(state, false); }
void BM_ReturningLogins64Clients(benchmark::State& state) { RunLogins(state, true); }

// One round of 64 x 25 logins each: bounded in count, and in time by the clients' timeouts.
BENCHMARK(BM_FirstLogins64Clients)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReturningLogins64Clients)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
