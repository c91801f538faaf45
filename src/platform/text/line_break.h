#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// `text` with line breaks put in so that no line is wider than `width`, as the text's own
/// language breaks lines: Latin words at spaces, Chinese between any two characters, but never
/// a line that starts with a closing mark (，。！？、：；）》” …) or ends with an opening one
/// (（《“ …). The line breaks `text` holds stay; spaces where a line breaks go. A word wider
/// than a line is cut where it must. `measure` gives the width of a run of text.
std::string BreakLines(std::string_view text, int width,
                       const std::function<int(std::string_view)>& measure);

}  // namespace platform
