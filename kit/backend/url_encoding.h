// Percent-encoding for URLs and the quoting of PostgREST filter values.
//
//   std::string q = "name=" + kit::backend::percentEncode("eq.Łódź, ul. 3");
//   std::string list = "in.(" + kit::backend::postgrestListValue("a,b") + ")";   // "\"a,b\""
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit::backend {

// Encodes every byte but the unreserved characters A-Z a-z 0-9 - . _ ~ (and "*" when keepStar), as %XX
// in upper case; non-ASCII text is encoded byte by byte from its UTF-8.
std::string percentEncode(std::string_view text, bool keepStar = false);
// Encodes a path, keeping "/" between segments.
std::string percentEncodePath(std::string_view path);
// Decodes %XX (and "+" as a space when plusIsSpace); malformed escapes are kept as they are.
std::string percentDecode(std::string_view text, bool plusIsSpace = false);

// A value inside a PostgREST list or logic tree (in.(...), or=(...)): as it is, unless it holds a comma or a
// parenthesis, starts with a double quote or is empty; then wrapped in double quotes, '"' and '\' escaped.
std::string postgrestListValue(std::string_view value);

// The pairs of a query string, decoded ("+" as a space), in order.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query);

}  // namespace kit::backend
