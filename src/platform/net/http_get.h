#pragma once

#include <coroutine>
#include <memory>

#include "platform/core/scheduler.h"
#include "platform/net/http_client.h"

namespace platform {

/// `HttpResponse r = co_await HttpGet(client, request);` inside a task: the task waits while
/// frames go on and resumes in the task phase once the reply (or the failure) arrives. If the
/// task's owner goes first, the request is cancelled and the task never resumes.
/// Pass a named request: g++ 12 destroys a braced temporary built inside a `co_await`
/// expression twice (`co_await HttpGet(client, HttpRequest{url})` is a double free).
class HttpGet {
 public:
  HttpGet(HttpClient& client, HttpRequest request)
      : client_(client), request_(std::move(request)), state_(std::make_shared<State>()) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    Scheduler* scheduler = Scheduler::Current();
    auto state = state_;
    HttpClient* client = &client_;
    state->token = scheduler->Park(h, [state, client] {
      state->cancelled = true;
      client->Cancel(state->request);
    });
    state->request = client_.Get(request_, [state, scheduler](HttpResponse response) {
      if (state->cancelled) return;
      state->response = std::move(response);
      scheduler->Wake(state->token);
    });
  }
  HttpResponse await_resume() { return std::move(state_->response); }

 private:
  struct State {
    uint64_t token = 0;
    uint64_t request = 0;
    bool cancelled = false;
    HttpResponse response;
  };
  HttpClient& client_;
  HttpRequest request_;
  std::shared_ptr<State> state_;
};

}  // namespace platform
