#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "account/platform_service.h"
#include "account/player_db.h"

namespace account {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;                    ///< 0: a free port, see PlatformServer::Port()
  std::filesystem::path certFile;  ///< PEM certificate (chain) of the server
  std::filesystem::path keyFile;   ///< PEM private key
  int threads = 8;                 ///< requests handled at once
  /// Logs one line per request: method, path (never the query, which holds the sign and, in a
  /// verification, the player's name and identity card number) and status.
  bool logRequests = false;
  /// Non-empty: the files of this folder are served too, at every path the API does not
  /// take (the browser build of the game, whose platform origin is then its own page's).
  std::filesystem::path webRoot;
  /// Sees the method and raw target of every request before it is handled. For tests.
  std::function<void(const std::string& method, const std::string& target)> observer;
};

/// The stand-in publisher platform over HTTPS: the endpoints of PlatformService (GET only),
/// the privacy policy at /privacy and the user agreement at /agreement. Any other method gets
/// 405, any other path 404, both with a JSON refusal; a failing handler gets 500, never a crash.
class PlatformServer {
 public:
  /// Binds, then serves from threads of its own until stopped. nullptr with `error` set when
  /// the certificate, the key or the address cannot be used.
  static std::unique_ptr<PlatformServer> Start(const ServerOptions& server,
                                               const ServiceOptions& service, PlayerDb& db,
                                               std::string* error);
  ~PlatformServer();
  PlatformServer(const PlatformServer&) = delete;
  PlatformServer& operator=(const PlatformServer&) = delete;

  int Port() const;
  /// "https://host:port".
  std::string Origin() const;
  PlatformService& Service();
  /// Stops serving and joins the threads; requests in progress finish first.
  void Stop();

 private:
  struct Impl;
  explicit PlatformServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace account
