#include "screens/coin_text.h"

#include <fmt/format.h>

namespace game {

namespace {

// `whole` units of `unit` with the digits of `part` (a fraction of a unit, counted in `unit`
// parts) cut to four significant digits in all, trailing zeros dropped.
std::string Short(int64_t amount, int64_t unit, const char* name) {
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

}  // namespace

std::string CoinText(int64_t amount) {
  if (amount < 0) return fmt::format("-{}", CoinText(-amount));
  if (amount < 100'000) return std::to_string(amount);
  if (amount < 100'000'000) return Short(amount, 10'000, "万");
  return Short(amount, 100'000'000, "亿");
}

}  // namespace game
