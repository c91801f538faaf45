/*
 * Answers requests from memory: Get picks the response at once and stores it with the callback
 * under a new id, and Poll hands it over later. Ids only grow and pending_ is sorted by id, so
 * callbacks run in request order.
 */
#include "platform/net/fake_http_client.h"

namespace platform {

HttpResponse FakeHttpClient::Ok(std::string body, long status) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

HttpResponse FakeHttpClient::NetworkError(std::string error) {
  HttpResponse response;
  response.networkError = true;
  response.error = std::move(error);
  return response;
}

void FakeHttpClient::QueueResponse(std::string urlPrefix, HttpResponse response) {
  queued_[std::move(urlPrefix)].push_back(std::move(response));
}

size_t FakeHttpClient::QueuedResponses() const {
  size_t count = 0;
  for (const auto& [prefix, responses] : queued_) count += responses.size();
  return count;
}

uint64_t FakeHttpClient::Get(HttpRequest request, Callback callback) {
  // The answer is chosen now, so queued responses go to requests in the order they were made.
  std::deque<HttpResponse>* best = nullptr;
  size_t bestLength = 0;
  for (auto& [prefix, responses] : queued_) {
    // An exhausted prefix stays in the map with an empty queue, so it is skipped. With "ab" and
    // "abc" queued, a URL starting "abcd" uses "abc" until that runs out, then "ab".
    if (!responses.empty() && request.url.starts_with(prefix) &&
        (!best || prefix.size() > bestLength)) {
      best = &responses;
      bestLength = prefix.size();
    }
  }
  HttpResponse response;
  if (best) {
    response = std::move(best->front());
    best->pop_front();
  } else if (handler_) {
    response = handler_(request);
  } else {
    response = NetworkError("no canned response for " + request.url);
  }
  // Moved last, because the matching, the handler and the error text above still read the request.
  requests_.push_back(std::move(request));
  const uint64_t id = nextId_++;
  pending_.emplace(id, Answer{std::move(response), std::move(callback)});
  return id;
}

void FakeHttpClient::Poll() {
  if (held_) return;
  // Only requests made before this Poll: those made by the callbacks wait for the next one.
  const uint64_t end = nextId_;
  // With ids 1 and 2 pending, `end` is 3; a request made by a callback gets id 3 and waits.
  while (!pending_.empty() && pending_.begin()->first < end) {
    // Taken out before its callback runs, so the callback can change pending_ freely, and
    // cancelling a later request still prevents its delivery.
    auto node = pending_.extract(pending_.begin());
    if (node.mapped().callback) node.mapped().callback(std::move(node.mapped().response));
  }
}

}  // namespace platform
