// The parser of large texts: one pass over the bytes straight into a tree whose nodes come from an arena,
// without the fast parser's copy of the text and its tape. It accepts only what the careful parser accepts
// and builds the same value; it names no fault (parseStrict hands a refused text to the careful parser).
#pragma once

#include <optional>
#include <string_view>

#include "kit/json/json.h"

namespace kit::json::detail {

// The value of a text, or nullopt for any text it does not take (then the careful parser decides).
std::optional<Json> parseDirectly(std::string_view text);

}  // namespace kit::json::detail
