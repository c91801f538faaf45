/*
 * Serves TLS connections with two sets of threads: I/O threads accept, shake hands and gather
 * bytes through epoll, and workers run the handler on whole requests. A connection stays with one
 * I/O thread for life. Frame unwatches it and Dispatch queues it; the worker answers, puts it on
 * that thread's returned list and writes its eventfd, and Resume reads on or closes. The Working
 * phase marks who may touch a connection, so its fields need no lock of their own. Stopping has an
 * order: I/O threads go quiet, workers finish and are joined, then the I/O threads end.
 */
#include "account/connection_gate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace account {

namespace {

using Clock = std::chrono::steady_clock;
// How often the threads look for connections past their time.
constexpr auto TICK = std::chrono::milliseconds(100);

// While Working, a worker holds the connection and its I/O thread must not read, expire or close
// it. The other two phases run under the deadline.
enum class Phase { Handshake, Reading, Working };

// Owned by the map of its I/O thread. The job queue and the returned list carry plain pointers to
// it, which hold because the map keeps a unique_ptr and the object does not move when the map
// grows.
struct Connection {
  int fd = -1;
  SSL* ssl = nullptr;
  std::string peer;
  int port = 0;
  Phase phase = Phase::Handshake;
  /// Interest in epoll: 0 while not registered.
  uint32_t events = 0;
  /// What has come of the next requests; the first `requestBytes` are the next request whole
  /// once it is framed.
  std::string in;
  // Back to 0 once the worker has cut the answered request off the front of `in`.
  size_t requestBytes = 0;
  // Set on accept, at the first byte of a request and when a worker gives the connection back; not
  // looked at while Working.
  Clock::time_point deadline;
  /// A byte of the next request has come.
  bool started = false;
  // Requests answered so far, counted by the workers against requestsPerConnection.
  int served = 0;
  /// Set by the worker that gives it back.
  bool close = false;
};

// Gives the numeric address as text, the key of the per-address count and what `unlimited` is
// compared with. A family other than IPv4 and IPv6 gives "local" and port 0, so such clients share
// one count.
std::string AddressOf(const sockaddr_storage& addr, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  port = 0;
  if (addr.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    port = ntohs(in.sin_port);
    return text;
  }
  if (addr.ss_family == AF_INET6) {
    const auto& in = reinterpret_cast<const sockaddr_in6&>(addr);
    inet_ntop(AF_INET6, &in.sin6_addr, text, sizeof text);
    port = ntohs(in.sin6_port);
    // An IPv4 client of a dual-stack socket counts as its IPv4 address.
    const std::string s = text;
    // The seven characters of the prefix go only when a dot shows that the rest is written in
    // dotted form; otherwise the text stays whole.
    return s.starts_with("::ffff:") && s.find('.') != std::string::npos ? s.substr(7) : s;
  }
  return "local";
}

// The method, the path (without the query) and whatever framing the gate needs of a head.
struct Head {
  std::string method;
  std::string path;
  // Stays 0 without a Content-Length, so such a request ends with its head.
  size_t bodyBytes = 0;
  int problem = 0;  ///< a status to refuse with, 0 when the head is fine
};

// Folds ASCII letters only, whatever the locale; other bytes pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `name` is folded, so `lower` must be given in lower case already.
bool NameIs(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (Lower(name[i]) != lower[i]) return false;
  return true;
}

// Needs a head that holds its closing blank line, as Frame cuts it; the line end is used without a
// check. Returns at the first malformed part, and a method and path read by then stay filled for
// the refusal.
Head ReadHead(std::string_view head) {
  Head h;
  const size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  const size_t a = line.find(' ');
  const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
  // The request line must have exactly two spaces and a method that is not empty. For "GET /a?x=1
  // HTTP/1.1", a is 3 and b is 10, so the target is the 6 characters "/a?x=1" and the path becomes
  // "/a".
  if (a == std::string_view::npos || b == std::string_view::npos || a == 0 ||
      line.find(' ', b + 1) != std::string_view::npos ||
      !line.substr(b + 1).starts_with("HTTP/1.")) {
    h.problem = 400;
    return h;
  }
  h.method = std::string(line.substr(0, a));
  const std::string_view target = line.substr(a + 1, b - a - 1);
  h.path = std::string(target.substr(0, target.find('?')));
  for (size_t at = lineEnd + 2; at < head.size();) {
    const size_t end = head.find("\r\n", at);
    // An empty line ends the headers.
    if (end == std::string_view::npos || end == at) break;
    const std::string_view field = head.substr(at, end - at);
    at = end + 2;
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos) {
      h.problem = 400;
      return h;
    }
    const std::string_view name = field.substr(0, colon);
    std::string_view value = field.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (NameIs(name, "content-length")) {
      // Digits alone, so no sign or inner space gets through, and at most twelve of them, so that
      // stoull cannot overflow and throw. Whether the size is allowed is for Frame to decide.
      if (value.empty() || value.size() > 12 ||
          value.find_first_not_of("0123456789") != std::string_view::npos) {
        h.problem = 400;
        return h;
      }
      h.bodyBytes = static_cast<size_t>(std::stoull(std::string(value)));
    } else if (NameIs(name, "transfer-encoding")) {
      // Our clients send no bodies; a chunked one has no length to bound it by.
      h.problem = 411;
      return h;
    }
  }
  // Tested last, so a malformed header or a chunked body is answered as 400 or 411 even when the
  // method is wrong too.
  if (h.method != "GET") h.problem = 405;
  return h;
}

}  // namespace

// What the threads share, in groups with a mutex each: the job queue, the count of quiet threads,
// and the connections per address.
struct ConnectionGate::Impl {
  // One event loop. Its epoll set and connection map are used by its own thread; `returned` is the
  // part that workers write, under returnedMutex.
  struct IoThread {
    Impl* gate = nullptr;
    size_t index = 0;
    int epoll = -1;
    // An eventfd in the epoll set: workers write it after giving a connection back, and Stop
    // writes it to be noticed at once.
    int wake = -1;
    std::thread thread;
    std::unordered_map<int, std::unique_ptr<Connection>> connections;
    std::mutex returnedMutex;
    std::vector<Connection*> returned;
    bool listening = false;
    // Set when accepting ran out of files or memory; Run does not listen again before it.
    Clock::time_point acceptPausedUntil{};

    void Run();
    void Accept();
    void Advance(Connection& c);
    void Frame(Connection& c);
    void Want(Connection& c, uint32_t events);
    void Unwatch(Connection& c);
    void Refuse(Connection& c, int status, const std::string& method, const std::string& path);
    void Close(Connection& c);
    void Resume(Connection& c);
    void Expire(Clock::time_point now);
    void Listen(bool on);
  };

  Options options;
  std::vector<std::unique_ptr<IoThread>> io;
  std::vector<std::thread> workers;
  std::mutex jobsMutex;
  std::condition_variable jobsReady;
  // Each job names the I/O thread the connection must go back to.
  std::deque<std::pair<IoThread*, Connection*>> jobs;
  // Guarded by jobsMutex, as the workers wait on it together with the queue.
  bool workersStop = false;

  std::atomic<bool> stopping{false};
  std::mutex quietMutex;
  std::condition_variable quiet;
  // I/O threads that have seen `stopping` and closed what waited; Stop waits until this equals the
  // number of threads.
  size_t quietThreads = 0;
  std::mutex stopMutex;
  bool stopped = false;

  std::mutex addressMutex;
  // Holds an entry only while a peer has connections open, so it does not grow with every address
  // ever seen.
  std::unordered_map<std::string, int> perAddress;
  std::atomic<int> open{0};

  bool Admit(const std::string& peer);
  void Release(const std::string& peer);
  void Work();
  void Dispatch(IoThread& thread, Connection& c);
};

// Counts the connection when it returns true, and each such success needs one Release. Unlimited
// peers are counted too and pass only the per-address limit; the total limit holds for them as
// well.
bool ConnectionGate::Impl::Admit(const std::string& peer) {
  const ConnectionLimits& limits = options.limits;
  if (open.load() >= limits.maxConnections) return false;
  bool unlimited = false;
  for (const std::string& u : options.unlimited) unlimited = unlimited || u == peer;
  std::lock_guard lock(addressMutex);
  int& count = perAddress[peer];
  if (!unlimited && count >= limits.perAddress) {
    // A count of 0 is refused only under a limit of 0 or less; the entry that the lookup just made
    // must not stay behind.
    if (count == 0) perAddress.erase(peer);
    return false;
  }
  ++count;
  ++open;
  return true;
}

// Takes back one Admit. The peer's last connection removes its entry.
void ConnectionGate::Impl::Release(const std::string& peer) {
  std::lock_guard lock(addressMutex);
  auto it = perAddress.find(peer);
  if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
  --open;
}

// The phase is set before the connection is queued. Once the lock is released a worker may already
// be using it, so the caller must not touch `c` after this.
void ConnectionGate::Impl::Dispatch(IoThread& thread, Connection& c) {
  c.phase = Phase::Working;
  {
    std::lock_guard lock(jobsMutex);
    jobs.emplace_back(&thread, &c);
  }
  jobsReady.notify_one();
}

namespace {

// One request of a connection, as a worker answers it. The connection is the worker's alone
// until it gives it back: its thread has stopped watching it.
class ConnectionExchange final : public Exchange {
 public:
  ConnectionExchange(Connection& c, const ConnectionLimits& limits, bool last)
      : c_(c), limits_(limits), last_(last) {}

  // Copies from the buffered request and stops at its end, so pipelined bytes behind it stay
  // unseen. With a request of 300 bytes and a `size` of 200, the calls return 200, 100 and then 0.
  ssize_t Read(char* into, size_t size) override {
    const size_t left = c_.requestBytes - read_;
    const size_t n = std::min(size, left);
    std::copy_n(c_.in.data() + read_, n, into);
    read_ += n;
    return static_cast<ssize_t>(n);
  }

  // One deadline covers the whole call, so a client that takes a few bytes at a time does not gain
  // more time with each of them.
  ssize_t Write(const char* data, size_t size) override {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limits_.writeMs);
    size_t written = 0;
    while (written < size) {
      ERR_clear_error();
      // Each try offers at most 1 MiB (1 << 20), which fits SSL_write's int. With partial writes
      // enabled it may take less, and the loop goes on from `written`.
      const int n = SSL_write(c_.ssl, data + written,
                              static_cast<int>(std::min<size_t>(size - written, 1 << 20)));
      if (n > 0) {
        written += static_cast<size_t>(n);
        continue;
      }
      const int e = SSL_get_error(c_.ssl, n);
      // TLS may have to read before it can write on, so either direction can be waited for. Any
      // other error leaves this 0 and ends the write with -1.
      short wanted = 0;
      if (e == SSL_ERROR_WANT_WRITE) wanted = POLLOUT;
      if (e == SSL_ERROR_WANT_READ) wanted = POLLIN;
      if (wanted == 0 || !Wait(wanted, deadline)) return -1;
    }
    return static_cast<ssize_t>(written);
  }

  bool Writable() override {
    return Wait(POLLOUT, Clock::now() + std::chrono::milliseconds(limits_.writeMs));
  }
  const std::string& PeerAddress() const override { return c_.peer; }
  int PeerPort() const override { return c_.port; }
  int Fd() const override { return c_.fd; }
  bool Last() const override { return last_; }

 private:
  // Polls until the deadline. The time left is worked out anew on each round, so an interrupting
  // signal does not lengthen the wait; less than a whole millisecond left counts as none.
  bool Wait(short events, Clock::time_point deadline) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{c_.fd, events, 0};
      const int r = ::poll(&p, 1, static_cast<int>(left));
      // An error flag fails the wait only when the event asked for is not reported with it.
      if (r > 0) return (p.revents & (POLLERR | POLLNVAL)) == 0 || (p.revents & events) != 0;
      if (r < 0 && errno != EINTR) return false;
    }
  }

  Connection& c_;
  const ConnectionLimits& limits_;
  bool last_;
  size_t read_ = 0;
};

}  // namespace

// The life of one worker: take a job, answer it, give the connection back.
void ConnectionGate::Impl::Work() {
  for (;;) {
    std::pair<IoThread*, Connection*> job;
    {
      std::unique_lock lock(jobsMutex);
      jobsReady.wait(lock, [&] { return workersStop || !jobs.empty(); });
      // Tests the queue and not workersStop, so jobs still queued when the stop comes are answered
      // before the worker leaves.
      if (jobs.empty()) return;
      job = jobs.front();
      jobs.pop_front();
    }
    auto& [thread, c] = job;
    // Settled before the handler runs, so that the handler can learn it through Last(). With a
    // limit of 100, the request that finds `served` at 99 is the last.
    const bool last = stopping.load() || c->served + 1 >= options.limits.requestsPerConnection;
    ConnectionExchange exchange(*c, options.limits, last);
    bool keep = false;
    try {
      keep = options.handler(exchange);
    } catch (...) {
      keep = false;  // the handler reports its own failures; the connection goes
    }
    // Removes just the answered request; pipelined bytes move to the front for the next one. These
    // fields must be final before the connection goes on the returned list, where its I/O thread
    // may close and free it at once.
    c->in.erase(0, c->requestBytes);
    c->requestBytes = 0;
    ++c->served;
    c->close = !keep || last;
    {
      std::lock_guard lock(thread->returnedMutex);
      thread->returned.push_back(c);
    }
    // Written after the connection is on the list, so the woken thread finds it there.
    const uint64_t one = 1;
    (void)!::write(thread->wake, &one, sizeof one);
  }
}

// Does nothing when the state is already as asked, so the epoll set and `listening` stay in step.
void ConnectionGate::Impl::IoThread::Listen(bool on) {
  if (on == listening) return;
  epoll_event ev{};
  // Every I/O thread watches the same listening socket; EPOLLEXCLUSIVE keeps a new connection from
  // waking all of them. Linux accepts the flag when adding but not when modifying, hence the add
  // and delete.
  ev.events = EPOLLIN | EPOLLEXCLUSIVE;
  ev.data.fd = gate->options.listenFd;
  if (on)
    epoll_ctl(epoll, EPOLL_CTL_ADD, gate->options.listenFd, &ev);
  else
    epoll_ctl(epoll, EPOLL_CTL_DEL, gate->options.listenFd, nullptr);
  listening = on;
}

void ConnectionGate::Impl::IoThread::Run() {
  Listen(true);
  epoll_event events[256];
  bool quiesced = false;
  auto nextTick = Clock::now() + TICK;
  for (;;) {
    if (gate->stopping.load() && !quiesced) {
      // From here on this thread hands no request to the workers: what waits is closed.
      quiesced = true;
      Listen(false);
      // Collected first, because Close erases from the map being walked.
      std::vector<Connection*> idle;
      for (auto& [fd, c] : connections)
        if (c->phase != Phase::Working) idle.push_back(c.get());
      for (Connection* c : idle) Close(*c);
      {
        std::lock_guard lock(gate->quietMutex);
        ++gate->quietThreads;
      }
      gate->quiet.notify_all();
    }
    // Connections still with workers keep the thread going until they have come back and been
    // closed.
    if (quiesced && connections.empty()) return;
    const auto now = Clock::now();
    if (!listening && !quiesced && now >= acceptPausedUntil) Listen(true);
    // Sleeps no longer than to the next tick. The floor of 0 matters, as a negative timeout would
    // make epoll_wait block without limit.
    const int timeout = static_cast<int>(std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - now).count()));
    const int n = epoll_wait(epoll, events, 256, timeout);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == gate->options.listenFd) {
        if (!quiesced) Accept();
        continue;
      }
      if (fd == wake) {
        // Reading resets the eventfd's count, so several writes cost one wake. It comes before the
        // swap: a connection returned after the swap brings a write of its own and wakes the loop
        // again.
        uint64_t count = 0;
        (void)!::read(wake, &count, sizeof count);
        std::vector<Connection*> back;
        {
          // The list is swapped out under the lock, so workers are not held up while the
          // connections are resumed.
          std::lock_guard lock(returnedMutex);
          back.swap(returned);
        }
        for (Connection* c : back) Resume(*c);
        continue;
      }
      auto it = connections.find(fd);
      if (it != connections.end() && it->second->phase != Phase::Working) Advance(*it->second);
    }
    // Deadlines are looked at once a tick, so a connection may outlive its own by about 100 ms.
    if (Clock::now() >= nextTick) {
      Expire(Clock::now());
      nextTick = Clock::now() + TICK;
    }
  }
}

// Takes connections until accept4 has no more to give or fails. From a successful Admit on, each
// path must end in a Release: here when SSL_new fails, otherwise in Close.
void ConnectionGate::Impl::IoThread::Accept() {
  const ConnectionLimits& limits = gate->options.limits;
  for (;;) {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    const int fd = ::accept4(gate->options.listenFd, reinterpret_cast<sockaddr*>(&addr), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of files: the waiting connection would wake us again at once.
        Listen(false);
        // Run listens again once this has passed; until then clients wait in the socket's backlog.
        acceptPausedUntil = Clock::now() + TICK;
      }
      return;
    }
    int port = 0;
    std::string peer = AddressOf(addr, port);
    if (!gate->Admit(peer)) {
      ::close(fd);
      continue;
    }
    if (addr.ss_family == AF_INET || addr.ss_family == AF_INET6) {
      const int yes = 1;
      // Sends small answers at once instead of holding them for earlier data to be acknowledged; a
      // Unix socket has no such option.
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    }
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->peer = std::move(peer);
    c->port = port;
    c->ssl = SSL_new(gate->options.tls);
    if (!c->ssl) {
      gate->Release(c->peer);
      ::close(fd);
      continue;
    }
    SSL_set_fd(c->ssl, fd);
    SSL_set_accept_state(c->ssl);
    // Partial writes for the workers' waits; idle connections give their buffers back.
    SSL_set_mode(c->ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER |
                             SSL_MODE_RELEASE_BUFFERS);
    // Covers the handshake and the wait for the first byte of a request; Advance sets a new
    // deadline at that byte.
    c->deadline = Clock::now() + std::chrono::milliseconds(limits.requestMs);
    // Taken before the pointer moves into the map; the object itself stays where it is.
    Connection& ref = *c;
    connections.emplace(fd, std::move(c));
    Want(ref, EPOLLIN);
  }
}

// `events` of 0 doubles as the mark for not registered and chooses between adding and modifying,
// so `wanted` must not be 0; Unwatch is the way to stop.
void ConnectionGate::Impl::IoThread::Want(Connection& c, uint32_t wanted) {
  if (c.events == wanted) return;
  epoll_event ev{};
  ev.events = wanted;
  ev.data.fd = c.fd;
  epoll_ctl(epoll, c.events == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, c.fd, &ev);
  c.events = wanted;
}

// Epoll reports waiting bytes again and again, so a connection left registered while a worker has
// it would keep waking this thread.
void ConnectionGate::Impl::IoThread::Unwatch(Connection& c) {
  if (c.events == 0) return;
  epoll_ctl(epoll, EPOLL_CTL_DEL, c.fd, nullptr);
  c.events = 0;
}

// Carries a connection as far as its bytes allow: through the handshake, then reading, then
// framing. It may end in Close, which destroys `c`, or hand it to a worker, so callers must not
// use `c` afterwards.
void ConnectionGate::Impl::IoThread::Advance(Connection& c) {
  const ConnectionLimits& limits = gate->options.limits;
  if (c.phase == Phase::Handshake) {
    // SSL_get_error also looks at the thread's error queue, and a leftover from another connection
    // would turn a plain wait into a failure.
    ERR_clear_error();
    const int r = SSL_accept(c.ssl);
    if (r != 1) {
      const int e = SSL_get_error(c.ssl, r);
      if (e == SSL_ERROR_WANT_READ) return Want(c, EPOLLIN);
      if (e == SSL_ERROR_WANT_WRITE) return Want(c, EPOLLOUT);
      return Close(c);
    }
    // Goes straight on to reading, as the request may have arrived together with the end of the
    // handshake.
    c.phase = Phase::Reading;
  }
  char buffer[16 * 1024];
  // By default 8192 + 4096 = 12288 bytes, the largest request Frame lets through. With more than
  // that buffered, Frame can either hand on a whole request or refuse it, so reading stops.
  const size_t most = limits.maxHeadBytes + limits.maxBodyBytes;
  // Reads until TLS wants more from the socket: bytes it has already taken in and buffered would
  // not show up in epoll.
  for (;;) {
    ERR_clear_error();
    const int n = SSL_read(c.ssl, buffer, sizeof buffer);
    if (n > 0) {
      // Only the first byte of a request sets the deadline; later ones do not push it back.
      if (!c.started) {
        c.started = true;
        c.deadline = Clock::now() + std::chrono::milliseconds(limits.requestMs);
      }
      c.in.append(buffer, static_cast<size_t>(n));
      if (c.in.size() > most) break;  // Frame refuses it
      continue;
    }
    const int e = SSL_get_error(c.ssl, n);
    if (e == SSL_ERROR_WANT_READ) {
      Want(c, EPOLLIN);
      break;
    }
    if (e == SSL_ERROR_WANT_WRITE) {
      Want(c, EPOLLOUT);
      break;
    }
    return Close(c);  // the client closed, or the connection broke
  }
  Frame(c);
}

// Looks for one whole request at the front of `in`. An incomplete one returns with nothing
// changed, to be tried again when more bytes come.
void ConnectionGate::Impl::IoThread::Frame(Connection& c) {
  const ConnectionLimits& limits = gate->options.limits;
  const size_t end = c.in.find("\r\n\r\n");
  if (end == std::string::npos) {
    // Without a single line end the request line itself is too long, which is 414; otherwise the
    // headers are, which is 431.
    if (c.in.size() > limits.maxHeadBytes)
      Refuse(c, c.in.find("\r\n") == std::string::npos ? 414 : 431, "", "");
    return;
  }
  const size_t headBytes = end + 4;
  const Head head = ReadHead(std::string_view(c.in).substr(0, headBytes));
  if (headBytes > limits.maxHeadBytes) return Refuse(c, 431, head.method, head.path);
  if (head.problem) return Refuse(c, head.problem, head.method, head.path);
  if (head.bodyBytes > limits.maxBodyBytes) return Refuse(c, 413, head.method, head.path);
  // With a head of 200 bytes and a Content-Length of 50 this waits for 250 bytes; whatever follows
  // them belongs to the next request.
  if (c.in.size() < headBytes + head.bodyBytes) return;
  if (gate->stopping.load()) return Close(c);
  c.requestBytes = headBytes + head.bodyBytes;
  // Must come before Dispatch, after which the connection is the worker's.
  Unwatch(c);
  gate->Dispatch(*this, c);
}

// Ends in Close, so `c` is gone on return. The method and path are Head's own copies and do not
// point into the connection's buffer.
void ConnectionGate::Impl::IoThread::Refuse(Connection& c, int status, const std::string& method,
                                            const std::string& path) {
  const std::string answer = gate->options.refusal(status, method, path);
  // One try: a client that cannot take a short answer at once gets none.
  ERR_clear_error();
  SSL_write(c.ssl, answer.data(), static_cast<int>(answer.size()));
  Close(c);
}

// Runs on the connection's own thread after a worker gave it back. Bytes left in the buffer count
// as a request already begun, so requestMs applies to them and not keepAliveMs.
void ConnectionGate::Impl::IoThread::Resume(Connection& c) {
  if (c.close || gate->stopping.load()) return Close(c);
  const ConnectionLimits& limits = gate->options.limits;
  c.phase = Phase::Reading;
  c.started = !c.in.empty();
  c.deadline =
      Clock::now() + std::chrono::milliseconds(c.started ? limits.requestMs : limits.keepAliveMs);
  // What the client sent behind the request (pipelined) may hold the next one whole already.
  Advance(c);
}

// Passes over connections that workers hold. The late ones are gathered first, since Close erases
// from the map.
void ConnectionGate::Impl::IoThread::Expire(Clock::time_point now) {
  std::vector<Connection*> late;
  for (auto& [fd, c] : connections)
    if (c->phase != Phase::Working && now >= c->deadline) late.push_back(c.get());
  for (Connection* c : late) Close(*c);
}

// To be called on the connection's own thread. The order counts: out of epoll before the
// descriptor is closed, the close alert before the TLS state is freed, and Release before the
// erase that destroys `peer`.
void ConnectionGate::Impl::IoThread::Close(Connection& c) {
  Unwatch(c);
  if (c.ssl) {
    ERR_clear_error();
    // Only when the handshake is done: a close alert before it upsets some clients.
    if (SSL_is_init_finished(c.ssl)) SSL_shutdown(c.ssl);
    // SSL_set_fd leaves the descriptor with the caller, so it is closed separately.
    SSL_free(c.ssl);
  }
  ::close(c.fd);
  gate->Release(c.peer);
  connections.erase(c.fd);  // the last use of `c`
}

ConnectionGate::ConnectionGate(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Owns the listening socket from the call on, also when it fails. Every event loop is made before
// a thread starts, so a failure has no thread to join and `io` no longer changes once threads use
// it.
std::unique_ptr<ConnectionGate> ConnectionGate::Start(Options options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<ConnectionGate> {
    if (error) *error = why;
    // Also works after `options` has been moved from, since moving an int leaves its value in
    // place.
    if (options.listenFd >= 0) ::close(options.listenFd);
    return nullptr;
  };
  if (options.listenFd < 0 || !options.tls || !options.handler || !options.refusal)
    return fail("the connection gate needs a listening socket, TLS and handlers");
  // A client that goes while it is answered must not end the process.
  struct sigaction old {};
  // Ignored only where the default action is in force; a handler the process has installed stays.
  if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
    std::signal(SIGPIPE, SIG_IGN);
  auto impl = std::make_unique<Impl>();
  impl->options = std::move(options);
  Impl& gate = *impl;
  for (int i = 0; i < std::max(1, gate.options.ioThreads); ++i) {
    auto t = std::make_unique<Impl::IoThread>();
    t->gate = &gate;
    t->index = static_cast<size_t>(i);
    t->epoll = epoll_create1(EPOLL_CLOEXEC);
    t->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (t->epoll < 0 || t->wake < 0) {
      // Impl does not close descriptors when destroyed, so this half-made loop and the earlier
      // ones are closed by hand.
      if (t->epoll >= 0) ::close(t->epoll);
      if (t->wake >= 0) ::close(t->wake);
      for (auto& made : gate.io) {
        ::close(made->epoll);
        ::close(made->wake);
      }
      return fail("cannot make the server's event loop");
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = t->wake;
    epoll_ctl(t->epoll, EPOLL_CTL_ADD, t->wake, &ev);
    gate.io.push_back(std::move(t));
  }
  // At least one worker and one I/O thread run, even when the options ask for 0 or less.
  for (int i = 0; i < std::max(1, gate.options.workers); ++i)
    gate.workers.emplace_back([&gate] { gate.Work(); });
  for (auto& t : gate.io) t->thread = std::thread([raw = t.get()] { raw->Run(); });
  return std::unique_ptr<ConnectionGate>(new ConnectionGate(std::move(impl)));
}

// A second call does nothing, and one made meanwhile waits on stopMutex until the first is done.
void ConnectionGate::Stop() {
  Impl& gate = *impl_;
  std::lock_guard stopLock(gate.stopMutex);
  if (gate.stopped) return;
  gate.stopped = true;
  gate.stopping = true;
  const uint64_t one = 1;
  for (auto& t : gate.io) (void)!::write(t->wake, &one, sizeof one);
  {
    // Once every thread hands no more requests on, the workers finish those they have.
    std::unique_lock lock(gate.quietMutex);
    // Without this wait a thread could still queue a request after the workers had left, and its
    // connection would not come back.
    gate.quiet.wait(lock, [&] { return gate.quietThreads == gate.io.size(); });
  }
  {
    std::lock_guard lock(gate.jobsMutex);
    // Set under the mutex, so a worker about to sleep cannot miss it.
    gate.workersStop = true;
  }
  gate.jobsReady.notify_all();
  for (auto& w : gate.workers) w.join();
  // With the workers joined, the returned lists are complete. Each thread is woken to close what
  // is on its list, and its descriptors go only after it has ended.
  for (auto& t : gate.io) {
    (void)!::write(t->wake, &one, sizeof one);
    t->thread.join();
    ::close(t->epoll);
    ::close(t->wake);
  }
  ::close(gate.options.listenFd);
}

// The threads must be joined before Impl goes, as destroying a joinable std::thread ends the
// process.
ConnectionGate::~ConnectionGate() { Stop(); }

int ConnectionGate::OpenConnections() const { return impl_->open.load(); }

}  // namespace account
