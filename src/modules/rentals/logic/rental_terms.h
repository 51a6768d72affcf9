// The rules the rental dialogs and cards share: amounts typed in a currency's minor units and back, the
// terms' and actions' changes maps as the backend takes them, the deposit choices of a settlement and
// the operations each status offers.
//
//   rentalMinorUnits("12,5", rentalCurrency("PLN"));                                   // 1250
//   kit::intl::formatAmount(kit::Money::ofMinor(150000, rentalCurrency("PLN")), "");    // "1500.00"
//   rentalUtcText(kit::DateTime::local(2025, 3, 14, 13, 5));   // "2025-03-14T12:05:00.000Z" in Warsaw
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "kit/money/money.h"
#include "kit/time/date_time.h"
#include "src/modules/rentals/model/rental_record.h"
#include "src/modules/rentals/model/rentals_store.h"

namespace talvaris::rentals {

// A rental amount on its card: the language's currency pattern with the symbol.
inline constexpr kit::intl::AmountFormat kRentalAmountShown{.currency = kit::intl::AmountCurrency::symbol};

// An amount text (kit::Money::parseTyped: trimmed, "," or "." before the fraction) in minor units of the
// currency; empty gives none. Refused (kit::FormatError) with "Invalid amount" unless 1 to 13 ASCII digits,
// optionally a separator and fraction digits; with "Sub-minor amount" for more fraction digits than the
// currency has; with "Amount too large" above 9999999999999 minor units.
std::optional<std::int64_t> rentalMinorUnits(std::string_view text, const kit::Currency& currency);

// UTC ISO-8601 with milliseconds and "Z", as the backend takes a rental's period.
std::string rentalUtcText(const kit::DateTime& time);
// The local date-time of a picked day, hour and minute; none when that local time does not exist (a
// daylight-saving gap moved it).
std::optional<kit::DateTime> rentalLocalDateTime(int year, int month, int day, int hour, int minute);

// What the terms dialog collected.
struct RentalTermsInput {
  bool isNew = false;
  std::optional<kit::DateTime> startsAt{};
  std::optional<kit::DateTime> endsAt{};
  std::optional<RentalOption> resource{};  // new rentals only
  std::optional<RentalOption> customer{};  // new rentals only
  std::string amount{};
  std::string deposit{};
  std::string currency{};
  std::string manualNumber{};  // new rentals only
  std::string notes{};
};
// The changes map of "create" or "update"; none when the terms are invalid (no period, start not before
// end, a new rental without resource or customer, money without a three-letter currency, an amount
// refused by rentalMinorUnits).
std::optional<kit::Json> rentalTermsChanges(const RentalTermsInput& input);
// Why rentalTermsChanges refuses, one text key per field in the dialog's order (none when it accepts):
// "resource" and "customer" "missingChoice", "start" and "end" "missingTime", "end" "endBeforeStart",
// "amount" and "deposit" "invalidAmount", "currency" "invalidCurrency".
std::vector<std::pair<std::string, std::string>> rentalTermsProblems(const RentalTermsInput& input);

// Issue and return carry a condition protocol.
bool isRentalProtocolOperation(std::string_view operation);
// The changes map of an action: the trimmed condition note (none when empty) and the attached document
// version ids for issue and return, payment and deposit for settle, nothing for reserve and cancel.
std::optional<kit::Json> rentalActionChanges(std::string_view operation, std::string_view condition,
                                             const std::vector<RentalOption>& attached, bool paymentRecorded,
                                             RentalDepositStatus deposit);

// The deposit statuses a settlement may choose, in order.
std::vector<RentalDepositStatus> rentalDepositChoices(const RentalRecord& record);
// The payment box may change only for an agreed amount not yet recorded as paid.
bool rentalPaymentEditable(const RentalRecord& record);
// The operations a rental in this status offers, in order.
std::vector<std::string> rentalOperationsFor(RentalStatus status);

inline constexpr std::size_t kMaxRentalAttachments = 4;

}  // namespace talvaris::rentals
