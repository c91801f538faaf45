#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace account {

/// A value for a statement's parameter. Statements name their parameters $1, $2, ... in the
/// order they first appear, which both engines read the same way.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

/// A row of a result, every column as text (NULL as nullopt): the engines agree on that.
struct SqlRow {
  std::vector<std::optional<std::string>> columns;
  /// Column `i` as an integer; 0 when it is NULL or no integer.
  int64_t Int(size_t i) const;
  /// Column `i` as text; empty when it is NULL.
  std::string Text(size_t i) const;
};
using SqlRows = std::vector<SqlRow>;

/// One connection to the database, lent to one unit of work at a time.
class SqlSession {
 public:
  virtual ~SqlSession() = default;
  /// Runs one statement; its rows go to `rows` when given. False on failure, which is logged
  /// without the values.
  virtual bool Run(std::string_view sql, std::initializer_list<SqlValue> params = {},
                   SqlRows* rows = nullptr) = 0;
  /// Rows the last statement inserted, changed or deleted.
  virtual int64_t Changes() const = 0;
  /// The last statement failed on a unique constraint.
  virtual bool Duplicate() const = 0;
  /// What a SELECT adds to lock the rows it reads until the transaction ends (" FOR UPDATE"
  /// where other connections write at the same time; nothing where a transaction holds the
  /// whole database).
  virtual std::string_view LockRows() const = 0;
  /// Holds every other connection's SetUp and key changes off until this transaction ends.
  virtual bool LockSchema() = 0;
};

/// A database of the account service: SQLite (one file, one connection) or PostgreSQL (a pool
/// of connections, shared by several servers). Thread-safe.
class SqlDatabase {
 public:
  enum class Engine { Sqlite, Postgres };
  virtual ~SqlDatabase() = default;
  virtual Engine Kind() const = 0;
  /// Runs `work` in one transaction on one connection: committed when it returns true, rolled
  /// back otherwise. A transaction that lost a conflict with another one is run again.
  virtual bool Transaction(const std::function<bool(SqlSession&)>& work) = 0;
  /// Runs `work` on one connection, each statement on its own.
  virtual bool Session(const std::function<bool(SqlSession&)>& work) = 0;
};

/// Opens a SQLite file (made readable by its owner only) or ":memory:".
std::unique_ptr<SqlDatabase> OpenSqlite(const std::string& path, std::string* error);

/// Connects to PostgreSQL (a "postgresql://" or "postgres://" address, as libpq reads it)
/// with a pool of up to `connections` connections.
std::unique_ptr<SqlDatabase> OpenPostgres(const std::string& address, int connections,
                                          std::string* error);

/// Whether `where` names a PostgreSQL database rather than a SQLite file.
bool IsPostgresAddress(std::string_view where);

}  // namespace account
