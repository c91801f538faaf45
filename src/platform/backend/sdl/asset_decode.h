#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Why the text of an SVG file cannot be drawn whole: no SVG document, or one cut off before
/// its closing </svg> (the SVG reader draws whatever shapes it finds, so a truncated file
/// would still "decode", to a part of the picture or to nothing). nullopt when it looks whole.
std::optional<std::string> SvgDocumentProblem(std::string_view text);

/// Whether `file` is a picture the SDL backend can draw (SVG or PNG); false, with `error` set
/// when given, when it is missing or does not decode. Needs no window.
bool DecodesAsPicture(const std::filesystem::path& file, std::string* error);
/// Whether `file` is a sound the SDL backend can play (WAV); false, with `error` set when
/// given, when it is missing or does not decode. Needs no sound device.
bool DecodesAsSound(const std::filesystem::path& file, std::string* error);

}  // namespace platform
