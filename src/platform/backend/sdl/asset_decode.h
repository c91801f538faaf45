#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// Whether `file` is a picture the SDL backend can draw (SVG or PNG); false, with `error` set
/// when given, when it is missing or does not decode. Needs no window.
bool DecodesAsPicture(const std::filesystem::path& file, std::string* error);
/// Whether `file` is a sound the SDL backend can play (WAV); false, with `error` set when
/// given, when it is missing or does not decode. Needs no sound device.
bool DecodesAsSound(const std::filesystem::path& file, std::string* error);

}  // namespace platform
