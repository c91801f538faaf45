#pragma once

#include <cstdint>
#include <string>

namespace game {

/// A coin amount as a balance label shows it, short enough for its pill at any size: in full
/// below 100,000 ("99999"); above, in the language's units, with at most four significant
/// digits and never rounded up, so it never promises more than the player has: in Chinese in
/// 万 (ten thousands) or 亿 (hundred millions) as Chinese games write them ("12.34万", "1234万",
/// "1.234亿"), in English in K, M and B ("123.4K", "21.47M").
std::string CoinText(int64_t amount);

}  // namespace game
