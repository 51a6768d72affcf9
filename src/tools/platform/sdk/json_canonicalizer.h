// RFC 8785 JSON Canonicalization Scheme over kit::Json: no whitespace, members ordered by the UTF-16 code
// units of their names, minimal string escapes and ECMAScript number text. Equal JSON values give equal
// bytes.
//
//   std::string text = talvaris::canonicalize(kit::Json::parse(R"({"b":1,"a":[true,null]})"));
//   // text == R"({"a":[true,null],"b":1})"
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"

namespace talvaris {

// A value that has no canonical form; `pointer` is the RFC 6901 pointer of where it was met ("" = root).
class JsonCanonicalizationException : public kit::FormatError {
 public:
  JsonCanonicalizationException(std::string message, std::string pointer);

  const std::string& message() const { return message_; }
  const std::string& pointer() const { return pointer_; }

 private:
  std::string message_;
  std::string pointer_;
};

// The canonical text, UTF-8 encoded. Throws JsonCanonicalizationException.
std::string canonicalize(const kit::Json& value);
// The same text handed to `consume` in pieces of about 64 KiB, in order, without building the whole text
// (for hashing large documents). On failure nothing more is handed over and the exception propagates.
void canonicalizeInPieces(const kit::Json& value, const std::function<void(std::string_view)>& consume);
// The same text as a fresh byte array.
std::vector<std::uint8_t> canonicalizeUtf8(const kit::Json& value);

// The canonical text of a JSON text, read by kit::json::parseStrict's rules (a name repeated in an object
// takes its last value) without building its tree. Throws kit::FormatError "<context>: invalid JSON ..."
// for text that is no JSON, else what canonicalize throws. Gives canonicalize(parseStrict(text)).
std::string canonicalizeText(std::string_view text, std::string_view context);
// The same text in pieces, as canonicalizeInPieces hands them over. Read from the text, it is handed over
// once whole; where the tree road reads it, as that road goes.
void canonicalizeTextInPieces(std::string_view text, std::string_view context,
                              const std::function<void(std::string_view)>& consume);

// The ECMAScript Number-to-String text of a finite double ("0" for both zeros); exposed for tests and tools.
std::string ecmaScriptNumberText(double value);

}  // namespace talvaris
