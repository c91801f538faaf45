#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/config.h"
#include "platform/core/resources.h"
#include "platform/util/json.h"

namespace level_test {

/// The shipped configuration, copied once: each level session installs a configuration of its
/// own in place of the loaded one.
inline const game::Config& Shipped() {
  static const game::Config config = [] {
    const game::Config* c = game::Config::Instance();
    game::Config copy = c ? *c : game::Config{};
    game::Config::ResetForTests();
    return copy;
  }();
  return config;
}

/// The shipped levels as the asset stores them, read once: the test lists are made from them.
inline const platform::Json& ShippedLevels() {
  static const platform::Json levels = [] {
    auto doc = platform::Resources::LoadJson("Config");
    return doc && doc->contains("levels") ? (*doc)["levels"] : platform::Json::array();
  }();
  return levels;
}

inline int ShippedLevelCount() { return static_cast<int>(ShippedLevels().size()); }

/// Names a test case after its level number.
inline std::string LevelName(const ::testing::TestParamInfo<int>& param) {
  return "level" + std::to_string(param.param);
}

}  // namespace level_test
