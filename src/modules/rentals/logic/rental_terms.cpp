// The rental dialogs' rules.
#include "src/modules/rentals/logic/rental_terms.h"

#include "kit/intl/money_format.h"
#include "kit/json/document.h"
#include "kit/money/money.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"

namespace talvaris::rentals {
namespace {

// Turns what the dialogs collected into the JSON maps sent with a rental command, and derives from
// a rental's state what may still be done with it. rentalTermsChanges and rentalTermsProblems test
// the same conditions separately, one to build the map and one to name the fields at fault, so a
// rule changed in one has to be changed in the other. Both trim and uppercase the currency and
// read amounts through rentalMinorUnits, catching its FormatError. Nothing is kept between calls.
constexpr std::int64_t kMaxMinorUnits = 9999999999999;

// Tests the form only: "XYZ" passes whether or not such a currency exists. Lowercase fails, so
// callers uppercase the text first.
bool isCurrencyPattern(std::string_view code) {
  if (code.size() != 3) return false;
  for (char c : code) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

// A missing amount becomes an explicit null, so its key still appears in the map.
kit::Json minorOrNull(const std::optional<std::int64_t>& minor) {
  return minor ? kit::Json(*minor) : kit::Json(nullptr);
}

}  // namespace

std::optional<std::int64_t> rentalMinorUnits(std::string_view text, const kit::Currency& currency) {
  // Blank text means that no amount was entered, which stays distinct from an entered zero.
  if (kit::text::trim(text).empty()) return std::nullopt;
  std::optional<std::int64_t> minor;
  try {
    minor = kit::Money::parseTyped(text, currency, {.maxWholeDigits = 13}).minorInt64();
  } catch (const kit::AmountTextError& error) {
    if (error.fault() == kit::AmountTextFault::malformed) throw kit::FormatError("Invalid amount");
    if (error.fault() == kit::AmountTextFault::tooPrecise) throw kit::FormatError("Sub-minor amount");
    // Any fault other than the two above ends here.
    throw kit::FormatError("Amount too large");
  }
  // The limit of 13 digits covers only the whole part, so the result needs its own check: in a
  // currency with two decimals "9999999999999,99" becomes 999999999999999 minor units, above the
  // cap. An empty result is refused too, as returning it would read as no amount entered.
  if (!minor || *minor > kMaxMinorUnits) throw kit::FormatError("Amount too large");
  return minor;
}

std::string rentalUtcText(const kit::DateTime& time) {
  return time.toUtc().toIso8601(kit::IsoFraction::milliseconds);
}

std::optional<kit::DateTime> rentalLocalDateTime(int year, int month, int day, int hour, int minute) {
  kit::DateTime made;
  try {
    made = kit::DateTime::local(year, month, day, hour, minute);
  } catch (const kit::ArgumentError&) {
    return std::nullopt;
  }
  const kit::DateTime local = made.toLocal();
  // A time inside a daylight-saving gap comes back shifted. In Warsaw 02:30 on 30 March 2025 does
  // not exist; if it is moved to 03:30, hour 3 differs from the requested 2 and the result is
  // none.
  if (local.hour() != hour || local.minute() != minute) return std::nullopt;
  return local;
}

std::optional<kit::Json> rentalTermsChanges(const RentalTermsInput& input) {
  const std::string currency = kit::text::toUpper(kit::text::trim(input.currency));
  // The currency matters only once an amount or a deposit is entered. A currency typed alone is
  // neither checked nor sent.
  const bool moneyEntered = !kit::text::trim(input.amount).empty() || !kit::text::trim(input.deposit).empty();
  // The comparison is strict, so a period that ends at the moment it starts is refused.
  if (!input.startsAt || !input.endsAt || !(*input.startsAt < *input.endsAt)) return std::nullopt;
  if (input.isNew && (!input.resource || !input.customer)) return std::nullopt;
  if (moneyEntered && !isCurrencyPattern(currency)) return std::nullopt;
  const kit::Currency money =
      rentalCurrency(moneyEntered ? std::optional<std::string_view>(currency) : std::nullopt);
  std::optional<std::int64_t> amount;
  std::optional<std::int64_t> deposit;
  try {
    amount = rentalMinorUnits(input.amount, money);
    deposit = rentalMinorUnits(input.deposit, money);
  } catch (const kit::FormatError&) {
    return std::nullopt;
  }
  kit::JsonObjectBuilder changes;
  // Both options are known to be set here because of the check above. A blank number is left out
  // altogether, so the map has no "number" key.
  if (input.isNew) {
    changes.set("resourceId", input.resource->id);
    changes.set("customerId", input.customer->id);
    const std::string number(kit::text::trim(input.manualNumber));
    if (!number.empty()) changes.set("number", number);
  }
  changes.set("startsAt", rentalUtcText(*input.startsAt));
  changes.set("endsAt", rentalUtcText(*input.endsAt));
  // From here on blank fields are sent rather than omitted: notes as an empty string, amounts and
  // currency as null.
  changes.set("notes", std::string(kit::text::trim(input.notes)));
  changes.set("amountMinor", minorOrNull(amount));
  changes.set("depositMinor", minorOrNull(deposit));
  changes.set("currency", moneyEntered ? kit::Json(currency) : kit::Json(nullptr));
  return changes.build();
}

// Collects every problem instead of stopping at the first, so the dialog can mark all fields at
// once.
std::vector<std::pair<std::string, std::string>> rentalTermsProblems(const RentalTermsInput& input) {
  std::vector<std::pair<std::string, std::string>> problems;
  if (input.isNew && !input.resource) problems.emplace_back("resource", "missingChoice");
  if (input.isNew && !input.customer) problems.emplace_back("customer", "missingChoice");
  if (!input.startsAt) problems.emplace_back("start", "missingTime");
  // The end gets at most one problem, and the order is judged only when both times are present.
  if (!input.endsAt) {
    problems.emplace_back("end", "missingTime");
  } else if (input.startsAt && !(*input.startsAt < *input.endsAt)) {
    problems.emplace_back("end", "endBeforeStart");
  }
  const std::string currency = kit::text::toUpper(kit::text::trim(input.currency));
  const bool moneyEntered = !kit::text::trim(input.amount).empty() || !kit::text::trim(input.deposit).empty();
  const kit::Currency money =
      rentalCurrency(moneyEntered ? std::optional<std::string_view>(currency) : std::nullopt);
  for (const auto& [field, text] :
       {std::pair{"amount", &input.amount}, std::pair{"deposit", &input.deposit}}) {
    // The parsed value is dropped; only whether parsing refuses the text matters.
    try {
      (void)rentalMinorUnits(*text, money);
    } catch (const kit::FormatError&) {
      problems.emplace_back(field, "invalidAmount");
    }
  }
  if (moneyEntered && !isCurrencyPattern(currency)) problems.emplace_back("currency", "invalidCurrency");
  return problems;
}

bool isRentalProtocolOperation(std::string_view operation) {
  return operation == "issue" || operation == "return";
}

// None means the action cannot be sent, while an empty map is a valid result, as for reserve and
// cancel.
std::optional<kit::Json> rentalActionChanges(std::string_view operation, std::string_view condition,
                                             const std::vector<RentalOption>& attached, bool paymentRecorded,
                                             RentalDepositStatus deposit) {
  kit::JsonObjectBuilder changes;
  if (isRentalProtocolOperation(operation)) {
    const std::string note(kit::text::trim(condition));
    if (note.empty()) return std::nullopt;
    kit::JsonArrayBuilder ids;
    for (const RentalOption& option : attached) ids.push(option.id);
    changes.set("conditionNote", note);
    changes.set("documentVersionIds", std::move(ids).build());
  } else if (operation == "settle") {
    changes.set("paymentRecorded", paymentRecorded);
    changes.set("depositStatus", std::string(rentalDepositStatusName(deposit)));
  }
  return changes.build();
}

// For example, a positive deposit that is held gives only held while the rental is issued, and
// held then returned once the rental is returned. After the deposit itself is returned, held is no
// longer offered.
std::vector<RentalDepositStatus> rentalDepositChoices(const RentalRecord& record) {
  std::vector<RentalDepositStatus> choices;
  if (record.depositStatus == RentalDepositStatus::none) choices.push_back(RentalDepositStatus::none);
  if (record.deposit && record.deposit->minor() > 0 && record.depositStatus != RentalDepositStatus::returned)
    choices.push_back(RentalDepositStatus::held);
  if (record.status == RentalStatus::returned && record.depositStatus != RentalDepositStatus::none)
    choices.push_back(RentalDepositStatus::returned);
  return choices;
}

// Only the presence of an amount is tested, so an agreed amount of zero counts as well.
bool rentalPaymentEditable(const RentalRecord& record) {
  return record.amount.has_value() && !record.paymentRecorded;
}

std::vector<std::string> rentalOperationsFor(RentalStatus status) {
  switch (status) {
    case RentalStatus::draft:
      return {"update", "reserve", "cancel"};
    case RentalStatus::reserved:
      return {"update", "issue", "cancel"};
    case RentalStatus::issued:
      return {"return", "settle"};
    case RentalStatus::returned:
      return {"settle"};
    case RentalStatus::cancelled:
      return {};
  }
  // Reached only by a value outside the listed statuses, which then offers no operation.
  return {};
}

}  // namespace talvaris::rentals
