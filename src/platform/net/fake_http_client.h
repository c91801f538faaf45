#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace platform {

/// An HttpClient for tests of game code: answers come from canned responses or a handler and
/// are delivered at the next Poll, like a network that answers within one frame.
///
/// Responses are queued per URL prefix. A request takes the oldest response of the longest
/// prefix its URL starts with; failing that the handler answers; failing that it gets a network
/// error naming the URL.
class FakeHttpClient final : public HttpClient {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  /// A 200 (or `status`) answer with `body`.
  static HttpResponse Ok(std::string body, long status = 200);
  /// A failure without an HTTP answer.
  static HttpResponse NetworkError(std::string error);

  /// Queues `response` for one request whose URL starts with `urlPrefix`.
  void QueueResponse(std::string urlPrefix, HttpResponse response);
  /// Answers requests that no queued response matches.
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  /// While held, Poll delivers nothing, as if every request were still in flight.
  void Hold(bool held) { held_ = held; }

  /// Every request made so far, oldest first (cancelled ones included).
  const std::vector<HttpRequest>& Requests() const { return requests_; }
  /// Queued responses that no request has taken yet.
  size_t QueuedResponses() const;

  uint64_t Get(HttpRequest request, Callback callback) override;
  void Cancel(uint64_t id) override { pending_.erase(id); }
  void Poll() override;
  size_t Pending() const override { return pending_.size(); }

 private:
  struct Answer {
    HttpResponse response;
    Callback callback;
  };

  std::map<std::string, std::deque<HttpResponse>> queued_;  // by URL prefix
  Handler handler_;
  bool held_ = false;
  std::vector<HttpRequest> requests_;
  uint64_t nextId_ = 1;
  std::map<uint64_t, Answer> pending_;
};

}  // namespace platform
