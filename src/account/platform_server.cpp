/*
 * Serves the account API, two legal pages and optionally a folder of static files over HTTPS. A
 * ConnectionGate holds the connections and passes each complete request to a handler, which wraps
 * it in a GateStream and lets the httplib-based Router parse and route it; the routes call
 * PlatformService and Send writes its Reply. Requests the gate turns down itself get a
 * hand-written answer with the same JSON body. Start builds the parts in the order they depend on
 * each other, with the gate last, because requests may come in as soon as it runs. Impl owns them
 * all, and the handlers point back into it.
 */
#include "account/platform_server.h"

#include <netdb.h>
#include <openssl/ssl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include <fmt/format.h>
#include <httplib.h>

#include "account/static_files.h"
#include "platform/log/log.h"
#include "platform/net/tls_policy.h"
#include "platform/util/json.h"

namespace account {

namespace {

using platform::Json;

// Shared by SetJsonError and the gate's refusals, so a client sees the same three fields whichever
// layer turned it down.
std::string JsonRefusal(const std::string& msg) {
  return Json{{"errno", 0}, {"msg", msg}, {"data", Json::object()}}.dump();
}

void SetJsonError(httplib::Response& res, int status, const std::string& msg) {
  res.status = status;
  res.set_content(JsonRefusal(msg), "application/json; charset=utf-8");
}

// A parameter given twice yields two entries; none is dropped or merged here.
Params ToParams(const httplib::Request& req) {
  Params params;
  for (const auto& [name, value] : req.params) params.emplace_back(name, value);
  return params;
}

// httplib compresses a body it is given when the request's Accept-Encoding allows: the API's
// answers carry session tokens and credentials, which compression beside a request's own text
// would let an onlooker guess at from the sizes, and the static files come compressed already.
// So httplib never sees the header; the static files read it under this name.
constexpr const char* ACCEPT_ENCODING = "Accept-Encoding";
constexpr const char* ACCEPTED_ENCODING = "X-Floorbound-Accept-Encoding";

// Router passes this to httplib as the hook that runs once the headers are read and before
// routing, so no handler and no compression step sees the original header.
void HideAcceptEncoding(httplib::Request& req) {
  const std::string accepted = req.get_header_value(ACCEPT_ENCODING);
  req.headers.erase(ACCEPT_ENCODING);
  // A client could send a header of this name itself; it is removed so that the value found there
  // later can only come from Accept-Encoding.
  req.headers.erase(ACCEPTED_ENCODING);
  if (!accepted.empty()) req.headers.emplace(ACCEPTED_ENCODING, accepted);
}

// The folder's files at every path the API does not take, each read whole: the gate lends
// httplib a request at a time, and httplib streams a body only from a server that listens
// itself.
template <typename Observe>
void ServeFiles(httplib::Server& http, const std::filesystem::path& root, Observe observe) {
  // httplib keeps the handler as a copyable std::function that outlives this call, so the file
  // table is shared rather than held by reference.
  auto files = std::make_shared<StaticFiles>(root);
  http.Get(R"(/.*)", [files, observe](const httplib::Request& req, httplib::Response& res) {
    observe(req);
    const StaticFiles::Answer answer = files->Get(req.path, req.get_header_value(ACCEPTED_ENCODING),
                                                  req.get_header_value("If-None-Match"));
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    // The body set here matters: the error handler leaves answers that have one alone, so a
    // missing file gets plain text and not the API's JSON.
    if (answer.status == 404) {
      res.set_content("Not found\n", "text/plain; charset=utf-8");
      return;
    }
    // Other statuses, such as 304, go out with their headers and no body.
    if (answer.status != 200) return;
    std::ifstream in(answer.file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    // Catches a file that can't be opened, for instance one removed after Get found it. An empty
    // file sets the fail bit on `body`, not on `in`, and is still served as 200.
    if (!in) {
      res.status = 404;
      res.set_content("Not found\n", "text/plain; charset=utf-8");
      return;
    }
    res.set_content(std::move(body).str(), answer.contentType.c_str());
  });
}

void Send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  if (reply.retryAfter > 0) res.set_header("Retry-After", std::to_string(reply.retryAfter));
  res.set_content(reply.body, reply.contentType.c_str());
}

// httplib's request handling without its connection handling, which keeps a worker on each
// connection for as long as it stays open: the gate holds the connections instead and lends
// a request at a time.
class Router final : public httplib::Server {
 public:
  // process_request is a protected member of httplib::Server, hence the subclass. `close` tells
  // httplib that this is the connection's last request; `closed` comes back true when httplib
  // wants the connection closed.
  bool Answer(httplib::Stream& stream, bool close, bool& closed) {
    return process_request(stream, close, closed, HideAcceptEncoding);
  }
};

// Presents one Exchange to httplib as if it were a socket. It lives on the handler's stack for a
// single request and does not own the exchange, which must outlive it.
class GateStream final : public httplib::Stream {
 public:
  explicit GateStream(Exchange& exchange) : exchange_(&exchange) {}
  bool is_readable() const override { return true; }  // the whole request is in already
  bool is_writable() const override { return exchange_->Writable(); }
  ssize_t read(char* ptr, size_t size) override { return exchange_->Read(ptr, size); }
  ssize_t write(const char* ptr, size_t size) override { return exchange_->Write(ptr, size); }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = exchange_->PeerAddress();
    port = exchange_->PeerPort();
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip.clear();
    port = 0;
  }
  // httplib answers 500 to a socket number past select()'s set, which this stream never
  // selects on.
  socket_t socket() const override { return exchange_->Fd() < FD_SETSIZE ? exchange_->Fd() : -1; }

 private:
  Exchange* exchange_;
};

const char* Reason(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 405:
      return "Method Not Allowed";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Error";
  }
}

// Statuses without a text of their own, 400 and 411 among them, get the general message even where
// Reason names them.
const char* RefusalMessage(int status) {
  switch (status) {
    case 405:
      return "只支持 GET 请求";
    case 413:
      return "请求内容过大";
    case 414:
    case 431:
      return "请求过长";
    default:
      return "请求无效";
  }
}

// Makes the TLS context, or returns nullptr with `error` naming both files. The caller owns the
// result; Impl frees it. Each step runs only if those before it worked.
SSL_CTX* MakeTls(const ServerOptions& o, std::string* error) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  // The cipher list governs TLS 1.2 only; OpenSSL keeps the TLS 1.3 suites in a separate setting,
  // which stays at its default.
  bool ok = ctx && SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) == 1 &&
            SSL_CTX_set_cipher_list(ctx, platform::TLS12_CIPHERS) == 1;
  if (ok) {
    SSL_CTX_set_options(
        ctx, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_COMPRESSION);
    // The certificate is loaded before the key, and the last call confirms that the two belong
    // together, so a mismatched pair stops the start instead of failing every handshake.
    ok = SSL_CTX_use_certificate_chain_file(ctx, o.certFile.c_str()) == 1 &&
         SSL_CTX_use_PrivateKey_file(ctx, o.keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
         SSL_CTX_check_private_key(ctx) == 1;
  }
  if (!ok) {
    if (error)
      *error = "cannot use the certificate " + o.certFile.string() + " with the key " +
               o.keyFile.string();
    // Also reached when SSL_CTX_new failed: freeing a null context does nothing.
    SSL_CTX_free(ctx);
    return nullptr;
  }
  return ctx;
}

// A bound, listening socket for `o`: its Unix socket, or its host and port (`port` is then
// the port it got).
int Listen(const ServerOptions& o, int& port, std::string* error) {
  auto fail = [&](int fd, const std::string& why) {
    if (fd >= 0) ::close(fd);
    if (error) *error = why;
    return -1;
  };
  if (!o.unixSocket.empty()) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = o.unixSocket.string();
    // sun_path must also hold the terminating zero, so a path that fills it exactly is too long.
    // The zero itself comes from `addr{}`.
    if (path.size() >= sizeof addr.sun_path)
      return fail(-1, "the socket path is too long: " + path);
    std::copy(path.begin(), path.end(), addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A socket left behind by a server that is gone; anything else at the path stays.
    struct stat st {};
    // bind refuses a path that exists, even when nobody listens on it. lstat looks at the path
    // itself, so a symbolic link to a socket stays too, and bind then fails.
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.c_str());
    // The mode is set between bind and listen: until listen, connections are refused, so nobody
    // gets in under the wider permissions the umask may have left.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(path.c_str(), 0660) != 0 || ::listen(fd, SOMAXCONN) != 0)
      return fail(fd, "cannot listen on " + path);
    port = 0;
    return fd;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(o.port);
  const std::string where = fmt::format("cannot listen on {}:{}", o.host, o.port);
  // An empty host becomes a null node, which together with AI_PASSIVE means every local address.
  if (getaddrinfo(o.host.empty() ? nullptr : o.host.c_str(), service.c_str(), &hints, &found) != 0)
    return fail(-1, where);
  int fd = -1;
  // Tries the addresses in the resolver's order and stops at the first that can be bound and
  // listened on; a host with several addresses is served on just one.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // SO_REUSEADDR only: SO_REUSEPORT would let a second server take the same port and half
    // of its connections.
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) return fail(-1, where);
  // Asks the kernel for the port instead of copying o.port: with port 0 it picks a free one, and
  // DefaultHost and Port need the real number.
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                           : reinterpret_cast<sockaddr_in&>(bound).sin_port);
  return fd;
}

}  // namespace

// What a running server consists of. It stays at one heap address from Start to the end, which the
// raw `self` pointers in the handlers rely on. `stopMutex` guards `stopped`.
struct PlatformServer::Impl {
  ServerOptions options;
  std::unique_ptr<PlatformService> service;
  std::unique_ptr<Router> router;
  std::unique_ptr<ConnectionGate> gate;
  SSL_CTX* tls = nullptr;
  int port = 0;
  std::mutex stopMutex;
  bool stopped = false;

  ~Impl() {
    // The gate goes first because its handlers use the router and the service, and its connections
    // use the TLS context freed next.
    gate.reset();
    SSL_CTX_free(tls);
  }

  std::string DefaultHost() const {
    if (!options.unixSocket.empty()) return "localhost";
    const std::string host =
        options.host == "0.0.0.0" || options.host.empty() ? "127.0.0.1" : options.host;
    return fmt::format("{}:{}", host, port);
  }

  // Compares text exactly, so a proxy has to be listed in the spelling in which the peer address
  // is reported.
  bool Trusted(const std::string& peer) const {
    return std::find(options.trustedProxies.begin(), options.trustedProxies.end(), peer) !=
           options.trustedProxies.end();
  }

  Caller CallerOf(const httplib::Request& req) const {
    Caller caller;
    caller.address = req.remote_addr;
    // X-Real-IP counts only when the peer is a listed proxy; from anyone else it would let a
    // client choose the address it is known by. A proxy that leaves it out is taken as the caller
    // itself.
    if (Trusted(req.remote_addr)) {
      const std::string real = req.get_header_value("X-Real-IP");
      if (!real.empty()) caller.address = real;
    }
    caller.credential = req.get_header_value(PlatformService::CREDENTIAL_HEADER);
    return caller;
  }
};

PlatformServer::PlatformServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<PlatformServer> PlatformServer::Start(const ServerOptions& serverOptions,
                                                      const ServiceOptions& serviceOptions,
                                                      PlayerDb& db, std::string* error) {
  auto fail = [&](std::string message) -> std::unique_ptr<PlatformServer> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (!IsValidSecret(serviceOptions.secret))
    return fail("the application secret must be 32 lowercase hex digits");
  auto impl = std::make_unique<Impl>();
  impl->options = serverOptions;
  // MakeTls and Listen fill in `error` themselves. From here on an early return frees the context
  // through ~Impl.
  impl->tls = MakeTls(serverOptions, error);
  if (!impl->tls) return nullptr;
  const int listenFd = Listen(serverOptions, impl->port, error);
  if (listenFd < 0) return nullptr;
  ServiceOptions service = serviceOptions;
  // The default origin contains the port, which is why the socket is opened before the service is
  // built.
  if (service.publicOrigin.empty()) service.publicOrigin = "https://" + impl->DefaultHost();
  while (service.publicOrigin.ends_with("/")) service.publicOrigin.pop_back();
  impl->service = std::make_unique<PlatformService>(std::move(service), db);
  impl->router = std::make_unique<Router>();

  Impl* self = impl.get();
  Router& http = *impl->router;
  auto observe = [self](const httplib::Request& req) {
    if (self->options.observer) self->options.observer(req.method, req.target);
  };
  PlatformService& svc = *impl->service;
  // Wraps a service call as a GET handler that reports to the observer first. `observe` and
  // `handle` are captured by value, since these locals are gone once Start returns.
  auto route = [&](const char* path, std::function<Reply(const httplib::Request&)> handle) {
    http.Get(path, [observe, handle](const httplib::Request& req, httplib::Response& res) {
      observe(req);
      Send(res, handle(req));
    });
  };
  route("/v1/user/login", [&svc, self](const httplib::Request& req) {
    return svc.Login(ToParams(req), self->CallerOf(req));
  });
  route("/v1/user/setidcard", [&svc, self](const httplib::Request& req) {
    return svc.SetIdCard(ToParams(req), self->CallerOf(req));
  });
  route("/v1/user/setinfo",
        [&svc](const httplib::Request& req) { return svc.SetInfo(ToParams(req)); });
  route("/v1/rank/update",
        [&svc](const httplib::Request& req) { return svc.UpdateRank(ToParams(req)); });
  route("/v1/rank/list",
        [&svc](const httplib::Request& req) { return svc.RankList(ToParams(req)); });
  // The HTML is made once at the start and kept in the handler, so requests for it don't reach the
  // service.
  auto page = [&](const char* path, std::string html) {
    http.Get(path, [observe, html](const httplib::Request& req, httplib::Response& res) {
      observe(req);
      res.set_content(html, "text/html; charset=utf-8");
    });
  };
  page("/privacy", PlatformService::PrivacyPage());
  page("/agreement", PlatformService::AgreementPage());
  // httplib takes the first matching pattern in order of registration, so this one, which matches
  // every path, has to come after the API and the pages.
  if (!serverOptions.webRoot.empty()) ServeFiles(http, serverOptions.webRoot, observe);

  http.set_error_handler(httplib::Server::HandlerWithResponse(
      [observe](const httplib::Request& req, httplib::Response& res) {
        // Refusals of our own keep their body; unknown paths and requests httplib could not read
        // get one here.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        // Matched routes call `observe` themselves; an unknown path reaches none of them and is
        // reported here instead.
        if (res.status == 404) observe(req);
        SetJsonError(res, res.status, res.status == 404 ? "未知的接口" : "请求无效");
        return httplib::Server::HandlerResponse::Handled;
      }));
  http.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
          if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        // The exception's text goes to the log only; the client gets a general message. That body
        // also keeps the error handler from replacing it.
        platform::log::Error("platform server: a request failed: " + what);
        SetJsonError(res, 500, "服务器内部错误");
      });
  if (serverOptions.logRequests) {
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      // Logs the path and not the target, whose query string holds the request's parameters.
      platform::log::InfoF("{} {} {}", req.method, req.path, res.status);
    });
  }

  ConnectionGate::Options gate;
  gate.listenFd = listenFd;
  gate.tls = impl->tls;
  gate.ioThreads = serverOptions.ioThreads;
  gate.workers = serverOptions.threads;
  gate.limits = serverOptions.limits;
  gate.unlimited = serverOptions.trustedProxies;
  gate.handler = [self](Exchange& exchange) {
    GateStream stream(exchange);
    bool closed = false;
    const bool ok = self->router->Answer(stream, exchange.Last(), closed);
    // True only when httplib handled the request and did not ask for the connection to be closed.
    return ok && !closed;
  };
  gate.refusal = [self](int status, const std::string& method, const std::string& path) {
    // These requests never reach the router, so the observer and the log are served here. Method
    // and path may be empty, and the log then shows "-".
    if (self->options.observer && !method.empty()) self->options.observer(method, path);
    if (self->options.logRequests)
      platform::log::InfoF("{} {} {}", method.empty() ? "-" : method, path.empty() ? "-" : path,
                           status);
    const std::string body = JsonRefusal(RefusalMessage(status));
    // Written by hand because httplib is not involved. body.size() counts bytes, as Content-Length
    // requires, not the Chinese characters. A 405 has to name the allowed methods, hence the extra
    // Allow line.
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: application/json; charset=utf-8\r\n"
        "Content-Length: {}\r\n{}Connection: close\r\n\r\n{}",
        status, Reason(status), body.size(), status == 405 ? "Allow: GET\r\n" : "", body);
  };
  impl->gate = ConnectionGate::Start(std::move(gate), error);
  if (!impl->gate) return nullptr;
  return std::unique_ptr<PlatformServer>(new PlatformServer(std::move(impl)));
}

PlatformServer::~PlatformServer() { Stop(); }

int PlatformServer::Port() const { return impl_->port; }

// Built from the listening address even when a different publicOrigin was configured for the
// service.
std::string PlatformServer::Origin() const { return "https://" + impl_->DefaultHost(); }

PlatformService& PlatformServer::Service() { return *impl_->service; }

int PlatformServer::OpenConnections() const { return impl_->gate->OpenConnections(); }

// May be called more than once, and the destructor calls it again. The lock is held while the gate
// stops, so a second caller returns only when the first is done. The gate object itself stays,
// which keeps OpenConnections usable afterwards.
void PlatformServer::Stop() {
  std::lock_guard lock(impl_->stopMutex);
  if (impl_->stopped) return;
  impl_->stopped = true;
  impl_->gate->Stop();
}

}  // namespace account
