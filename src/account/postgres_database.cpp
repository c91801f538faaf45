// The account service's PostgreSQL database: a pool of connections, each statement prepared
// once per connection; several servers share the database, so transactions that lose a
// conflict with another are run again.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "account/sql_database.h"
#include "platform/log/log.h"

namespace account {

namespace {

constexpr int ATTEMPTS = 5;

// Texts in UTF-8, and the server's notices ("relation already exists, skipping") kept off the
// standard error, where libpq prints them.
void Quiet(PGconn* conn) {
  PQsetClientEncoding(conn, "UTF8");
  PQsetNoticeProcessor(
      conn, [](void*, const char*) {}, nullptr);
}

class PostgresSession final : public SqlSession {
 public:
  explicit PostgresSession(PGconn* conn) : conn_(conn) {}
  ~PostgresSession() override { PQfinish(conn_); }

  bool Run(std::string_view sql, std::initializer_list<SqlValue> params, SqlRows* rows) override {
    changes_ = 0;
    sqlState_.clear();
    const std::string* name = Prepare(sql);
    if (!name) return false;
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const SqlValue& value : params) {
      if (const auto* i = std::get_if<int64_t>(&value)) {
        texts.push_back(std::to_string(*i));
      } else if (const auto* s = std::get_if<std::string>(&value)) {
        texts.push_back(*s);
      } else {
        texts.emplace_back();
      }
    }
    size_t at = 0;
    for (const SqlValue& value : params) {
      values.push_back(std::holds_alternative<std::nullptr_t>(value) ? nullptr : texts[at].c_str());
      ++at;
    }
    PGresult* result = PQexecPrepared(conn_, name->c_str(), static_cast<int>(values.size()),
                                      values.data(), nullptr, nullptr, 0);
    const bool ok = Check(result);
    if (ok) {
      const char* changed = PQcmdTuples(result);
      changes_ = changed && *changed ? std::atoll(changed) : 0;
      if (rows) {
        const int count = PQntuples(result);
        const int columns = PQnfields(result);
        for (int r = 0; r < count; ++r) {
          SqlRow& row = rows->emplace_back();
          for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c)) {
              row.columns.emplace_back(std::nullopt);
            } else {
              row.columns.emplace_back(std::string(PQgetvalue(result, r, c),
                                                   static_cast<size_t>(PQgetlength(result, r, c))));
            }
          }
        }
      }
    }
    PQclear(result);
    return ok;
  }
  int64_t Changes() const override { return changes_; }
  bool Duplicate() const override { return sqlState_ == "23505"; }
  std::string_view LockRows() const override { return " FOR UPDATE"; }
  bool LockSchema() override {
    // Any number will do, as long as every server takes the same.
    SqlSession& self = *this;
    return self.Run("SELECT pg_advisory_xact_lock(7306102415)");
  }

  /// Statements without parameters that are not worth preparing (BEGIN, COMMIT).
  bool Plain(const char* sql) {
    sqlState_.clear();
    PGresult* result = PQexec(conn_, sql);
    const bool ok = Check(result);
    PQclear(result);
    return ok;
  }
  /// The last failure was a deadlock or a serialisation failure: worth another attempt.
  bool Conflicted() const { return sqlState_ == "40001" || sqlState_ == "40P01"; }
  bool Broken() const { return PQstatus(conn_) != CONNECTION_OK; }
  /// Connects again; the prepared statements went with the old connection.
  bool Reconnect() {
    prepared_.clear();
    PQreset(conn_);
    if (Broken()) return false;
    Quiet(conn_);
    return true;
  }

 private:
  const std::string* Prepare(std::string_view sql) {
    auto it = prepared_.find(std::string(sql));
    if (it != prepared_.end()) return &it->second;
    std::string name = std::to_string(prepared_.size());
    name.insert(name.begin(), 's');
    PGresult* result = PQprepare(conn_, name.c_str(), std::string(sql).c_str(), 0, nullptr);
    const bool ok = Check(result);
    PQclear(result);
    if (!ok) return nullptr;
    return &prepared_.emplace(std::string(sql), name).first->second;
  }

  bool Check(PGresult* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    sqlState_ = state ? state : "";
    // Only the primary message: the detail may repeat the values of the row.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (sqlState_ != "23505" && !Conflicted())
      platform::log::Error(std::string("platform database: ") +
                           (primary ? primary : PQerrorMessage(conn_)));
    return false;
  }

  PGconn* conn_;
  std::unordered_map<std::string, std::string> prepared_;
  int64_t changes_ = 0;
  std::string sqlState_;
};

class PostgresDatabase final : public SqlDatabase {
 public:
  PostgresDatabase(std::string address, int connections)
      : address_(std::move(address)), capacity_(std::max(1, connections)) {}

  /// The first connection, made at once so that a wrong address is told at start.
  bool Connect(std::string* error) {
    auto session = NewSession(error);
    if (!session) return false;
    idle_.push_back(std::move(session));
    made_ = 1;
    return true;
  }

  Engine Kind() const override { return Engine::Postgres; }

  bool Transaction(const std::function<bool(SqlSession&)>& work) override {
    Lease lease(*this);
    if (!lease) return false;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
      PostgresSession& s = *lease.session;
      bool committing = false;
      if (s.Plain("BEGIN")) {
        if (work(s)) {
          committing = true;
          if (s.Plain("COMMIT")) return true;
        }
        if (!s.Broken()) s.Plain("ROLLBACK");
      }
      // Lost to another transaction: try again. A lost connection before COMMIT was sent
      // changed nothing: connect again and try again. After it, whether it counted is unknown:
      // give up rather than do it twice.
      if (s.Broken()) {
        if (committing || !s.Reconnect()) return false;
        continue;
      }
      if (!s.Conflicted()) return false;
    }
    return false;
  }

  bool Session(const std::function<bool(SqlSession&)>& work) override {
    Lease lease(*this);
    if (!lease) return false;
    if (work(*lease.session)) return true;
    if (!lease.session->Broken() || !lease.session->Reconnect()) return false;
    return work(*lease.session);
  }

 private:
  std::unique_ptr<PostgresSession> NewSession(std::string* error) {
    PGconn* conn = PQconnectdb(address_.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
      std::string message = PQerrorMessage(conn);
      while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
      if (error) *error = "cannot connect to PostgreSQL: " + message;
      PQfinish(conn);
      return nullptr;
    }
    Quiet(conn);
    return std::make_unique<PostgresSession>(conn);
  }

  // A connection of the pool for one unit of work; a new one while fewer than the capacity
  // exist, otherwise the next one given back.
  struct Lease {
    explicit Lease(PostgresDatabase& db) : db_(db) {
      std::unique_lock lock(db.mutex_);
      db.returned_.wait(lock, [&] { return !db.idle_.empty() || db.made_ < db.capacity_; });
      if (!db.idle_.empty()) {
        session = std::move(db.idle_.back());
        db.idle_.pop_back();
        return;
      }
      ++db.made_;
      lock.unlock();
      std::string error;
      session = db.NewSession(&error);
      if (!session) {
        platform::log::Error("platform database: " + error);
        std::lock_guard again(db.mutex_);
        --db.made_;
        db.returned_.notify_one();
      }
    }
    ~Lease() {
      if (!session) return;
      std::lock_guard lock(db_.mutex_);
      db_.idle_.push_back(std::move(session));
      db_.returned_.notify_one();
    }
    explicit operator bool() const { return session != nullptr; }
    PostgresDatabase& db_;
    std::unique_ptr<PostgresSession> session;
  };

  std::string address_;
  int capacity_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<PostgresSession>> idle_;
  int made_ = 0;
};

}  // namespace

std::unique_ptr<SqlDatabase> OpenPostgres(const std::string& address, int connections,
                                          std::string* error) {
  auto db = std::make_unique<PostgresDatabase>(address, connections);
  if (!db->Connect(error)) return nullptr;
  return db;
}

}  // namespace account
