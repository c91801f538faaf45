#include "platform/backend/web/fetch_http_client.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/util/json.h"

namespace platform {

namespace {

// The answers wait in Module.floorboundHttp.done until Poll takes them, so that callbacks
// run in the frame, never from the browser's event loop.
EM_JS(void, fb_http_get, (double id, const char* url, const char* headersJson, double timeoutMs), {
  const http = Module.floorboundHttp || (Module.floorboundHttp = {done : [], running : new Map()});
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() = >
                                {
                                  timedOut = true;
                                  controller.abort();
                                },
                           timeoutMs);
  http.running.set(id, controller);
  const finish = (answer) = > {
    clearTimeout(timer);
    if (!http.running.delete(id)) return;  // cancelled
    answer.id = id;
    http.done.push(answer);
  };
  fetch(UTF8ToString(url), {
    headers : JSON.parse(UTF8ToString(headersJson)),
    signal : controller.signal,
    cache : "no-store",
    credentials : "same-origin"
  })
      .then(response = > response.text().then(body = > finish({status : response.status, body})))
      .catch(error = > finish({
                       networkError : true,
                       error : timedOut ? "Timeout was reached after " + timeoutMs + " ms"
                                        : "The request failed: " + (error && error.message || error)
                     }));
});

EM_JS(void, fb_http_cancel, (double id), {
  const http = Module.floorboundHttp;
  const controller = http && http.running.get(id);
  if (!controller) return;
  http.running.delete(id);
  controller.abort();
});

// The next answer as JSON, or null when none is waiting.
EM_JS(char*, fb_http_take, (), {
  const http = Module.floorboundHttp;
  if (!http || http.done.length == 0) return 0;
  return stringToNewUTF8(JSON.stringify(http.done.shift()));
});

}  // namespace

FetchHttpClient::~FetchHttpClient() {
  for (const auto& [id, callback] : callbacks_) fb_http_cancel(static_cast<double>(id));
}

uint64_t FetchHttpClient::Get(HttpRequest request, Callback callback) {
  const uint64_t id = next_++;
  Json headers = Json::object();
  for (const auto& [name, value] : request.headers) headers[name] = value;
  callbacks_.emplace(id, std::move(callback));
  fb_http_get(static_cast<double>(id), request.url.c_str(), headers.dump().c_str(),
              static_cast<double>(request.timeoutMs > 0 ? request.timeoutMs : 10000));
  return id;
}

void FetchHttpClient::Cancel(uint64_t id) {
  if (callbacks_.erase(id) > 0) fb_http_cancel(static_cast<double>(id));
}

void FetchHttpClient::Poll() {
  std::vector<std::pair<uint64_t, HttpResponse>> ready;
  while (char* raw = fb_http_take()) {
    const std::string text(raw);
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
    Callback callback = std::move(it->second);
    callbacks_.erase(it);
    callback(std::move(response));
  }
}

}  // namespace platform
