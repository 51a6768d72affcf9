// The discount administration without screens: the editor's fields
// seeded from a row and its definition, the parameters of "discount.save" built from them (nothing when
// a term is refused), the command's target and expected revision, the list's search and lines, and the
// text a failed write is told with.
//
//   DiscountEditorFields fields = seedDiscountEditor(row);
//   std::optional<kit::Json> parameters = discountSaveParameters(fields, row);  // none: "invalid"
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/modules/platform_offer/data/discount_administration_source.h"

namespace talvaris::platform_offer {

// discountMap of the row's "definition" (a new code, null row: empty).
kit::Json discountDefinition(const kit::Json& row);

struct DiscountEditorFields {
  std::string code{};
  std::string label{};
  std::string kind = "percent";  // "percent", "amount"
  std::string value{};
  std::string currency = "PLN";
  std::string uses{};
  std::string personUses{};
  std::string status = "draft";  // "draft", "active"
  std::string scopeKind = "all";
  std::string application = "first_payment_only";
  std::set<std::string> subjects{"organization", "person"};
  std::set<std::string> modes{"live", "test"};
  std::optional<kit::DateTime> startsAt{};
  std::optional<kit::DateTime> expiresAt{};
};

// The editor's start from a row (null: a new code). A value is written with priceExponent places
// (percent: 2): 1999 EUR "19.99", 1500 JPY "1500", 1050 basis points "10.50".
DiscountEditorFields seedDiscountEditor(const kit::Json& row);
// `value` in units with `digits` fraction digits: (1999, 2) "19.99", (-5, 2) "-0.05", (1500, 0) "1500".
std::string minorUnitsText(std::int64_t value, int digits);

// The code grammar: 3 to 48 of A-Z, a-z, 0-9, '_' and '-', the first a letter or digit (of the trimmed text).
bool isDiscountCodeText(std::string_view text);
// The field checks: a blank required field "invalid"; a code out of the grammar "codeGrammar".
std::optional<std::string> discountRequiredCheck(std::string_view text);
std::optional<std::string> discountCodeCheck(std::string_view text);

// A picked day as the editor keeps it: local midnight at its start.
kit::DateTime discountDay(int year, int month, int day);

// The parameters of "discount.save" ("discount_id_input", "code_input", "definition_input"), or none when
// a term is refused: the value unreadable in its currency's digits, zero or negative, a percent above 100,
// a currency not of three letters, no buyer or no environment, an expiry not after the start, a use limit
// that is not a whole number above 0. Every other key of the row's definition goes back unchanged.
std::optional<kit::Json> discountSaveParameters(const DiscountEditorFields& fields, const kit::Json& row);

// The command's target: the row's "discountId", else "new"; its expected revision: "revision", else 0.
std::string discountTarget(const kit::Json& row);
std::int64_t discountExpectedRevision(const kit::Json& row);

// The row's code, a blank and its label, lower-cased, holds `query` (already trimmed and lower-cased).
bool discountMatches(const kit::Json& row, std::string_view query);
// "CODE · label".
std::string discountTitle(const kit::Json& row);
// The row's "redeemedUses" / "reservedUses" (absent: 0).
std::int64_t discountUses(const kit::Json& row, std::string_view key);

}  // namespace talvaris::platform_offer
