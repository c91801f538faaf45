#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/net/http_client.h"

namespace platform {

/// TLS settings of a CurlHttpClient.
struct CurlOptions {
  /// A PEM file of the certificates to trust instead of the system's (e.g. the stand-in
  /// platform's own certificate). Empty: the system's CA store.
  std::string caFile;
  /// Verify the server's certificate and host name. Turn off only for local experiments.
  bool verifyPeer = true;
  /// Connections open at once to one host and port, as a browser limits them: a request made
  /// while all of them are busy waits for one and reuses it (the wait counts toward its whole
  /// timeout, not toward connecting). A server that keeps a worker on each connection for as
  /// long as it stays open (cpp-httplib, so the embedded platform) must have this many
  /// workers, or a connection over them waits for a worker until its handshake times out.
  long maxHostConnections = 4;
};

/// HttpClient over libcurl's multi interface: no thread of its own, everything happens in
/// Poll, which never blocks (name resolution runs on curl's resolver threads).
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlOptions options = {});
  /// Drops unfinished requests without running their callbacks.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  uint64_t Get(HttpRequest request, Callback callback) override;
  void Cancel(uint64_t id) override;
  void Poll() override;
  size_t Pending() const override { return transfers_.size(); }

 private:
  struct Transfer;

  void Deliver(uint64_t id);

  CurlOptions options_;
  void* multi_ = nullptr;  // CURLM*, kept out of this header
  uint64_t nextId_ = 1;
  std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
