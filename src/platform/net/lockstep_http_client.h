#pragma once

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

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
    const uint64_t order = asked_++;
    const uint64_t id = inner_.Get(std::move(request), [this, order](HttpResponse r) {
      for (Answer& a : waiting_)
        if (a.order == order) a.response = std::move(r);
    });
    waiting_.push_back({id, order, std::move(callback), std::nullopt, false});
    return id;
  }
  void Cancel(uint64_t id) override {
    inner_.Cancel(id);
    std::erase_if(waiting_, [id](const Answer& a) { return a.id == id; });
    // An answer about to run in this Poll: it is skipped.
    for (Answer& a : delivering_)
      if (a.id == id) a.cancelled = true;
  }
  void Poll() override {
    // Callbacks may start more requests: those are waited for too.
    do {
      inner_.Poll();
      while (inner_.Pending() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        inner_.Poll();
      }
      // In the order they were asked for: which of two transfers ends first is the network's
      // to decide, not the game's.
      delivering_ = std::move(waiting_);
      waiting_.clear();
      for (size_t i = 0; i < delivering_.size(); ++i) {
        Answer& a = delivering_[i];
        if (a.cancelled || !a.response) continue;
        Callback callback = std::move(a.callback);
        callback(std::move(*a.response));
      }
      delivering_.clear();
    } while (!waiting_.empty());
  }
  size_t Pending() const override { return waiting_.size(); }

 private:
  struct Answer {
    uint64_t id;
    uint64_t order;
    Callback callback;
    std::optional<HttpResponse> response;
    bool cancelled;
  };

  HttpClient& inner_;
  std::vector<Answer> waiting_;     // asked for, their callbacks not run yet
  std::vector<Answer> delivering_;  // answered, their callbacks running now
  uint64_t asked_ = 0;
};

}  // namespace platform
