// The JSON canonicalizer on any parsed value: either a JsonCanonicalizationException, or a canonical text
// that parses back, canonicalizes to the same bytes, matches the piecewise and byte-array forms, and
// holds the same members as the value. The text road (canonicalizeText, without the tree) gives the tree
// road's outcome on every input, JSON or not.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"

namespace {

// Same shape and texts; numbers are compared by their canonical number text, since the canonical form
// writes 1.0 as 1.
bool sameCanonicalValue(const kit::Json& a, const kit::Json& b) {
  if (a.isNumber() && b.isNumber()) return talvaris::canonicalize(a) == talvaris::canonicalize(b);
  if (a.kind() != b.kind()) return false;
  if (a.isArray()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!sameCanonicalValue(a.elements()[i], b.elements()[i])) return false;
    }
    return true;
  }
  if (a.isObject()) {
    if (a.size() != b.size()) return false;
    for (const kit::JsonMember& member : a.members()) {
      const kit::Json* other = b.find(member.key);
      if (other == nullptr || !sameCanonicalValue(member.value, *other)) return false;
    }
    return true;
  }
  return a == b;
}

// The canonical text, or the printed failure, of the text through the tree and through the text road.
std::string treeOutcome(std::string_view text) {
  try {
    return talvaris::canonicalize(kit::json::parseStrict(text, "fuzz"));
  } catch (const kit::FormatError& error) {
    return std::string("failed: ") + error.what();
  }
}

std::string textOutcome(std::string_view text) {
  try {
    return talvaris::canonicalizeText(text, "fuzz");
  } catch (const kit::FormatError& error) {
    return std::string("failed: ") + error.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  const std::string_view text = talvaris::fuzz::asText(data, size);
  require(textOutcome(text) == treeOutcome(text), "the text road gives the tree road's outcome");
  std::optional<kit::Json> value = kit::json::tryParse(text);
  if (!value) return 0;
  std::string canonical;
  try {
    canonical = talvaris::canonicalize(*value);
  } catch (const talvaris::JsonCanonicalizationException& error) {
    require(!error.message().empty(), "a refusal says why");
    return 0;
  }
  kit::Json reparsed = kit::json::parseStrict(canonical, "canonical text");
  require(talvaris::canonicalize(reparsed) == canonical, "canonicalizing the canonical text is the identity");
  require(sameCanonicalValue(*value, reparsed), "the canonical text holds the value");
  std::string pieces;
  talvaris::canonicalizeInPieces(*value, [&](std::string_view piece) { pieces.append(piece); });
  require(pieces == canonical, "the piecewise text is the canonical text");
  std::vector<std::uint8_t> bytes = talvaris::canonicalizeUtf8(*value);
  require(std::string(bytes.begin(), bytes.end()) == canonical, "the byte array is the canonical text");
  return 0;
}
