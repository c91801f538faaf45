#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace account {

/// What one connection and one request may take of the server.
struct ConnectionLimits {
  /// Connections open at once; those beyond are closed as they come.
  int maxConnections = 4096;
  /// Connections open at once from one address (trusted proxies excepted).
  int perAddress = 32;
  /// A new connection's TLS handshake and first request, and each later request from its
  /// first byte, must have come whole within this: a client sending a byte now and then is
  /// cut off however it trickles.
  int requestMs = 5000;
  /// A connection may wait this long for its next request.
  int keepAliveMs = 5000;
  /// The request line and headers.
  size_t maxHeadBytes = 8192;
  size_t maxBodyBytes = 4096;
  /// A client must take an answer's bytes within this.
  int writeMs = 10000;
  /// Requests on one connection; it closes after the last.
  int requestsPerConnection = 100;
};

/// A request lent to a worker: its bytes (head and body, all of them read already) and the
/// connection to write the answer to.
class Exchange {
 public:
  virtual ~Exchange() = default;
  /// The request's bytes, then 0 (the end).
  virtual ssize_t Read(char* into, size_t size) = 0;
  /// Writes all of `data`, waiting for the client up to the write limit; -1 when it cannot.
  virtual ssize_t Write(const char* data, size_t size) = 0;
  /// Whether the client takes more bytes within the write limit.
  virtual bool Writable() = 0;
  virtual const std::string& PeerAddress() const = 0;
  virtual int PeerPort() const = 0;
  virtual int Fd() const = 0;
  /// The connection closes after this request (its last one, or the server stops).
  virtual bool Last() const = 0;
};

/// The server's front door: holds the TLS connections on a few threads of its own (epoll)
/// while they shake hands, idle or send their requests, however slowly, and hands each whole
/// request to a worker of a fixed pool. An idle or trickling client holds a little memory and
/// no worker; connections and requests are bounded by ConnectionLimits.
class ConnectionGate {
 public:
  /// Answers a request: true when the connection may stay open for another.
  using Handler = std::function<bool(Exchange&)>;
  /// The whole HTTP answer (status line, headers, body) to a request the gate refuses itself
  /// (an unknown method, a head or body too large, a malformed request): `status` with the
  /// request's method and path as far as they could be read.
  using Refusal =
      std::function<std::string(int status, const std::string& method, const std::string& path)>;

  struct Options {
    int listenFd = -1;       ///< bound and listening; the gate owns it from then on
    SSL_CTX* tls = nullptr;  ///< shared; the gate does not free it
    int ioThreads = 1;
    int workers = 8;
    ConnectionLimits limits;
    /// Peers beyond the per-address limit (the proxies in front of the server); "local" for
    /// a Unix socket's.
    std::vector<std::string> unlimited;
    Handler handler;
    Refusal refusal;
  };

  static std::unique_ptr<ConnectionGate> Start(Options options, std::string* error);
  /// Stops taking connections, lets the requests the workers have finish, closes the rest.
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  void Stop();
  /// Connections open now (for tests and the log).
  int OpenConnections() const;

 private:
  struct Impl;
  explicit ConnectionGate(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace account
