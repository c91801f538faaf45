#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/element.h"
#include "platform/design/assets.h"
#include "platform/design/type_registry.h"
#include "platform/util/json.h"

namespace platform::design {

/// Reads and parses a design document. Throws DesignError naming `name` when the file is
/// missing or is not JSON.
[[nodiscard]] Json ReadDocument(const std::filesystem::path& file, const std::string& name);

/// Builds the roots of a screen document `{"roots": [element, ...]}`. Elements are
/// `{"name", "active", "layer", "rect", "components": [{"type", fields...}], "children"}`,
/// or `{"template": "path.json", "overrides": {"child/path": {...}}, ...}` to reuse a
/// template document. Throws DesignError naming the document and the JSON path.
[[nodiscard]] std::vector<std::unique_ptr<Element>> BuildScreen(const Json& document,
                                                                const std::string& name);

/// Builds the element of a template document (one element object), read once and cached.
[[nodiscard]] std::unique_ptr<Element> BuildTemplate(const std::string& assetPath);
/// Builds a template from a document already in memory.
[[nodiscard]] std::unique_ptr<Element> BuildTemplate(const Json& document, const std::string& name);

/// Drops the cached template documents (content tools and tests that rewrite them).
void ClearTemplateCache();

/// A deep copy of a live element: names, activity, layout, layer and every reflected field of
/// every component. References that point inside `source` point into the copy.
[[nodiscard]] std::unique_ptr<Element> Clone(const Element& source);

/// Clones `source` as the last child of `parent` (it wakes up if `parent` is live).
Element* Instantiate(const Element& source, Element* parent);
/// Builds a template as the last child of `parent`.
Element* Instantiate(const DesignRef& design, Element* parent);

/// Registers the engine's own component types (images, labels, buttons, cameras, ...).
void RegisterEngineTypes();

}  // namespace platform::design
