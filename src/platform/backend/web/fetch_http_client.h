#pragma once

#include <cstdint>
#include <map>

#include "platform/net/http_client.h"

namespace platform {

/// HTTP through the browser's Fetch: TLS, certificates and the connection are the browser's.
/// A request that does not finish within its timeout is aborted and answered as a network
/// error, as is one the browser could not send (no network, refused, blocked); any status
/// the server answers is an answer. The browser does not tell connecting apart from the rest
/// of a transfer, so a connect timeout counts as part of the total one. Callbacks run inside
/// Poll, on the frame thread.
class FetchHttpClient final : public HttpClient {
 public:
  FetchHttpClient() = default;
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  uint64_t Get(HttpRequest request, Callback callback) override;
  void Cancel(uint64_t id) override;
  void Poll() override;
  size_t Pending() const override { return callbacks_.size(); }

 private:
  std::map<uint64_t, Callback> callbacks_;
  std::map<uint64_t, size_t> maxBodies_;  ///< each request's HttpRequest::maxBodyBytes
  uint64_t next_ = 1;
};

}  // namespace platform
