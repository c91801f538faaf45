/*
 * Keeps the process-wide language and string table, and builds the texts, numbers, countdowns and
 * dates shown from them. Lookups go through Table, which reads the file again when the assets
 * folder has changed and hands out a shared pointer, so a reader keeps its table while another
 * thread replaces it. The language is an atomic and needs no lock.
 */
#include "platform/text/texts.h"

#include <atomic>
#include <mutex>
#include <set>

#include "platform/core/resources.h"
#include "platform/log/log.h"

namespace platform {

namespace {

struct TextsState {
  std::mutex mutex;
  std::filesystem::path root;  // the assets folder `table` was read from
  std::shared_ptr<const StringTable> table;
  std::set<std::string, std::less<>> reported;  // problems logged already
  std::atomic<Language> language{DEFAULT_LANGUAGE};
};

TextsState& S() {
  // Built at the first call, so code that runs during static initialisation can use it too.
  static TextsState state;
  return state;
}

// Logs `problem` the first time only: a countdown asks for its text every frame.
void ReportOnce(const std::string& problem) {
  TextsState& s = S();
  {
    std::lock_guard lock(s.mutex);
    if (!s.reported.insert(problem).second) return;
  }
  log::Error("Texts: " + problem);
}

// The caller must hold `s.mutex`. A failed read still stores the folder and an empty table, so
// Table does not try the bad file again at every lookup; Load does.
std::optional<std::string> LoadLocked(TextsState& s, const std::filesystem::path& root) {
  std::string error;
  std::optional<StringTable> table = StringTable::Read(root / Texts::TABLE_FILE, &error);
  s.root = root;
  s.table = std::make_shared<const StringTable>(table ? std::move(*table) : StringTable());
  if (!table) return error;
  return std::nullopt;
}

}  // namespace

Language Texts::Current() { return S().language.load(); }

void Texts::SetLanguage(Language language) { S().language.store(language); }

std::optional<std::string> Texts::Load() {
  TextsState& s = S();
  std::lock_guard lock(s.mutex);
  return LoadLocked(s, Resources::Root());
}

std::shared_ptr<const StringTable> Texts::Table() {
  TextsState& s = S();
  const std::filesystem::path root = Resources::Root();
  std::optional<std::string> problem;
  std::shared_ptr<const StringTable> table;
  {
    std::lock_guard lock(s.mutex);
    if (!s.table || s.root != root) problem = LoadLocked(s, root);
    table = s.table;
  }
  // Only after the lock is released: ReportOnce takes the same mutex, which is not recursive.
  if (problem) ReportOnce(*problem);
  return table;
}

std::string Texts::Get(std::string_view key) {
  const std::shared_ptr<const StringTable> table = Table();
  if (const std::string* text = table->Find(key, Current())) return *text;
  ReportOnce("no text \"" + std::string(key) + "\"");
  return std::string(key);
}

std::string Texts::Format(std::string_view key, fmt::format_args args) {
  const std::string pattern = Get(key);
  try {
    return fmt::vformat(pattern, args);
  } catch (const fmt::format_error& e) {
    ReportOnce("the text \"" + std::string(key) + "\" does not take its values: " + e.what());
    return pattern;
  }
}

std::string Texts::CountKey(std::string_view key, int64_t count) {
  std::string one = std::string(key) + ".one";
  // Has ignores the default language's fallback, so a language without its own ".one" text uses
  // its plain text rather than another language's singular.
  if (count == 1 && Table()->Has(one, Current())) return one;
  return std::string(key);
}

std::string FormatNumber(int64_t value) {
  const std::string separator = Tr("format.group_separator");
  // Through the unsigned magnitude, so that the smallest int64 has one too.
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before a digit when the digits left are a multiple of three: in 1234567
    // before the 2 (six left) and the 5 (three left). `i > 0` keeps one from leading 123.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string FormatCountdown(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // 90061 seconds give 25, 1 and 1.
  return Tr("format.countdown", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string FormatDate(int year, int month, int day) {
  const std::string monthName = month >= 1 && month <= 12
                                    ? Tr("format.month." + std::to_string(month))
                                    : std::to_string(month);
  // The month goes in both as a number and as a name, so each language's pattern can use either. A
  // month outside 1 to 12 has its number for a name.
  return Tr("format.date", year, month, day, monthName);
}

}  // namespace platform
