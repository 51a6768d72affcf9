// kit::Json's writers against its parser: a parsed value written compact or pretty (any indent) parses
// back to the same value, and writing is stable (compact of the reparsed value is the same text).
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  int indent = talvaris::fuzz::takeByte(text) % 9;
  std::optional<kit::Json> value = kit::json::tryParse(text);
  if (!value) return 0;
  std::string compact = kit::json::compact(*value);
  kit::Json fromCompact = kit::json::parseStrict(compact, "compact text");
  require(fromCompact == *value, "compact text parses back to the value");
  require(kit::json::compact(fromCompact) == compact, "compact writing is stable");
  std::string pretty = kit::json::pretty(*value, indent);
  kit::Json fromPretty = kit::json::parseStrict(pretty, "pretty text");
  require(fromPretty == *value, "pretty text parses back to the value");
  require(kit::json::compactReplacingInvalidUtf8(*value) == compact, "valid UTF-8 is written unchanged");
  require(kit::json::deepCopy(*value) == *value, "a deep copy equals the value");
  return 0;
}
