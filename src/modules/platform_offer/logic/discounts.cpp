// The discount administration's values.
#include "src/modules/platform_offer/logic/discounts.h"

#include <regex>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/money/money.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/commerce/price_exponent.h"
#include "src/modules/commerce/model/price_input.h"

namespace talvaris::platform_offer {
namespace {

// A value of another type counts as absent, so {"code": 3} gives the fallback. An empty string is
// a string and is returned as it is.
std::string textOr(const kit::Json& object, std::string_view key, std::string fallback) {
  const kit::Json* value = object.find(key);
  return value && value->isString() ? std::string(value->asString()) : fallback;
}

// The fallback applies only when the key is missing or not an array. An empty array stays an empty
// set, which discountSaveParameters later refuses for buyers and environments. Elements that are
// not strings are skipped and duplicates merge.
std::set<std::string> textSetOr(const kit::Json& object, std::string_view key,
                                std::set<std::string> fallback) {
  const kit::Json* value = object.find(key);
  if (!value || !value->isArray()) return fallback;
  std::set<std::string> texts;
  for (const kit::Json& element : value->elements())
    if (element.isString()) texts.emplace(element.asString());
  return texts;
}

// A missing time and an unreadable one look the same to the caller: "not a date" opens as an empty
// date field.
std::optional<kit::DateTime> timeOf(const kit::Json& object, std::string_view key) {
  const kit::Json* value = object.find(key);
  if (!value || !value->isString()) return std::nullopt;
  return kit::tryParseIso8601(value->asString());
}

// A number that does not fit into 64 signed bits gives an empty text, the same as no number.
std::string integerText(const kit::Json& object, std::string_view key) {
  const kit::Json* value = object.find(key);
  const std::optional<std::int64_t> number = value ? kit::json::intIfWithin(*value) : std::nullopt;
  return number ? std::to_string(*number) : std::string();
}

// Blank: none; a whole number above 0; anything else refused (nothing).
std::optional<std::optional<std::int64_t>> useLimit(std::string_view text) {
  const std::string trimmed(kit::text::trim(text));
  // Two levels of optional: the outer one says whether the text was accepted, the inner one holds
  // the limit. Blank returns a filled outer with an empty inner, so the type must be spelled out
  // here; std::nullopt would mean refused.
  if (trimmed.empty()) return std::optional<std::int64_t>();
  // Eighteen digits are at most 999999999999999999, which is below the 64-bit maximum, so stoll
  // cannot overflow and throw. Allowing digits only also refuses signs and fractions such as "-5"
  // and "1.5".
  if (trimmed.size() > 18 || trimmed.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const std::int64_t value = std::stoll(trimmed);
  if (value <= 0) return std::nullopt;
  return std::optional<std::int64_t>(value);
}

kit::Json orNull(const std::optional<std::int64_t>& value) {
  return value ? kit::Json(*value) : kit::Json(nullptr);
}

// A std::set iterates in sorted order, so the same choice gives the same list however it was
// ticked: "live" before "test".
kit::Json textList(const std::set<std::string>& texts) {
  kit::JsonArrayBuilder list;
  for (const std::string& text : texts) list.push(text);
  return std::move(list).build();
}

}  // namespace

// Throws kit::FormatError when the definition is there but is not an object, so the functions
// built on it can throw for such a row.
kit::Json discountDefinition(const kit::Json& row) {
  if (!row.isObject()) return kit::Json::object();
  return discountMap(row["definition"]);
}

std::string minorUnitsText(std::int64_t value, int digits) {
  const bool negative = value < 0;
  // The sign is taken off in unsigned arithmetic, because negating the smallest 64-bit value as a
  // signed number would overflow.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // `digits` must not exceed 19, since the next power of ten no longer fits into 64 bits.
  std::uint64_t scale = 1;
  for (int i = 0; i < digits; ++i) scale *= 10;
  // The sign is written separately because the whole part can be 0: for (-5, 2) the magnitude is
  // 5, 5 / 100 is 0, and "-0" keeps the minus.
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / scale);
  if (digits > 0) {
    std::string fraction = std::to_string(magnitude % scale);
    // The remainder is below the scale, so it has at most `digits` characters and the padding
    // count cannot go below zero. Here 5 becomes "05".
    text += "." + std::string(static_cast<std::size_t>(digits) - fraction.size(), '0') + fraction;
  }
  return text;
}

DiscountEditorFields seedDiscountEditor(const kit::Json& row) {
  DiscountEditorFields fields;
  const kit::Json definition = discountDefinition(row);
  if (row.isObject()) fields.code = textOr(row, "code", "");
  fields.label = textOr(definition, "label", "");
  fields.kind = textOr(definition, "kind", "percent");
  fields.currency = textOr(definition, "currency", "PLN");
  const bool percent = fields.kind == "percent";
  // Only the key that belongs to the kind is read. An amount whose definition holds just
  // percentBasisPoints opens with a blank value.
  const kit::Json& value = definition[percent ? "percentBasisPoints" : "amountMinor"];
  // Percent borrows the two places of PLN, as basis points are hundredths of a percent: 1050
  // becomes "10.50".
  if (const std::optional<std::int64_t> units = kit::json::intIfWithin(value))
    fields.value = minorUnitsText(*units, priceExponent(percent ? "PLN" : fields.currency));
  fields.uses = integerText(definition, "maxUses");
  fields.personUses = integerText(definition, "maxUsesPerPerson");
  fields.status = textOr(definition, "status", "draft");
  fields.scopeKind = textOr(definition, "scopeKind", "all");
  fields.application = textOr(definition, "application", "first_payment_only");
  fields.subjects = textSetOr(definition, "subjectKinds", {"organization", "person"});
  fields.modes = textSetOr(definition, "providerModes", {"live", "test"});
  fields.startsAt = timeOf(definition, "startsAt");
  fields.expiresAt = timeOf(definition, "expiresAt");
  return fields;
}

bool isDiscountCodeText(std::string_view text) {
  // One leading letter or digit plus 2 to 47 more characters make the 3 to 48 allowed. The
  // expression is static so that it is compiled once.
  static const std::regex grammar("^[A-Za-z0-9][A-Za-z0-9_-]{2,47}$");
  const std::string trimmed(kit::text::trim(text));
  return std::regex_match(trimmed, grammar);
}

std::optional<std::string> discountRequiredCheck(std::string_view text) {
  if (kit::text::trim(text).empty()) return "invalid";
  return std::nullopt;
}

std::optional<std::string> discountCodeCheck(std::string_view text) {
  // Blank is tested first, so an empty code is reported as "invalid" and not as a grammar error.
  if (auto blank = discountRequiredCheck(text)) return blank;
  if (!isDiscountCodeText(text)) return "codeGrammar";
  return std::nullopt;
}

kit::DateTime discountDay(int year, int month, int day) {
  return kit::DateTime::local(year, month, day);
}

std::optional<kit::Json> discountSaveParameters(const DiscountEditorFields& fields, const kit::Json& row) {
  const bool percent = fields.kind == "percent";
  const std::string currency = kit::text::toUpper(kit::text::trim(fields.currency));
  // The currency matters only for an amount; a percent discount is accepted whatever stands in
  // that field. Upper-casing comes first, so "jpy" passes.
  if (!percent && !kit::isCurrencyCodeText(currency)) return std::nullopt;
  std::string typed(fields.value);
  // A decimal comma is read as a point: "12,5" becomes "12.5".
  for (char& c : typed)
    if (c == ',') c = '.';
  std::int64_t value = 0;
  try {
    // Gives the value in the smallest unit. Percent is read with two places like PLN, so "12.5" is
    // 1250 basis points. This must match the places seedDiscountEditor writes, or opening and
    // saving would change the value.
    value = commerce::priceMinor(typed, percent ? "PLN" : currency);
  } catch (const kit::Error&) {
    return std::nullopt;
  }
  // 10000 basis points are 100 percent.
  if (value <= 0 || (percent && value > 10000)) return std::nullopt;
  if (fields.subjects.empty() || fields.modes.empty()) return std::nullopt;
  // Equal times are refused too, as the window would be empty. With only one of the two set there
  // is nothing to compare.
  if (fields.startsAt && fields.expiresAt && !(*fields.startsAt < *fields.expiresAt)) return std::nullopt;
  const auto uses = useLimit(fields.uses);
  const auto personUses = useLimit(fields.personUses);
  if (!uses || !personUses) return std::nullopt;

  const kit::Json original = discountDefinition(row);
  const auto iso = [](const std::optional<kit::DateTime>& time) {
    return time ? kit::Json(time->toUtc().toIso8601(kit::IsoFraction::milliseconds)) : kit::Json(nullptr);
  };
  // Starts from the stored definition and overwrites the keys the editor knows, so keys it does
  // not know survive a save.
  kit::JsonObjectBuilder definition(original);
  definition.set("schemaVersion", 1);
  definition.set("label", std::string(kit::text::trim(fields.label)));
  definition.set("kind", fields.kind);
  // Both value keys are written and the unused one is set to null. Otherwise a discount changed
  // from amount to percent would keep its old amount from the stored definition.
  definition.set("percentBasisPoints", percent ? kit::Json(value) : kit::Json(nullptr));
  definition.set("amountMinor", percent ? kit::Json(nullptr) : kit::Json(value));
  definition.set("currency", percent ? kit::Json(nullptr) : kit::Json(currency));
  definition.set("startsAt", iso(fields.startsAt));
  definition.set("expiresAt", iso(fields.expiresAt));
  definition.set("maxUses", orNull(*uses));
  definition.set("maxUsesPerPerson", orNull(*personUses));
  definition.set("providerModes", textList(fields.modes));
  definition.set("subjectKinds", textList(fields.subjects));
  definition.set("scopeKind", fields.scopeKind);
  definition.set("application", fields.application);
  definition.set("status", fields.status);
  // The editor has no fields for these lists. A limited scope keeps the stored ones; scope "all"
  // empties them, as does a missing or non-array value. The tests before the `?` guarantee that
  // `kept` is not null when it is read.
  for (const char* key : {"toolKeys", "personalSkuFamilyIds", "organizationPriceFamilyIds"}) {
    const kit::Json* kept = original.find(key);
    definition.set(key, fields.scopeKind == "all" || !kept || !kept->isArray() ? kit::Json::array() : *kept);
  }
  const kit::Json* id = row.isObject() ? row.find("discountId") : nullptr;
  // The code is trimmed and upper-cased but not held against the grammar here; discountCodeCheck
  // does that separately.
  return kit::JsonObjectBuilder()
      .set("discount_id_input", id && id->isString() ? *id : kit::Json(nullptr))
      .set("code_input", kit::text::toUpper(kit::text::trim(fields.code)))
      .set("definition_input", definition.build())
      .build();
}

std::string discountTarget(const kit::Json& row) {
  const std::string id = row.isObject() ? textOr(row, "discountId", "") : std::string();
  // An empty "discountId" is treated like a missing one.
  return id.empty() ? std::string("new") : id;
}

std::int64_t discountExpectedRevision(const kit::Json& row) {
  return row.isObject() ? kit::json::intIfWithin(row["revision"]).value_or(0) : 0;
}

bool discountMatches(const kit::Json& row, std::string_view query) {
  // An empty query matches before the row's definition is read, so even a row whose definition
  // would throw is listed.
  if (query.empty()) return true;
  // Only the row's text is lower-cased. A query with capitals would find nothing, hence the
  // caller's duty to lower it. Code and label are joined by a blank, so a query may span both.
  const std::string haystack =
      kit::text::toLower(textOr(row, "code", "") + " " + textOr(discountDefinition(row), "label", ""));
  return haystack.find(query) != std::string::npos;
}

std::string discountTitle(const kit::Json& row) {
  return textOr(row, "code", "") + " · " + textOr(discountDefinition(row), "label", "");
}

std::int64_t discountUses(const kit::Json& row, std::string_view key) {
  // A count that is missing, not an integer or too large for 64 signed bits reads as 0.
  return kit::json::intIfWithin(row[key]).value_or(0);
}

}  // namespace talvaris::platform_offer
