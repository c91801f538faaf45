/*
 * Hands HTTP GET requests to JavaScript and delivers the answers through callbacks run from Poll.
 * Get files the callback and the body limit under a new id, which travels with the request and
 * comes back in the answer's JSON. Poll matches answers to callbacks by that id and drops those
 * whose id is no longer filed, as after Cancel.
 */
#include "platform/backend/web/fetch_http_client.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/util/json.h"

namespace platform {

namespace {

// In web/library_fetch.js.
extern "C" {
void fb_http_get(double id, const char* url, const char* headersJson, double timeoutMs);
void fb_http_cancel(double id);
char* fb_http_take();
}

}  // namespace

FetchHttpClient::~FetchHttpClient() {
  for (const auto& [id, callback] : callbacks_) fb_http_cancel(static_cast<double>(id));
}

uint64_t FetchHttpClient::Get(HttpRequest request, Callback callback) {
  const uint64_t id = next_++;
  Json headers = Json::object();
  for (const auto& [name, value] : request.headers) headers[name] = value;
  callbacks_.emplace(id, std::move(callback));
  maxBodies_.emplace(id, request.maxBodyBytes);
  // The headers' JSON is a temporary that dies when this call returns. A timeout of zero or less
  // becomes 10000.
  fb_http_get(static_cast<double>(id), request.url.c_str(), headers.dump().c_str(),
              static_cast<double>(request.timeoutMs > 0 ? request.timeoutMs : 10000));
  return id;
}

void FetchHttpClient::Cancel(uint64_t id) {
  maxBodies_.erase(id);
  // An id that is unknown or already answered has no callback left, so JavaScript is not called.
  if (callbacks_.erase(id) > 0) fb_http_cancel(static_cast<double>(id));
}

void FetchHttpClient::Poll() {
  std::vector<std::pair<uint64_t, HttpResponse>> ready;
  while (char* raw = fb_http_take()) {
    const std::string text(raw);
    // Each taken string is owned here and must be freed; null ends the loop.
    std::free(raw);
    const std::optional<Json> answer = ParseJson(text);
    if (!answer || !answer->is_object()) continue;
    HttpResponse response;
    response.networkError = answer->value("networkError", false);
    response.error = answer->value("error", std::string());
    response.status = static_cast<long>(answer->value("status", 0.0));
    response.body = answer->value("body", std::string());
    ready.emplace_back(static_cast<uint64_t>(answer->value("id", 0.0)), std::move(response));
  }
  for (auto& [id, response] : ready) {
    // A callback that ran before may have cancelled this one.
    const auto it = callbacks_.find(id);
    if (it == callbacks_.end()) continue;
    // Moved out and unfiled before it runs, so the callback can call Get or Cancel without
    // disturbing this entry.
    Callback callback = std::move(it->second);
    callbacks_.erase(it);
    // An answer past its limit is no answer: nothing holds (or logs) it whole.
    const size_t limit = maxBodies_[id];
    maxBodies_.erase(id);
    // With a limit of 100, a body of 100 bytes passes and one of 101 becomes a network error with
    // status and body cleared.
    if (!response.networkError && response.body.size() > limit) {
      response = HttpResponse{};
      response.networkError = true;
      response.error = "the answer is larger than " + std::to_string(limit) + " bytes";
    }
    callback(std::move(response));
  }
}

}  // namespace platform
