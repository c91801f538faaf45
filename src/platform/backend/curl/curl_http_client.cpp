/*
 * Runs HTTP requests through one curl multi handle, driven by whoever calls Poll. Get stores a
 * Transfer under a new id and adds its easy handle to the multi handle; Poll moves the data, marks
 * finished transfers as done and then delivers them. A request that cannot start is also only
 * marked done, so its callback runs from Poll and not from inside Get. The transfer map has no
 * lock, so calls on one client must not overlap between threads.
 */
#include "platform/backend/curl/curl_http_client.h"

#include <mutex>
#include <vector>

#include <curl/curl.h>

#include "platform/net/tls_policy.h"

namespace platform {

namespace {

// curl's global setup must not run twice at once, so clients first created on different threads
// wait here for a single call.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// curl keeps raw pointers to this object, its error buffer and its header list, so it must stay at
// one address while the handle lives. The map holds it by unique_ptr for that reason.
struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Callback callback;
  std::string body;
  size_t maxBody = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
  // Finished (or failed to start); its response waits for the next delivery in Poll. A
  // finished transfer is no longer in the multi handle.
  bool done = false;
  HttpResponse response;

  ~Transfer() {
    // The handle goes first because it still refers to the header list, which curl does not copy.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  void Fail(std::string error) {
    done = true;
    response.networkError = true;
    response.error = std::move(error);
  }

  // An answer past its limit stops coming in: nothing holds (or logs) it whole.
  static size_t Append(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    // Returning fewer bytes than were offered makes curl abort with a write error; `tooLarge` lets
    // Poll tell this from other failures. With a limit of 10 and 8 bytes held, a chunk of 2 is
    // kept and one of 4 ends the transfer.
    if (t.body.size() + size * count > t.maxBody) {
      t.tooLarge = true;
      return 0;
    }
    t.body.append(data, size * count);
    return size * count;
  }
};

CurlHttpClient::CurlHttpClient(CurlOptions options) : options_(std::move(options)) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ && options_.maxHostConnections > 0)
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, options_.maxHostConnections);
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, transfer] : transfers_) {
    // A handle must leave the multi handle before it is cleaned up, and all of them before the
    // multi handle itself goes. Done transfers have already left it or never joined.
    if (!transfer->done) curl_multi_remove_handle(multi_, transfer->easy);
  }
  transfers_.clear();
  curl_multi_cleanup(multi_);
}

uint64_t CurlHttpClient::Get(HttpRequest request, Callback callback) {
  const uint64_t id = nextId_++;
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.callback = std::move(callback);
  // Stored before anything can fail, so that each early return below still leaves an entry for
  // Poll to deliver.
  transfers_.emplace(id, std::move(transfer));

  t.easy = curl_easy_init();
  if (!multi_ || !t.easy) {
    t.Fail("cannot create a curl transfer");
    return id;
  }
  CURL* easy = t.easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  t.maxBody = request.maxBodyBytes;
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Append);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  // Stops early when the server announces a length over the limit; Append covers answers that
  // announce none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
  // Lets Poll get from a finished easy handle back to its Transfer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  // Signals cannot be used to time out name resolution in a process with other threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  if (request.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  if (request.connectTimeoutMs > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, options_.verifyPeer ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, options_.verifyPeer ? 2L : 0L);
  // This is the lowest version allowed, not the only one. The cipher list below does not govern
  // TLS 1.3, which curl configures separately.
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
  curl_easy_setopt(easy, CURLOPT_SSL_CIPHER_LIST, TLS12_CIPHERS);
  if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
  for (const auto& [name, value] : request.headers) {
    // "Name:" alone would remove a header curl adds by default; "Name;" sends it empty.
    const std::string line = name + (value.empty() ? ";" : ": " + value);
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  if (t.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

  const CURLMcode added = curl_multi_add_handle(multi_, easy);
  if (added != CURLM_OK) t.Fail(curl_multi_strerror(added));
  return id;
}

// The callback of a cancelled request never runs. Unknown or already delivered ids are ignored, so
// a callback may cancel its own request.
void CurlHttpClient::Cancel(uint64_t id) {
  const auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  if (!it->second->done) curl_multi_remove_handle(multi_, it->second->easy);
  transfers_.erase(it);
}

void CurlHttpClient::Poll() {
  if (transfers_.empty()) return;
  if (multi_) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Read everything from the message before removing its handle, which invalidates it.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      Transfer* t = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
      curl_multi_remove_handle(multi_, easy);
      t->done = true;
      // CURLE_OK means that an answer arrived, whatever its status: a 404 is delivered with its
      // body and without networkError.
      if (result == CURLE_OK) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t->response.status);
        t->response.body = std::move(t->body);
      } else if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        t->body.clear();
        t->Fail("the answer is larger than " + std::to_string(t->maxBody) + " bytes");
      } else {
        // The buffer has more detail than the generic text but may be empty, since curl does not
        // fill it for every error.
        t->Fail(t->errorText[0] ? t->errorText : curl_easy_strerror(result));
      }
    }
  }
  // Collected first: callbacks may start requests (delivered at a later Poll) or cancel ones
  // that are about to be delivered.
  std::vector<uint64_t> finished;
  for (const auto& [id, transfer] : transfers_) {
    if (transfer->done) finished.push_back(id);
  }
  for (uint64_t id : finished) Deliver(id);
}

void CurlHttpClient::Deliver(uint64_t id) {
  const auto it = transfers_.find(id);
  // An earlier callback in the same Poll may have cancelled this one.
  if (it == transfers_.end()) return;
  std::unique_ptr<Transfer> transfer = std::move(it->second);
  // Taken out of the map before the callback runs, so the callback can call Get or Cancel freely
  // while `transfer` keeps the response alive.
  transfers_.erase(it);
  if (transfer->callback) transfer->callback(std::move(transfer->response));
}

}  // namespace platform
