#pragma once

// Clients of the account platform for its benchmarks: games logging in over new TLS
// connections, as many games starting at once do, and the percentiles of their logins.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <httplib.h>

#include "account/platform_rules.h"
#include "account/platform_service.h"
#include "platform/util/json.h"

namespace bench {

inline constexpr const char* SECRET = "00112233445566778899aabbccddeeff";
using Clock = std::chrono::steady_clock;

/// Where the games log in: a host and port of TLS, trusted through `ca`.
struct Target {
  std::string host = "127.0.0.1";
  int port = 0;
  std::string ca;
};

/// A game's account, once its first login gave it one.
struct Account {
  std::string id;
  std::string credential;
};

/// A client of `target` that checks its certificate and waits up to 10 s for it.
inline std::unique_ptr<httplib::SSLClient> Client(const Target& target) {
  auto client = std::make_unique<httplib::SSLClient>(target.host, target.port);
  client->set_ca_cert_path(target.ca.c_str());
  client->enable_server_certificate_verification(true);
  client->set_connection_timeout(10);
  client->set_read_timeout(10);
  return client;
}

/// One login over a new connection, as the game sends it; `account` is filled by the first.
/// The latency in milliseconds, or a negative number when the login failed.
inline double LogIn(const Target& target, Account& account) {
  const std::unique_ptr<httplib::SSLClient> owner = Client(target);
  httplib::SSLClient& client = *owner;
  const std::string time =
      std::to_string(account::LocalTimeStamp(std::chrono::system_clock::now()));
  std::string path =
      "/v1/user/login?package_id=20&time=" + time + "&sign=" + account::Sign("20", time, SECRET);
  httplib::Headers headers;
  if (!account.id.empty()) {
    path += "&user_id=" + account.id;
    headers.emplace(account::PlatformService::CREDENTIAL_HEADER, account.credential);
  }
  const auto before = Clock::now();
  const auto result = client.Get(path.c_str(), headers);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
  if (!result || result->status != 200) return -1;
  const auto body = platform::ParseJson(result->body);
  if (!body || (*body)["errno"] != 1) return -1;
  const platform::Json& data = (*body)["data"];
  const std::string id = std::to_string(data["user_id"].get<int64_t>());
  if (account.id.empty()) {
    account.id = id;
    account.credential = data.value("credential", "");
  } else if (id != account.id) {
    return -1;  // the platform did not take the credential
  }
  return ms;
}

/// Passes the account's real-name form with an adult's number of its own (`n` tells them
/// apart), so that its later logins are let in and open sessions, as most players' do.
inline bool Verify(const Target& target, const Account& account, int n) {
  const std::unique_ptr<httplib::SSLClient> owner = Client(target);
  httplib::SSLClient& client = *owner;
  // The form carries the time and sign of the login that showed it: a fresh login first.
  const std::string time =
      std::to_string(account::LocalTimeStamp(std::chrono::system_clock::now()));
  const std::string login = "/v1/user/login?package_id=20&time=" + time +
                            "&sign=" + account::Sign("20", time, SECRET) + "&user_id=" + account.id;
  const httplib::Headers headers = {
      {account::PlatformService::CREDENTIAL_HEADER, account.credential}};
  if (!client.Get(login.c_str(), headers)) return false;
  const std::string digits =
      fmt::format("1101051990{:02}{:02}{:03}", 1 + n % 12, 1 + n / 12 % 28, n / 336 % 1000);
  const std::string card = digits + account::IdCardCheckCharacter(digits);
  const std::string path = "/v1/user/setidcard?package_id=20&time=" + time +
                           "&sign=" + account::Sign("20", time, SECRET) + "&user_id=" + account.id +
                           "&id_card=" + card + "&true_name=%E5%BC%A0%E4%B8%89";
  const auto result = client.Get(path.c_str(), headers);
  return result && result->status == 200 &&
         result->body.find("\"can_entry_game\":1") != std::string::npos;
}

/// What a round of logins measured.
struct Round {
  double perSecond = 0;
  double p50 = 0, p99 = 0, max = 0;
  int logins = 0;
  int failures = 0;
};

/// `clients` games at once, each logging in `each` times (its first login makes its account,
/// the others name it with its credential); only the returning logins are measured.
inline Round LogInAtOnce(const Target& target, int clients, int each) {
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::atomic<int> failures{0};
  std::vector<Account> accounts(static_cast<size_t>(clients));
  static std::atomic<int> verified{0};
  for (Account& a : accounts)
    if (LogIn(target, a) < 0 || !Verify(target, a, verified++)) ++failures;
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (size_t c = 0; c < latencies.size(); ++c)
    threads.emplace_back([&, c] {
      for (int i = 0; i < each; ++i) {
        const double ms = LogIn(target, accounts[c]);
        if (ms < 0)
          ++failures;
        else
          latencies[c].push_back(ms);
      }
    });
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  Round r;
  r.failures = failures.load();
  r.logins = static_cast<int>(all.size());
  if (all.empty()) return r;
  std::sort(all.begin(), all.end());
  auto percentile = [&](double p) { return all[static_cast<size_t>(p * (all.size() - 1))]; };
  r.perSecond = static_cast<double>(all.size()) / seconds;
  r.p50 = percentile(0.50);
  r.p99 = percentile(0.99);
  r.max = all.back();
  return r;
}

}  // namespace bench
