// Test documents of the geometry contract: a valid base document (every kind of member, every entity kind)
// and editing helpers that keep its hashes right.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace talvaris::geometry::testing {

// The base document, hashes sealed: complete, units "mm", revision 3 of "doc-1", five entities.
kit::Json baseDocument();
// The same member (dotted path, list elements by index) replaced, or removed when `value` is nullopt.
kit::Json edited(const kit::Json& root, std::string_view path, const std::optional<kit::Json>& value);
// Both hashes computed anew (geometryHash first, since the document hash covers it).
kit::Json sealed(const kit::Json& document);
// A valid value object with that id and value.
kit::Json valueObject(std::string_view id, double value);

}  // namespace talvaris::geometry::testing
