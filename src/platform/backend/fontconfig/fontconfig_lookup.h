#pragma once

#include <string>
#include <utility>

#include "platform/render/font_lookup.h"

namespace platform {

/// The desktop's fonts, through fontconfig.
class FontconfigLookup final : public FontLookup {
 public:
  explicit FontconfigLookup(std::string pattern = "sans-serif:lang=zh-cn")
      : pattern_(std::move(pattern)) {}

  /// What fontconfig picks for the pattern, with the face index it names.
  FontSpec GameFont() override;

 private:
  std::string pattern_;
};

}  // namespace platform
