#pragma once

#include <chrono>
#include <thread>

#include "platform/net/http_client.h"

namespace platform {

/// Answers every request by the frame after the one that made it, however long the server
/// takes: each Poll waits until nothing is pending (the requests' own timeouts bound the wait).
/// For runs with a fixed step (headless, offscreen), whose game must not depend on how fast a
/// server answers or a thread is scheduled: the same script then gives the same game. A window
/// keeps the plain client, whose frames must not wait.
class LockstepHttpClient final : public HttpClient {
 public:
  explicit LockstepHttpClient(HttpClient& inner) : inner_(inner) {}

  uint64_t Get(HttpRequest request, Callback callback) override {
    return inner_.Get(std::move(request), std::move(callback));
  }
  void Cancel(uint64_t id) override { inner_.Cancel(id); }
  void Poll() override {
    inner_.Poll();
    // Callbacks may start more requests: those are waited for too.
    while (inner_.Pending() > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      inner_.Poll();
    }
  }
  size_t Pending() const override { return inner_.Pending(); }

 private:
  HttpClient& inner_;
};

}  // namespace platform
