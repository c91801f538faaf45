#pragma once

// Platforms on loopback for tests, over real TLS: the stand-in platform itself, and a server of
// canned answers for what the stand-in never says (broken bodies, answers that never come).

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include "account/platform_rules.h"
#include "account/platform_server.h"
#include "account/player_db.h"
#include "account/self_signed_cert.h"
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

/// The stand-in platform on a free loopback port, with its database and certificate in `dir`.
/// Keeps the raw target of every request it gets.
class TestPlatform {
 public:
  TestPlatform(const fs::path& dir, account::ServiceOptions service) {
    std::string error;
    EXPECT_TRUE(account::EnsureLoopbackCertificate(dir, certificate_, &error)) << error;
    db_ = account::PlayerDb::Open(dir / "platform.sqlite3", &error);
    EXPECT_NE(db_, nullptr) << error;
    account::ServerOptions options;
    options.certFile = certificate_.cert;
    options.keyFile = certificate_.key;
    // As the game's embedded platform: a worker for every connection the game's client opens.
    options.threads = static_cast<int>(platform::CurlOptions{}.maxHostConnections);
    options.observer = [this](const std::string&, const std::string& target) {
      std::unique_lock lock(mutex_);
      targets_.push_back(target);
      // A held request waits here, before the server handles it.
      if (!held_.empty() && target.starts_with(held_))
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return held_.empty(); });
    };
    if (service.secret.empty()) service.secret = SECRET;
    if (db_) server_ = account::PlatformServer::Start(options, service, *db_, &error);
    EXPECT_NE(server_, nullptr) << error;
  }

  std::string Origin() const { return server_ ? server_->Origin() : "https://127.0.0.1:1"; }
  std::string CaFile() const { return certificate_.cert.string(); }
  account::PlayerDb& Db() { return *db_; }
  void Stop() {
    if (server_) server_->Stop();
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
  account::CertificateFiles certificate_;
  std::unique_ptr<account::PlayerDb> db_;
  std::unique_ptr<account::PlatformServer> server_;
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
