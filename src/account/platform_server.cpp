#include "account/platform_server.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "account/static_files.h"
#include "platform/log/log.h"
#include "platform/util/json.h"

namespace account {

namespace {

using platform::Json;

constexpr const char* ENDPOINTS[] = {"/v1/user/login", "/v1/user/setidcard", "/v1/user/setinfo",
                                     "/v1/rank/update", "/v1/rank/list"};

void SetJsonError(httplib::Response& res, int status, const std::string& msg) {
  res.status = status;
  res.set_content(Json{{"errno", 0}, {"msg", msg}, {"data", Json::object()}}.dump(),
                  "application/json; charset=utf-8");
}

Params ToParams(const httplib::Request& req) {
  Params params;
  for (const auto& [name, value] : req.params) params.emplace_back(name, value);
  return params;
}

// The folder's files at every path the API does not take, each streamed from its file with
// its length: httplib compresses only bodies it makes itself, never a precompressed one.
template <typename Observe>
void ServeFiles(httplib::SSLServer& http, const std::filesystem::path& root, Observe observe) {
  auto files = std::make_shared<StaticFiles>(root);
  http.Get(R"(/.*)", [files, observe](const httplib::Request& req, httplib::Response& res) {
    observe(req);
    const StaticFiles::Answer answer = files->Get(req.path, req.get_header_value("Accept-Encoding"),
                                                  req.get_header_value("If-None-Match"));
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    if (answer.status == 404) {
      res.set_content("Not found\n", "text/plain; charset=utf-8");
      return;
    }
    if (answer.status != 200) return;
    std::error_code ec;
    const auto size = std::filesystem::file_size(answer.file, ec);
    auto in = std::make_shared<std::ifstream>(answer.file, std::ios::binary);
    if (ec || !*in) {
      res.status = 404;
      res.set_content("Not found\n", "text/plain; charset=utf-8");
      return;
    }
    res.set_content_provider(static_cast<size_t>(size), answer.contentType,
                             [in](size_t offset, size_t length, httplib::DataSink& sink) {
                               char buffer[64 * 1024];
                               in->seekg(static_cast<std::streamoff>(offset));
                               const auto n =
                                   static_cast<std::streamsize>(std::min(length, sizeof buffer));
                               in->read(buffer, n);
                               if (in->gcount() <= 0) return false;
                               return sink.write(buffer, static_cast<size_t>(in->gcount()));
                             });
  });
}

void Send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  res.set_content(reply.body, reply.contentType.c_str());
}

// The Host header as the client wrote it, when it looks like a host and port; the links in
// the login answer point back to where the game found the platform.
bool IsPlainHost(const std::string& host) {
  if (host.empty() || host.size() > 255) return false;
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
          c == '[' || c == ']'))
      return false;
  return true;
}

}  // namespace

struct PlatformServer::Impl {
  ServerOptions options;
  std::unique_ptr<PlatformService> service;
  std::unique_ptr<httplib::SSLServer> http;
  int port = 0;
  int socket = -1;  // the listening socket, owned by `http`
  std::thread thread;
  std::mutex stopMutex;
  bool stopped = false;

  std::string DefaultHost() const {
    const std::string host =
        options.host == "0.0.0.0" || options.host.empty() ? "127.0.0.1" : options.host;
    return fmt::format("{}:{}", host, port);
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
  impl->service = std::make_unique<PlatformService>(serviceOptions, db);
  impl->http = std::make_unique<httplib::SSLServer>(serverOptions.certFile.c_str(),
                                                    serverOptions.keyFile.c_str());
  if (!impl->http->is_valid())
    return fail("cannot use the certificate " + serverOptions.certFile.string() + " with the key " +
                serverOptions.keyFile.string());
  httplib::SSLServer& http = *impl->http;
  const int threads = std::max(1, serverOptions.threads);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http.set_payload_max_length(4096);
  http.set_read_timeout(5);
  http.set_write_timeout(5);
  http.set_keep_alive_timeout(5);

  Impl* self = impl.get();
  auto origin = [self](const httplib::Request& req) {
    const std::string host = req.get_header_value("Host");
    return "https://" + (IsPlainHost(host) ? host : self->DefaultHost());
  };
  auto observe = [self](const httplib::Request& req) {
    if (self->options.observer) self->options.observer(req.method, req.target);
  };
  PlatformService& service = *impl->service;
  auto route = [&](const char* path, std::function<Reply(const httplib::Request&)> handle) {
    http.Get(path, [observe, handle](const httplib::Request& req, httplib::Response& res) {
      observe(req);
      Send(res, handle(req));
    });
  };
  route("/v1/user/login", [&service, origin](const httplib::Request& req) {
    return service.Login(ToParams(req), origin(req));
  });
  route("/v1/user/setidcard",
        [&service](const httplib::Request& req) { return service.SetIdCard(ToParams(req)); });
  route("/v1/user/setinfo",
        [&service](const httplib::Request& req) { return service.SetInfo(ToParams(req)); });
  route("/v1/rank/update",
        [&service](const httplib::Request& req) { return service.UpdateRank(ToParams(req)); });
  route("/v1/rank/list",
        [&service](const httplib::Request& req) { return service.RankList(ToParams(req)); });
  auto page = [&](const char* path, std::string html) {
    http.Get(path, [observe, html](const httplib::Request& req, httplib::Response& res) {
      observe(req);
      res.set_content(html, "text/html; charset=utf-8");
    });
  };
  page("/privacy", PlatformService::PrivacyPage());
  page("/agreement", PlatformService::AgreementPage());
  if (!serverOptions.webRoot.empty()) ServeFiles(http, serverOptions.webRoot, observe);

  // Every path answers GET only.
  auto notAllowed = [observe](const httplib::Request& req, httplib::Response& res) {
    observe(req);
    res.set_header("Allow", "GET");
    SetJsonError(res, 405, "只支持 GET 请求");
  };
  auto notAllowedWithBody = [notAllowed](const httplib::Request& req, httplib::Response& res,
                                         const httplib::ContentReader&) { notAllowed(req, res); };
  for (const char* path : ENDPOINTS) {
    http.Post(path, notAllowedWithBody);
    http.Put(path, notAllowedWithBody);
    http.Patch(path, notAllowedWithBody);
    http.Delete(path, notAllowed);
    http.Options(path, notAllowed);
  }
  http.set_error_handler(httplib::Server::HandlerWithResponse(
      [observe](const httplib::Request& req, httplib::Response& res) {
        // Refusals of our own keep their body; unknown paths and requests httplib could not read
        // get one here.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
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
        platform::log::Error("platform server: a request failed: " + what);
        SetJsonError(res, 500, "服务器内部错误");
      });
  if (serverOptions.logRequests) {
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      platform::log::InfoF("{} {} {}", req.method, req.path, res.status);
    });
  }

  // httplib listens with a backlog of 5: a burst of games starting at once would see their
  // connections dropped and retried a second later. Listening again on the bound socket with
  // the system's backlog fixes that.
  // (And SO_REUSEADDR only: httplib's default SO_REUSEPORT would let a second server take
  // the same port and half of its connections.)
  http.set_socket_options([self](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    self->socket = sock;
  });
  if (serverOptions.port == 0) {
    impl->port = http.bind_to_any_port(serverOptions.host);
  } else if (http.bind_to_port(serverOptions.host, serverOptions.port)) {
    impl->port = serverOptions.port;
  } else {
    impl->port = -1;
  }
  if (impl->port <= 0)
    return fail(fmt::format("cannot listen on {}:{}", serverOptions.host, serverOptions.port));
  if (impl->socket >= 0) ::listen(impl->socket, SOMAXCONN);
  impl->thread = std::thread([self] { self->http->listen_after_bind(); });
  // A stop before the accept loop runs would be lost (and the join would wait for ever).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!http.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return std::unique_ptr<PlatformServer>(new PlatformServer(std::move(impl)));
}

PlatformServer::~PlatformServer() { Stop(); }

int PlatformServer::Port() const { return impl_->port; }

std::string PlatformServer::Origin() const { return "https://" + impl_->DefaultHost(); }

PlatformService& PlatformServer::Service() { return *impl_->service; }

void PlatformServer::Stop() {
  std::lock_guard lock(impl_->stopMutex);
  if (impl_->stopped) return;
  impl_->stopped = true;
  impl_->http->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace account
