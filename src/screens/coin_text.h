#pragma once

#include <cstdint>
#include <string>

namespace game {

/// A coin amount as a balance label shows it, short enough for its pill at any size: in full
/// below 100,000 ("99999"); above, in 万 (ten thousands) or 亿 (hundred millions) as Chinese
/// games write them, with at most four significant digits and never rounded up, so it never
/// promises more than the player has ("12.34万", "1234万", "1.234亿", "21.47亿").
std::string CoinText(int64_t amount);

}  // namespace game
