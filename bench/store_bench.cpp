// Saving the profile happens on the frame thread, so a save must stay far below a frame's
// budget every time, not just on average: the median shows the usual cost, the maximum shows
// whether a checkpoint ever ran inside a write.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/backend/sqlite/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// A profile-like JSON text of about 4 KB.
std::string ProfileText() {
  std::string text = R"({"name": "player", "coins": 12345, "levels": [)";
  for (int i = 0; text.size() < 4000; ++i) {
    text += fmt::format(R"({{"id": {}, "stars": {}, "best": {}}}, )", i, i % 4, 1000 + i * 7);
  }
  text += R"({}], "counter": "00000000"})";
  return text;
}

void BM_SqliteUpsert4K(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "floorbound-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  const fs::path dir = pattern;
  {
    auto store = platform::SqliteStore::Open(dir / "prefs.sqlite3");
    if (!store) {
      state.SkipWithError("cannot open the store");
      return;
    }
    std::string text = ProfileText();
    const size_t counterAt = text.rfind("00000000");
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    uint64_t counter = 0;
    for (auto _ : state) {
      // Change both ends of the text, as a real save does: SQLite skips pages an update leaves
      // unchanged, which would make identical saves look cheaper than they are.
      const std::string stamp = fmt::format("{:08}", ++counter % 100000000);
      text.replace(counterAt, 8, stamp);
      text.replace(20, 8, stamp);
      const auto start = std::chrono::steady_clock::now();
      const bool stored = store->Set("player_data", text);
      const auto end = std::chrono::steady_clock::now();
      if (!stored) {
        state.SkipWithError("Set failed");
        break;
      }
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (!micros.empty()) {
      std::sort(micros.begin(), micros.end());
      state.counters["median_us"] = micros[micros.size() / 2];
      state.counters["p99_us"] = micros[micros.size() * 99 / 100];
      state.counters["max_us"] = micros.back();
      state.counters["checkpoints"] = static_cast<double>(store->CheckpointCount());
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SqliteUpsert4K)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
