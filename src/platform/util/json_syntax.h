#pragma once

#include <string_view>

namespace platform {

/// Whether `text` is one JSON document (RFC 8259, strings in well-formed UTF-8, a leading byte
/// order mark allowed) within JSON_MAX_BYTES and JSON_MAX_DEPTH, exactly as ParseJson accepts
/// it, but checked without building anything: several times faster than the parser's own
/// check, for the documents the game only needs to know are sound (the level templates, at
/// every start). ParseJson a document that fails to learn why.
bool JsonSyntaxOk(std::string_view text);

}  // namespace platform
