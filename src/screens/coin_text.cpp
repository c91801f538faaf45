#include "screens/coin_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/text/texts.h"

namespace game {

namespace {

// `whole` units of `unit` with the digits of `part` (a fraction of a unit, counted in `unit`
// parts) cut to four significant digits in all, trailing zeros dropped.
std::string Short(int64_t amount, int64_t unit, const std::string& name) {
  const int64_t whole = amount / unit;
  int decimals = whole >= 1000 ? 0 : whole >= 100 ? 1 : whole >= 10 ? 2 : 3;
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Cut, not rounded: 99,999,999 is "9999万", not "1亿".
  int64_t fraction = (amount % unit) * scale / unit;
  while (decimals > 0 && fraction % 10 == 0) {
    fraction /= 10;
    --decimals;
  }
  if (decimals == 0) return fmt::format("{}{}", whole, name);
  return fmt::format("{}.{:0{}}{}", whole, fraction, decimals, name);
}

// The units the language shortens amounts by, from its text "10000:万,100000000:亿" (English
// counts in K, M and B), smallest first.
std::vector<std::pair<int64_t, std::string>> Units() {
  std::vector<std::pair<int64_t, std::string>> units;
  const std::string text = platform::Tr("format.short_units");
  size_t at = 0;
  while (at < text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    const size_t colon = item.find(':');
    if (colon != std::string::npos) {
      const int64_t value = std::strtoll(item.c_str(), nullptr, 10);
      if (value > 0) units.emplace_back(value, item.substr(colon + 1));
    }
    at = comma + 1;
  }
  std::sort(units.begin(), units.end());
  return units;
}

}  // namespace

std::string CoinText(int64_t amount) {
  if (amount < 0) return fmt::format("-{}", CoinText(-amount));
  if (amount < 100'000) return std::to_string(amount);
  // The largest unit the amount holds.
  const std::vector<std::pair<int64_t, std::string>> units = Units();
  for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
    if (amount >= unit->first) return Short(amount, unit->first, unit->second);
  return std::to_string(amount);
}

}  // namespace game
