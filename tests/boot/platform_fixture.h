#pragma once

// Platforms on loopback for tests, over real TLS: the stand-in platform itself, and a server of
// canned answers for what the stand-in never says (broken bodies, answers that never come).

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include "account/id_hash_key.h"
#include "account/platform_rules.h"
#include "account/platform_server.h"
#include "account/player_db.h"
#include "account/self_signed_cert.h"
#include "account/sql_database.h"
#include "platform/backend/curl/curl_http_client.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

namespace boot_test {

namespace fs = std::filesystem;

inline constexpr const char* SECRET = "00112233445566778899aabbccddeeff";

/// A fresh folder of this test's own, inside the program's scratch folder (made with mkdtemp,
/// gone when the program ends).
inline fs::path ScratchDir(const char* suite) {
  static const harness::ScratchDir root(suite);
  static int made = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = root / info->test_suite_name() / fmt::format("{}-{}", info->name(), ++made);
  fs::create_directories(dir);
  return dir;
}

/// Frames on until `done`, while real time passes for the network (bounded by a generous
/// limit, so a hung request fails the test rather than the run).
inline bool RunUntil(harness::Harness& h, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    h.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

/// An 18-character identity card number with the right check character.
inline std::string MakeIdCard(const std::string& region, const std::string& birth,
                              const std::string& sequence = "123") {
  std::string digits = region + birth + sequence;
  return digits + account::IdCardCheckCharacter(digits);
}

/// The deployment scripts/deployment started for the tests that need it (a ctest fixture):
/// PostgreSQL, and nginx with fronts ("slots") for instances of the platform on Unix sockets.
/// Its folder (of its env file) is the one FLOORBOUND_TEST_DEPLOYMENT names, which ctest sets.
struct Deployment {
  std::string postgres;  ///< the shared database's address
  std::string nginxCa;   ///< the certificate nginx shows
  std::string instanceCert, instanceKey;
  struct Slot {
    std::string origin;                ///< nginx's front, "https://127.0.0.1:PORT"
    std::vector<std::string> sockets;  ///< where its instances listen
  };
  std::vector<Slot> slots;
  fs::path folder;

  /// nullptr when no deployment was started (the test binary run by hand).
  static const Deployment* Get() {
    static const std::optional<Deployment> deployment = []() -> std::optional<Deployment> {
      const char* where = std::getenv("FLOORBOUND_TEST_DEPLOYMENT");
      if (!where || !*where) return std::nullopt;
      std::ifstream env(fs::path(where) / "env");
      if (!env) return std::nullopt;
      Deployment d;
      d.folder = where;
      std::string line;
      while (std::getline(env, line)) {
        const auto eq = line.find('=');
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "POSTGRES") d.postgres = value;
        if (key == "NGINX_CA") d.nginxCa = value;
        if (key == "INSTANCE_CERT") d.instanceCert = value;
        if (key == "INSTANCE_KEY") d.instanceKey = value;
        if (key.starts_with("SLOT_")) {
          std::istringstream words(value);
          Slot slot;
          words >> slot.origin;
          for (std::string socket; words >> socket;) slot.sockets.push_back(socket);
          d.slots.push_back(std::move(slot));
        }
      }
      return d;
    }();
    return deployment ? &*deployment : nullptr;
  }

  /// The address of a schema of the calling test's own in the shared database, made empty.
  std::string NewDatabase() const {
    static int made = 0;
    const std::string schema = fmt::format("t{}_{}_{}", ::getpid(), ++made, std::rand() % 100000);
    std::string error;
    auto sql = account::OpenPostgres(postgres, 1, &error);
    EXPECT_NE(sql, nullptr) << error;
    if (sql) {
      EXPECT_TRUE(
          sql->Session([&](account::SqlSession& s) { return s.Run("CREATE SCHEMA " + schema); }));
    }
    return postgres + "&options=-csearch_path%3D" + schema;
  }

  /// A slot no other test uses while the lease lives (tests run as processes side by side).
  class Lease {
   public:
    explicit Lease(const Deployment& d) {
      for (int round = 0; fd_ < 0; ++round) {
        for (size_t k = 0; k < d.slots.size() && fd_ < 0; ++k) {
          const int fd = ::open((d.folder / fmt::format("slot-{}.lock", k)).c_str(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
          // All taken: wait for one in turn.
          if (fd >= 0 && ::flock(fd, round == 0 ? LOCK_EX | LOCK_NB : LOCK_EX) == 0) {
            fd_ = fd;
            slot_ = &d.slots[k];
          } else if (fd >= 0) {
            ::close(fd);
          }
        }
      }
    }
    ~Lease() { ::close(fd_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    const Slot& Get() const { return *slot_; }

   private:
    int fd_ = -1;
    const Slot* slot_ = nullptr;
  };
};

/// Where a test keeps its players on `engine` ("sqlite" or "postgres"): a file in `dir`, or a
/// schema of its own in the deployment's PostgreSQL; nullopt when no deployment was started.
inline std::optional<std::string> TestDatabase(std::string_view engine, const fs::path& dir) {
  if (engine != "postgres") return (dir / "players.sqlite3").string();
  const Deployment* deployment = Deployment::Get();
  if (!deployment) return std::nullopt;
  return deployment->NewDatabase();
}

/// The stand-in platform on a free loopback port, with its database and certificate in `dir`.
/// Keeps the raw target of every request it gets.
///
/// Built into the deployment's test binary (FLOORBOUND_TEST_THROUGH_DEPLOYMENT), the same
/// platform stands behind nginx instead, as two instances on PostgreSQL: the tests of the
/// game's flows pass unchanged against both.
class TestPlatform {
 public:
  TestPlatform(const fs::path& dir, account::ServiceOptions service) {
    std::string error;
    if (service.secret.empty()) service.secret = SECRET;
    // Every instance of one database hashes with the same key.
    if (!service.idKey) service.idKey = account::IdHashKey::Random();
    account::ServerOptions options;
    // As the game's embedded platform: a worker for every connection the game's client opens.
    options.threads = static_cast<int>(platform::CurlOptions{}.maxHostConnections);
    options.observer = [this](const std::string&, const std::string& target) {
      std::unique_lock lock(mutex_);
      targets_.push_back(target);
      // A held request waits here, before the server handles it.
      if (!held_.empty() && target.starts_with(held_))
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return held_.empty(); });
    };
#ifdef FLOORBOUND_TEST_THROUGH_DEPLOYMENT
    (void)dir;  // the deployment's files are its own
    const Deployment* deployment = Deployment::Get();
    EXPECT_NE(deployment, nullptr) << "no deployment: run through ctest (scripts/deployment)";
    if (!deployment) return;
    lease_ = std::make_unique<Deployment::Lease>(*deployment);
    const std::string database = deployment->NewDatabase();
    options.certFile = deployment->instanceCert;
    options.keyFile = deployment->instanceKey;
    options.trustedProxies = {"local"};
    service.publicOrigin = lease_->Get().origin;
    origin_ = lease_->Get().origin;
    caFile_ = deployment->nginxCa;
    for (const std::string& socket : lease_->Get().sockets) {
      auto db = account::PlayerDb::Open(database, &error, options.threads);
      EXPECT_NE(db, nullptr) << error;
      if (!db) return;
      options.unixSocket = socket;
      auto server = account::PlatformServer::Start(options, service, *db, &error);
      EXPECT_NE(server, nullptr) << error;
      dbs_.push_back(std::move(db));
      servers_.push_back(std::move(server));
    }
#else
    account::CertificateFiles certificate;
    EXPECT_TRUE(account::EnsureLoopbackCertificate(dir, certificate, &error)) << error;
    auto db = account::PlayerDb::Open(dir / "platform.sqlite3", &error);
    EXPECT_NE(db, nullptr) << error;
    if (!db) return;
    options.certFile = certificate.cert;
    options.keyFile = certificate.key;
    auto server = account::PlatformServer::Start(options, service, *db, &error);
    EXPECT_NE(server, nullptr) << error;
    if (server) origin_ = server->Origin();
    caFile_ = certificate.cert.string();
    dbs_.push_back(std::move(db));
    servers_.push_back(std::move(server));
#endif
  }

  std::string Origin() const { return origin_.empty() ? "https://127.0.0.1:1" : origin_; }
  std::string CaFile() const { return caFile_; }
  /// The players' database (behind nginx, the one the instances share).
  account::PlayerDb& Db() { return *dbs_.front(); }
  void Stop() {
    for (auto& server : servers_)
      if (server) server->Stop();
  }
  std::vector<std::string> Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  /// Requests whose target starts with `prefix` are answered only after Release, so a test
  /// sees what the game shows while a request is on its way.
  void Hold(std::string prefix) {
    std::lock_guard lock(mutex_);
    held_ = std::move(prefix);
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_.clear();
    }
    released_.notify_all();
  }
  ~TestPlatform() {
    Release();
    Stop();
  }

 private:
  std::string origin_;
  std::string caFile_;
  std::unique_ptr<Deployment::Lease> lease_;
  std::vector<std::unique_ptr<account::PlayerDb>> dbs_;
  std::vector<std::unique_ptr<account::PlatformServer>> servers_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::string held_;
  std::vector<std::string> targets_;
};

/// An HTTPS server on loopback that answers GETs with whatever `answer` says; a handler may
/// hold its answer back until the server goes (a platform that never answers).
class CannedServer {
 public:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

  CannedServer(const fs::path& dir, Answer answer) : answer_(std::move(answer)) {
    std::string error;
    EXPECT_TRUE(account::EnsureLoopbackCertificate(dir, certificate_, &error)) << error;
    server_ =
        std::make_unique<httplib::SSLServer>(certificate_.cert.c_str(), certificate_.key.c_str());
    server_->Get(
        ".*", [this](const httplib::Request& req, httplib::Response& res) { answer_(req, res); });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~CannedServer() {
    Release();
    server_->stop();
    thread_.join();
  }

  /// Blocks the calling handler until Release (or the server's end).
  void Hold() {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }

  std::string Origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
  std::string CaFile() const { return certificate_.cert.string(); }

 private:
  Answer answer_;
  account::CertificateFiles certificate_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

}  // namespace boot_test
