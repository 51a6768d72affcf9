// RentalRecord: one rental as the backend reports it, read strictly; its statuses, deposit states,
// overdue rule and display label.
//
//   talvaris::rentals::RentalRecord record = talvaris::rentals::RentalRecord::fromJson(reply);
//   if (record.isOverdue(clock.now())) ...;   // issued and its end not after now
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/money.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/rentals/model/rental_ids.h"
#include "src/modules/resources/model/resource_ids.h"

namespace talvaris::rentals {

// In the order the module lists them.
enum class RentalStatus { draft, reserved, issued, returned, cancelled };
enum class RentalDepositStatus { none, held, returned };

// The wire name, which is also the key of its text.
std::string_view rentalStatusName(RentalStatus status);
std::string_view rentalDepositStatusName(RentalDepositStatus status);
// A kit::ArgumentError for a name of no value.
RentalStatus rentalStatusFromName(std::string_view name);
RentalDepositStatus rentalDepositStatusFromName(std::string_view name);

// The currency's fraction digits as currency formatting knows them; 2 for none or an unknown code.
int rentalFractionDigits(std::optional<std::string_view> currency);
// The currency of a rental's amounts with those digits; none or a code that is not three upper-case
// letters is "XXX" (no currency) with two, so that its amounts still read and show.
kit::Currency rentalCurrency(std::optional<std::string_view> currency);

struct RentalRecord {
  RentalId id;
  OrganizationId organizationId;
  ResourceId resourceId;
  std::string number;
  std::optional<std::string> resourceName;
  std::string customerName;
  std::int64_t revision = 0;
  RentalStatus status = RentalStatus::draft;
  kit::DateTime startsAt;
  kit::DateTime endsAt;
  std::optional<kit::DateTime> issuedAt;
  std::optional<kit::DateTime> returnedAt;
  std::optional<std::string> notes;
  std::optional<std::string> issueConditionNote;
  std::optional<std::string> returnConditionNote;
  // In rentalCurrency(currency).
  std::optional<kit::Money> amount;
  std::optional<kit::Money> deposit;
  std::optional<std::string> currency;  // as stored
  bool paymentRecorded = false;
  RentalDepositStatus depositStatus = RentalDepositStatus::none;
  std::vector<DocumentVersionId> issueDocumentVersionIds;
  std::vector<DocumentVersionId> returnDocumentVersionIds;

  // A missing, null or mistyped required member and a malformed timestamp or amount are
  // kit::FormatErrors; a status text naming no status is a kit::ArgumentError. No partial record.
  static RentalRecord fromJson(const kit::Json& object);

  // Issued and its end not after `now` (an end equal to now is overdue); never for another status.
  bool isOverdue(const kit::DateTime& now) const;
  // The number, then " · " and the resource name when there is one (an empty name keeps the separator).
  std::string displayLabel() const;

  friend bool operator==(const RentalRecord&, const RentalRecord&) = default;
};

}  // namespace talvaris::rentals
