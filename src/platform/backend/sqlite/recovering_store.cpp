#include "platform/backend/sqlite/recovering_store.h"

#include <unistd.h>

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/util/local_time.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// SQLite keeps a database's recent writes and its index of them beside it under these
// suffixes; they belong to the file and move with it.
constexpr const char* COMPANIONS[] = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, const char* suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

// SQLite does not always say that a failed open was a read-only file or folder; the file
// system does.
bool WritesRefused(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  if (access(folder.c_str(), W_OK) != 0) return true;
  return fs::exists(file, ec) && access(file.c_str(), W_OK) != 0;
}

}  // namespace

fs::path RecoveringStore::AsideName(const fs::path& file) {
  const LocalDateTime t = LocalNow();
  const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day,
                                        t.hour, t.minute, t.second);
  const fs::path base = WithSuffix(file, (".damaged-" + stamp).c_str());
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(WithSuffix(candidate, "-wal"), ec); ++n) {
    candidate = WithSuffix(base, fmt::format("-{}", n).c_str());
  }
  return candidate;
}

std::unique_ptr<RecoveringStore> RecoveringStore::Open(const fs::path& file) {
  std::unique_ptr<RecoveringStore> store(new RecoveringStore(file));
  StoreFailure why = StoreFailure::None;
  store->inner_ = SqliteStore::Open(file, &why);
  if (store->inner_ && !store->inner_->QuickCheckOk()) {
    store->inner_.reset();
    why = StoreFailure::Damaged;
  }
  if (why == StoreFailure::Damaged) {
    store->MoveAsideAndRecreate();
    return store;
  }
  if (store->inner_) return store;

  // Not writable (or not openable) as it is: what is in it can still be read.
  if (why == StoreFailure::Io && WritesRefused(file)) why = StoreFailure::ReadOnly;
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    StoreFailure readWhy = StoreFailure::None;
    store->inner_ = SqliteStore::OpenReadOnly(file, &readWhy);
    if (store->inner_ && store->inner_->QuickCheckOk()) {
      store->opened_.readOnly = true;
      store->opened_.readOnlyBecause = why == StoreFailure::Full ? why : StoreFailure::ReadOnly;
      store->unavailable_ = store->opened_.readOnlyBecause;
      log::ErrorF("prefs store: {} can only be read ({}); nothing the game saves will be kept",
                  file.string(), Describe(why));
      return store;
    }
    store->inner_.reset();
    if (readWhy == StoreFailure::Damaged) why = StoreFailure::Damaged;
  }
  store->unavailable_ = why == StoreFailure::None ? StoreFailure::Io : why;
  store->opened_.unavailable = store->unavailable_;
  log::ErrorF("prefs store: cannot open {} ({}); the game runs without saving", file.string(),
              Describe(store->unavailable_));
  return store;
}

void RecoveringStore::MoveAsideAndRecreate() {
  const auto rows = SqliteStore::Salvage(file_);
  const fs::path aside = AsideName(file_);
  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec) {
    log::ErrorF("prefs store: {} is damaged and cannot be moved aside: {}", file_.string(),
                ec.message());
    unavailable_ = opened_.unavailable = StoreFailure::Damaged;
    return;
  }
  for (const char* suffix : COMPANIONS) {
    const fs::path companion = WithSuffix(file_, suffix);
    if (fs::exists(companion, ec)) fs::rename(companion, WithSuffix(aside, suffix), ec);
  }
  opened_.movedAside = aside;

  StoreFailure why = StoreFailure::None;
  inner_ = SqliteStore::Open(file_, &why);
  if (!inner_) {
    unavailable_ = opened_.unavailable = why == StoreFailure::None ? StoreFailure::Io : why;
    log::ErrorF("prefs store: moved the damaged {} to {} but cannot make a new one ({})",
                file_.string(), aside.string(), Describe(unavailable_));
    return;
  }
  for (const auto& [key, value] : rows)
    if (inner_->Set(key, value)) ++opened_.salvaged;
  log::ErrorF(
      "prefs store: {} was damaged; moved it to {} and made a new one with the {} value(s) that "
      "could still be read",
      file_.string(), aside.string(), opened_.salvaged);
}

bool RecoveringStore::Writable() {
  if (inner_ && !inner_->ReadOnly()) return true;
  // The folder may have become writable, or the disk may have space again; while the file
  // system still refuses writes, trying (and logging why it failed) at every save tells nothing.
  if (WritesRefused(file_)) {
    last_ = StoreFailure::ReadOnly;
    return false;
  }
  // A full disk is said as such, not as the read-only connection that it left.
  StoreFailure why = StoreFailure::None;
  std::unique_ptr<SqliteStore> reopened = SqliteStore::Open(file_, &why);
  if (reopened) {
    log::InfoF("prefs store: {} can be written again", file_.string());
    inner_ = std::move(reopened);
    unavailable_ = StoreFailure::None;
    return true;
  }
  last_ = why != StoreFailure::None ? why : unavailable_;
  if (last_ == StoreFailure::None) last_ = StoreFailure::Io;
  return false;
}

bool RecoveringStore::Readable() {
  if (inner_) return true;
  // No file, or an empty one (what SQLite leaves when a full disk stops it making a new
  // store): nothing was ever stored, which is not a failure. The first save tries again.
  std::error_code ec;
  const bool empty = !fs::exists(file_, ec) ||
                     (fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) == 0 && !ec);
  last_ = empty ? StoreFailure::None : unavailable_;
  return false;
}

std::optional<std::string> RecoveringStore::Get(std::string_view key) {
  if (!Readable()) return std::nullopt;
  std::optional<std::string> value = inner_->Get(key);
  last_ = inner_->LastFailure();
  return value;
}

bool RecoveringStore::Set(std::string_view key, std::string_view value) {
  if (!Writable()) return false;
  const bool stored = inner_->Set(key, value);
  last_ = inner_->LastFailure();
  return stored;
}

bool RecoveringStore::Has(std::string_view key) {
  if (!Readable()) return false;
  const bool has = inner_->Has(key);
  last_ = inner_->LastFailure();
  return has;
}

void RecoveringStore::Remove(std::string_view key) {
  if (!Writable()) return;
  inner_->Remove(key);
  last_ = inner_->LastFailure();
}

void RecoveringStore::RemoveAll() {
  if (!Writable()) return;
  inner_->RemoveAll();
  last_ = inner_->LastFailure();
}

std::vector<std::string> RecoveringStore::Keys() {
  if (!Readable()) return {};
  std::vector<std::string> keys = inner_->Keys();
  last_ = inner_->LastFailure();
  return keys;
}

}  // namespace platform
