// The account platform beyond one machine, measured on this one:
//   - logins per second and their percentiles with 64 games at once, each login over a new
//     TLS connection: against one floorbound-platform on SQLite, and against nginx in front of
//     1, 2 and 4 floorbound-platform instances sharing PostgreSQL (scripts/deployment starts
//     both servers; the instances are processes of their own);
//   - with 1,000,000 ranked players, on each engine: a player's rank, and a ranking page as
//     the leaderboard asks for it (the rank, the page and the total), at random players and
//     pages.
// Every part runs once (Iterations(1)): the figures are those of one run.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "account/game_content.h"
#include "account/platform_service.h"
#include "account/player_db.h"
#include "account/self_signed_cert.h"
#include "account/sql_database.h"
#include "platform_clients.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int CLIENTS = 64;
constexpr int LOGINS_PER_CLIENT = 25;

fs::path Scratch(const std::string& what) {
  fs::path dir = fs::temp_directory_path() /
                 ("floorbound-scale-bench-" + what + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A process of floorbound-platform, stopped (SIGTERM) when it goes.
class Instance {
 public:
  explicit Instance(std::vector<std::string> args) {
    args.insert(args.begin(), FLOORBOUND_PLATFORM_BINARY);
    // The clients all come from 127.0.0.1.
    for (const char* quiet : {"--logins-per-minute", "0", "--accounts-per-hour", "0",
                              "--connections-per-address", "100000"})
      args.emplace_back(quiet);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {std::string("FLOORBOUND_APP_SECRET=") + bench::SECRET};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Instance() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool Running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// Waits until `target` answers, or gives up after a generous while.
bool Answers(const bench::Target& target) {
  const auto deadline = bench::Clock::now() + 60s;
  while (bench::Clock::now() < deadline) {
    httplib::SSLClient client(target.host, target.port);
    client.set_ca_cert_path(target.ca.c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(2);
    if (auto r = client.Get("/privacy"); r && r->status == 200) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t length = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  ::close(fd);
  return ntohs(addr.sin_port);
}

void Report(benchmark::State& state, const bench::Round& r) {
  state.counters["logins_per_s"] = r.perSecond;
  state.counters["p50_ms"] = r.p50;
  state.counters["p99_ms"] = r.p99;
  state.counters["max_ms"] = r.max;
  state.counters["failures"] = r.failures;
  if (r.failures > 0) state.SkipWithError("some logins failed");
}

void BM_LoginsOneServerOnSqlite(benchmark::State& state) {
  const fs::path dir = Scratch("sqlite");
  const int port = FreePort();
  for (auto _ : state) {
    Instance server({"--listen", "127.0.0.1:" + std::to_string(port), "--db",
                     (dir / "players.sqlite3").string(), "--io-threads", "2"});
    const bench::Target target{"127.0.0.1", port, (dir / "platform-cert.pem").string()};
    if (!Answers(target)) {
      state.SkipWithError("the server did not start");
      break;
    }
    Report(state, bench::LogInAtOnce(target, CLIENTS, LOGINS_PER_CLIENT));
  }
  fs::remove_all(dir);
}

// The deployment's env file, read.
std::map<std::string, std::string> ReadEnv(const fs::path& file) {
  std::map<std::string, std::string> env;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) env[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return env;
}

void BM_LoginsBehindNginxOnPostgres(benchmark::State& state) {
  const int instances = static_cast<int>(state.range(0));
  const fs::path dir = Scratch("nginx" + std::to_string(instances));
  const std::string script = FLOORBOUND_DEPLOYMENT_SCRIPT;
  // One front, `instances` behind it, nginx's limits out of the benchmark's way.
  const std::string start =
      script + " start " + dir.string() + " 1 " + std::to_string(instances) + " 1000000r/s 4 60000";
  if (std::system(start.c_str()) != 0) {
    state.SkipWithError("scripts/deployment did not start");
    fs::remove_all(dir);
    return;
  }
  auto env = ReadEnv(dir / "env");
  std::istringstream slot(env["SLOT_1"]);
  std::string origin;
  slot >> origin;
  for (auto _ : state) {
    std::vector<std::unique_ptr<Instance>> running;
    for (std::string socket; slot >> socket;)
      running.push_back(std::make_unique<Instance>(std::vector<std::string>{
          "--listen", "unix:" + socket, "--db", env["POSTGRES"], "--id-key",
          (dir / "platform-id.key").string(), "--cert", env["INSTANCE_CERT"], "--key",
          env["INSTANCE_KEY"], "--trust-proxy", "local", "--public-origin", origin, "--io-threads",
          "2"}));
    const bench::Target target{"127.0.0.1", std::stoi(origin.substr(origin.rfind(':') + 1)),
                               env["NGINX_CA"]};
    // Every instance up: each answers through nginx in turn.
    bool up = true;
    for (int i = 0; i < 4 * instances; ++i) up = up && Answers(target);
    if (!up) {
      state.SkipWithError("the instances did not start");
      break;
    }
    Report(state, bench::LogInAtOnce(target, CLIENTS, LOGINS_PER_CLIENT));
    state.counters["instances"] = instances;
  }
  std::system((script + " stop " + dir.string()).c_str());
  fs::remove_all(dir);
}

// 1,000,000 ranked players, made in the database itself: levels skewed low (most players are
// early in the game, thousands at each level), each reached on one of 365 days (so ties are
// many), 60 in 100 players in one country and the rest in 229 others.
constexpr int64_t PLAYERS = 1'000'000;
constexpr int64_t FIRST_ID = 1'000'000'000'000'000;

bool Fill(account::SqlDatabase& sql, bool postgres) {
  const std::string rows =
      postgres ? "SELECT n FROM generate_series(1::bigint, 1000000) AS n"
               : "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < "
                 "1000000) SELECT n FROM seq";
  const std::string insert =
      "INSERT INTO players (id, created_at, display_name, country, level, level_at) SELECT " +
      std::to_string(FIRST_ID) +
      " + n, 0, 'p' || n, CASE WHEN n % 10 < 6 THEN 'China' ELSE 'C' || (n % 229) END, "
      "1 + ((n * 7919) % 101) * ((n * 104729) % 97) / 100, "
      "(n * 2654435761) % 31536000 / 86400 * 86400 "
      "FROM (" +
      rows + ") AS s";
  return sql.Transaction([&](account::SqlSession& s) {
    return s.Run(insert) && s.Run("DELETE FROM rank_counts") &&
           s.Run(
               "INSERT INTO rank_counts (country, level, shard, players) SELECT '', level, 0, "
               "COUNT(*) FROM players WHERE display_name <> '' GROUP BY level") &&
           s.Run(
               "INSERT INTO rank_counts (country, level, shard, players) SELECT country, "
               "level, 0, COUNT(*) FROM players WHERE display_name <> '' AND country <> '' "
               "GROUP BY country, level");
  }) && sql.Session([&](account::SqlSession& s) {
    // As autovacuum leaves a table that has settled: its statistics, and its pages marked
    // all-visible (a VACUUM just after the load may not mark them yet), so that counting
    // along an index need not visit the table.
    return postgres
               ? s.Run("VACUUM ANALYZE players") && s.Run("VACUUM players") &&
                     s.Run("VACUUM ANALYZE rank_counts") && s.Run("VACUUM ANALYZE rank_week_counts")
               : s.Run("ANALYZE");
  });
}

struct Percentiles {
  std::vector<double> ms;
  void Add(bench::Clock::time_point since) {
    ms.push_back(std::chrono::duration<double, std::milli>(bench::Clock::now() - since).count());
  }
  double At(double p) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[static_cast<size_t>(p * (ms.size() - 1))];
  }
};

void BM_RankingsOfAMillionPlayers(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  const fs::path dir = Scratch(postgres ? "rank-postgres" : "rank-sqlite");
  const std::string script = FLOORBOUND_DEPLOYMENT_SCRIPT;
  std::string where = (dir / "players.sqlite3").string();
  if (postgres) {
    if (std::system((script + " start " + (dir / "deployment").string() + " 1 1").c_str()) != 0) {
      state.SkipWithError("scripts/deployment did not start");
      return;
    }
    where = ReadEnv(dir / "deployment" / "env")["POSTGRES"];
  }
  std::string error;
  auto db = account::PlayerDb::Open(where, &error);
  auto sql =
      postgres ? account::OpenPostgres(where, 1, &error) : account::OpenSqlite(where, &error);
  const auto filling = bench::Clock::now();
  if (!db || !sql || !Fill(*sql, postgres)) {
    state.SkipWithError(("cannot fill the database: " + error).c_str());
    return;
  }
  state.counters["fill_s"] = std::chrono::duration<double>(bench::Clock::now() - filling).count();
  sql.reset();
  account::ServiceOptions options;
  options.secret = bench::SECRET;
  account::PlatformService service(options, *db);
  std::mt19937_64 random(42);
  auto somebody = [&] { return FIRST_ID + 1 + static_cast<int64_t>(random() % PLAYERS); };
  for (auto _ : state) {
    Percentiles rank, local, page, list;
    for (int i = 0; i < 1000; ++i) {
      const int64_t id = somebody();
      auto at = bench::Clock::now();
      benchmark::DoNotOptimize(db->RankOf(id, ""));
      rank.Add(at);
      const std::string country = db->Find(id)->country;
      at = bench::Clock::now();
      benchmark::DoNotOptimize(db->RankOf(id, country));
      local.Add(at);
      // A page anywhere in the world's ranking, six rows as the leaderboard shows them.
      const auto offset = static_cast<int64_t>(random() % PLAYERS / 6 * 6);
      at = bench::Clock::now();
      benchmark::DoNotOptimize(db->Ranking("", offset, 6));
      page.Add(at);

      // The whole answer the leaderboard asks for: the page the player is on, the player's
      // rank and the total.
      const std::string time =
          std::to_string(account::LocalTimeStamp(std::chrono::system_clock::now()));
      const int64_t own = db->RankOf(id, "");
      account::Params params = {{"package_id", "20"},
                                {"time", time},
                                {"sign", account::Sign("20", time, bench::SECRET)},
                                {"user_id", std::to_string(id)},
                                {"scope", i % 2 ? "local" : "world"},
                                {"page", std::to_string(i % 2 ? 0 : (own - 1) / 6)},
                                {"size", "6"}};
      at = bench::Clock::now();
      const account::Reply reply = service.RankList(params);
      list.Add(at);
      if (reply.body.find("\"errno\":1") == std::string::npos) {
        state.SkipWithError("a ranking was refused");
        break;
      }
    }
    state.counters["rank_p50_ms"] = rank.At(0.5);
    state.counters["rank_p99_ms"] = rank.At(0.99);
    state.counters["local_rank_p99_ms"] = local.At(0.99);
    state.counters["page_p50_ms"] = page.At(0.5);
    state.counters["page_p99_ms"] = page.At(0.99);

    state.counters["rank_list_p50_ms"] = list.At(0.5);
    state.counters["rank_list_p99_ms"] = list.At(0.99);
  }
  db.reset();
  if (postgres) std::system((script + " stop " + (dir / "deployment").string()).c_str());
  fs::remove_all(dir);
}

BENCHMARK(BM_LoginsOneServerOnSqlite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoginsBehindNginxOnPostgres)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RankingsOfAMillionPlayers)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
