#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/connection_gate.h"
#include "account/platform_service.h"
#include "account/player_db.h"

namespace account {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  ///< 0: a free port, see PlatformServer::Port()
  /// Non-empty: listen on this Unix socket instead of host and port (behind a proxy on the
  /// same machine). It is made readable and writable by its owner and group.
  std::filesystem::path unixSocket;
  std::filesystem::path certFile;  ///< PEM certificate (chain) of the server
  std::filesystem::path keyFile;   ///< PEM private key
  /// Requests handled at once (each may wait for the database).
  int threads = 8;
  /// Threads holding the connections while they shake hands, idle or send (TLS work).
  int ioThreads = 1;
  ConnectionLimits limits;
  /// Peers that speak for their clients (nginx in front): their requests count against the
  /// address their X-Real-IP header names, and they are beyond the per-address connection
  /// limit. "local" stands for peers of the Unix socket.
  std::vector<std::string> trustedProxies;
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
/// 405, any other path 404, a request too large 413 or 431, a login or new account over its
/// address's limit 429 with Retry-After, all with a JSON refusal; a failing handler gets 500,
/// never a crash. TLS 1.3, or 1.2 with AEAD suites only.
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
  /// "https://host:port" ("https://localhost" on a Unix socket).
  std::string Origin() const;
  PlatformService& Service();
  /// Connections open now.
  int OpenConnections() const;
  /// Stops serving and joins the threads; requests in progress finish first.
  void Stop();

 private:
  struct Impl;
  explicit PlatformServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace account
