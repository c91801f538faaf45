#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// A GET request.
struct HttpRequest {
  std::string url;
  /// The whole transfer, connecting included, must finish within this.
  long timeoutMs = 10000;
  /// Extra request headers as (name, value).
  std::vector<std::pair<std::string, std::string>> headers{};
  /// Connecting (name resolution and TLS handshake included) must finish within this; 0 leaves
  /// it to the total timeout.
  long connectTimeoutMs = 0;
  /// An answer whose body grows past this many bytes is cut off as a network error.
  size_t maxBodyBytes = 4 * 1024 * 1024;
};

/// The outcome of a request. Either networkError is set (no usable HTTP answer: DNS, refused
/// connection, TLS verification, timeout...) with a description in `error`, or `status` and
/// `body` hold what the server answered, whatever the status (a 404 is not a network error).
struct HttpResponse {
  bool networkError = false;
  std::string error;
  long status = 0;
  std::string body;
};

/// Asynchronous HTTP for the frame loop: requests start at once, progress in Poll, and their
/// callbacks run inside Poll on the frame thread, never elsewhere.
class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse)>;

  virtual ~HttpClient() = default;

  /// Starts `request`; `callback` runs exactly once, inside a later Poll, unless the request is
  /// cancelled first. Returns an id for Cancel (never 0).
  virtual uint64_t Get(HttpRequest request, Callback callback) = 0;
  /// Drops a request: its callback will not run. Unknown or finished ids are ignored.
  virtual void Cancel(uint64_t id) = 0;
  /// Advances transfers without blocking and runs the callbacks of finished ones. Call once per
  /// frame on the frame thread. Callbacks may start or cancel requests.
  virtual void Poll() = 0;
  /// Requests whose callbacks have not run yet.
  virtual size_t Pending() const = 0;
};

}  // namespace platform
