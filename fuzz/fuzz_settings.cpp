// The deployment settings file: any text is either read or refused with a message naming the
// file.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<app::Settings> settings = app::ParseSettings(text, "fuzz.json", &error);
  if (!settings && error.find("settings fuzz.json: ") != 0) std::abort();
  return 0;
}
