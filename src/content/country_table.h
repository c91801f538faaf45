#pragma once

#include <string>
#include <vector>

namespace game {

/// The 230 countries and territories of the name popup, in English, in table order.
const std::vector<std::string>& CountryTable();

}  // namespace game
