// The part fields' rules and payload.
#include "src/modules/project_parts/logic/part_fields.h"

#include <cmath>

#include "kit/core/errors.h"
#include "kit/money/decimal.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"

namespace talvaris::project_parts {
namespace {

// Serves both as the rule in partFieldError and as the conversion in partFieldsPayload, so a text
// that passes is the number that is sent. Signs, points and exponents are refused because only the
// digits 0 to 9 are read.
std::optional<std::int64_t> wholeQuantity(std::string_view text) {
  const std::string_view digits = kit::text::trim(text);
  // Seven digits are enough for 1000000 and keep the sum below at 9,999,999 or less, so it cannot
  // overflow. Leading zeros count: "0000012" gives 12, but "00000012" is refused for its length.
  if (digits.empty() || digits.size() > 7) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // For "12" the value goes from 0 to 1, then to 1 * 10 + 2 = 12.
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kPartQuantityLimit) return std::nullopt;
  return value;
}

std::optional<kit::Decimal> typedThickness(std::string_view text) {
  std::optional<kit::Decimal> value = kit::Decimal::parseTyped(text);
  // The empty result is tested first because the comparisons dereference it. Both bounds are
  // inclusive and compared as decimals, before any conversion to double: "0,01" passes and "0,009"
  // does not.
  if (!value || *value < kit::Decimal::parse("0.01") || *value > kit::Decimal(100000)) return std::nullopt;
  return value;
}

// Counts UTF-16 units, not bytes: "ę" takes two bytes in UTF-8 but counts as one.
bool fits(std::string_view text, std::size_t limit) {
  return kit::text::utf16Length(text) <= limit;
}

kit::Json trimmedOrNull(std::string_view text) {
  const std::string_view trimmed = kit::text::trim(text);
  return trimmed.empty() ? kit::Json(nullptr) : kit::Json(trimmed);
}

// An integer thickness such as 3 takes the integer branch, as it has no decimal mark to adapt. A
// fraction under another key, a boolean or an object gives "".
std::string initialText(const kit::Json& value, std::string_view key, std::string_view language) {
  if (value.isString()) return std::string(value.asString());
  if (value.kind() == kit::Json::Kind::integer) return std::to_string(value.asInt());
  if (value.isNumber() && key == "thickness" && std::isfinite(value.asDouble()))
    return thicknessText(value.asDouble(), language);
  return {};
}

}  // namespace

// Hands out a reference into the struct, so a caller can write a field by its key. The keys must
// match kPartFields, since partFieldsValid looks up each of them here.
std::string& PartFieldsInput::field(std::string_view key) {
  if (key == "name") return name;
  if (key == "quantity") return quantity;
  if (key == "material") return material;
  if (key == "thickness") return thickness;
  if (key == "notes") return notes;
  throw kit::ArgumentError("Unknown part field: " + std::string(key));
}
// Casting const away is sound here because the other overload changes nothing, and the result is
// const again.
const std::string& PartFieldsInput::field(std::string_view key) const {
  return const_cast<PartFieldsInput*>(this)->field(key);
}

std::string thicknessText(double millimetres, std::string_view language) {
  std::string text = kit::Decimal::fromDouble(millimetres).toString();
  if (language == "pl" || language == "de")
    for (char& c : text)
      if (c == '.') c = ',';
  return text;
}

std::string partFieldText(std::string_view key, const std::optional<ProjectPart>& existing,
                          const std::optional<kit::Json>& initialValues, std::string_view language) {
  if (existing) {
    const kit::Json& value = existing->json()[key];
    // Only null falls through to the initial values. A value that initialText cannot show returns
    // "" at once.
    if (!value.isNull()) return initialText(value, key, language);
  }
  if (initialValues) {
    const kit::Json& value = (*initialValues)[key];
    if (!value.isNull()) return initialText(value, key, language);
  }
  return key == "quantity" ? "1" : "";
}

// True means the text is refused. Lengths are measured after trimming, as the payload sends
// trimmed texts, so outer spaces do not count against a limit. An unknown key returns false here,
// whereas PartFieldsInput::field throws for it.
bool partFieldError(std::string_view key, std::string_view text) {
  if (key == "name") return kit::text::isBlank(text) || !fits(kit::text::trim(text), kPartNameLimit);
  if (key == "quantity") return !wholeQuantity(text);
  if (key == "material") return !fits(kit::text::trim(text), kPartMaterialLimit);
  if (key == "thickness") return !kit::text::trim(text).empty() && !typedThickness(text);
  if (key == "notes") return !fits(kit::text::trim(text), kPartNotesLimit);
  return false;
}

bool partFieldsValid(const PartFieldsInput& input) {
  for (std::string_view key : kPartFields)
    if (partFieldError(key, input.field(key))) return false;
  return true;
}

kit::Json partFieldsPayload(const PartFieldsInput& input, const std::optional<kit::Json>& outputReference) {
  // The optionals dereferenced below rely on this check: past it, the quantity has a value, and so
  // does any thickness that is not blank.
  if (!partFieldsValid(input)) throw kit::FormatError("Invalid part fields");
  kit::JsonObjectBuilder payload;
  // Set before the others so that it becomes the payload's first member.
  if (outputReference) payload.set("outputReference", *outputReference);
  payload.set("name", kit::text::trim(input.name));
  payload.set("quantity", *wholeQuantity(input.quantity));
  payload.set("material", trimmedOrNull(input.material));
  if (kit::text::trim(input.thickness).empty()) {
    payload.set("thickness", nullptr);
  } else {
    payload.set("thickness", typedThickness(input.thickness)->toDouble());
  }
  payload.set("notes", trimmedOrNull(input.notes));
  return payload.build();
}

}  // namespace talvaris::project_parts
