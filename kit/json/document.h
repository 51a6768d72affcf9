// Whole JSON documents: strict parsing of outside text, compact and pretty writing, deep copies.
//
//   kit::Json reply = kit::json::parseStrict(body, "customer reply");  // kit::FormatError on bad text
//   std::string body = kit::json::compact(request);
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace kit::json {

// Nesting deeper than this is refused by parseStrict: such documents are not data this system
// exchanges, and copying, comparing or writing them would recurse that deep.
inline constexpr std::size_t kMaxDepth = 512;

// Parses one JSON text (RFC 8259: no comments, no trailing content, valid UTF-8). Any failure is
// a kit::FormatError "<context>: invalid JSON at byte <n>: <reason>" (n counts from 1); the message never
// carries more than a few bytes of the text. A name repeated in an object keeps its first place and
// takes the last value. Integers beyond the 64-bit ranges are read as reals.
Json parseStrict(std::string_view text, std::string_view context);
// The same rules without an error: nullopt for a text that is no JSON.
std::optional<Json> tryParse(std::string_view text);

// JSON text with members in their order and UTF-8 kept as is. A text that is not valid UTF-8
// is refused with kit::FormatError rather than written out altered. indent < 0 is an ArgumentError.
std::string pretty(const Json& value, int indent = 2);
std::string compact(const Json& value);
// The compact text with each ill-formed UTF-8 byte written as U+FFFD (for measures and logs).
std::string compactReplacingInvalidUtf8(const Json& value);

// An independent copy of the whole tree. Json is immutable, so this is a plain (shared) copy; the name
// says at the call site that a snapshot is meant.
Json deepCopy(const Json& value);

}  // namespace kit::json
