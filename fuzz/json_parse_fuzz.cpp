// kit::json::parseStrict, tryParse, the careful parser and the parser of large texts on any bytes: a
// refusal is a FormatError that names a byte and quotes little of the text; what the fast parser accepts,
// the careful one accepts too, as the same value; tryParse agrees with parseStrict; what the direct parser
// takes is parseStrict's value with its marks, its reals written from the digits they kept as from their
// doubles.
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/careful_parser.h"
#include "kit/json/direct_parser.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/json/shortest_decimal.h"

namespace {

// Reads every value of the tree, as a caller walking a reply would.
std::size_t walkJson(const kit::Json& value) {
  std::size_t seen = 1;
  switch (value.kind()) {
    case kit::Json::Kind::array:
      for (const kit::Json& element : value.elements()) seen += walkJson(element);
      break;
    case kit::Json::Kind::object:
      for (const kit::JsonMember& member : value.members()) {
        talvaris::fuzz::require(value.find(member.key) != nullptr, "every member is found by its name");
        seen += walkJson(member.value);
      }
      break;
    case kit::Json::Kind::string:
      seen += value.asString().size();
      break;
    case kit::Json::Kind::real:
    case kit::Json::Kind::integer:
    case kit::Json::Kind::unsignedInteger:
      static_cast<void>(value.asDouble());
      break;
    default:
      break;
  }
  return seen;
}

// Whether the reals of two equal trees carry the same exactness marks.
bool sameMarks(const kit::Json& a, const kit::Json& b) {
  if (a.hasExactDigits() != b.hasExactDigits()) return false;
  for (std::size_t i = 0; i < a.elements().size(); ++i) {
    if (!sameMarks(a.elements()[i], b.elements()[i])) return false;
  }
  for (std::size_t i = 0; i < a.members().size(); ++i) {
    if (!sameMarks(a.members()[i].value, b.members()[i].value)) return false;
  }
  return true;
}

// Whether every real of the tree is written from its kept digits as from its double alone.
bool writtenAsDoubles(const kit::Json& value) {
  if (value.isReal()) {
    for (const auto* layout : {&kit::json::kJsonDecimalLayout, &kit::json::kEcmaScriptDecimalLayout}) {
      char kept[kit::json::kDecimalRoom];
      char plain[kit::json::kDecimalRoom];
      const char* keptEnd = kit::json::writeShortestDecimal(kept, value, *layout);
      const char* plainEnd = kit::json::writeShortestDecimal(plain, value.asDouble(), *layout);
      if (std::string_view(kept, static_cast<std::size_t>(keptEnd - kept)) !=
          std::string_view(plain, static_cast<std::size_t>(plainEnd - plain)))
        return false;
    }
  }
  for (const kit::Json& element : value.elements()) {
    if (!writtenAsDoubles(element)) return false;
  }
  for (const kit::JsonMember& member : value.members()) {
    if (!writtenAsDoubles(member.value)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  std::optional<kit::Json> strict;
  try {
    strict = kit::json::parseStrict(text, "fuzz");
  } catch (const kit::FormatError& error) {
    std::string message = error.what();
    require(message.rfind("fuzz: invalid JSON", 0) == 0, "a refusal names the context");
    require(message.find(" at byte ") != std::string::npos, "a refusal names the byte");
    require(message.size() < 200, "a refusal quotes little of the text");
  }
  std::optional<kit::Json> tried = kit::json::tryParse(text);
  require(tried.has_value() == strict.has_value(), "tryParse agrees with parseStrict");
  if (strict) {
    require(*tried == *strict, "tryParse gives parseStrict's value");
    walkJson(*strict);
    kit::Json careful = kit::json::detail::parseCarefully(text, "fuzz");
    require(careful == *strict, "the careful parser reads the fast parser's value");
  }
  // The parser of large texts takes only what the careful one takes, as the same value and marks.
  if (const std::optional<kit::Json> direct = kit::json::detail::parseDirectly(text)) {
    require(strict.has_value(), "the direct parser takes only what parseStrict takes");
    require(*direct == *strict, "the direct parser reads parseStrict's value");
    require(sameMarks(*direct, *strict), "the direct parser marks the same inexact reals");
    require(writtenAsDoubles(*direct), "a real's kept digits are its shortest");
  }
  if (!strict) {
    bool carefulAccepted = true;
    try {
      kit::json::detail::parseCarefully(text, "fuzz");
    } catch (const kit::FormatError&) {
      carefulAccepted = false;
    }
    require(!carefulAccepted, "a text parseStrict refuses is refused by the careful parser");
  }
  return 0;
}
