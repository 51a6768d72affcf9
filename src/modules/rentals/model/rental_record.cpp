// The strict reader of a rental and its small rules.
#include "src/modules/rentals/model/rental_record.h"

#include <array>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/json/member_readers.h"
#include "kit/json/readers.h"
#include "src/backend_adapters/row_id_reader.h"

namespace talvaris::rentals {
namespace {

// Turns a rental's Json object into a RentalRecord, throwing at the first member that does not
// fit, so a half-read record never reaches the caller. Small readers handle timestamps, amounts
// and id lists; the two name tables translate statuses in both directions. Amounts arrive as bare
// minor units and become Money once the record's currency is known. The rest are rules on a
// finished record: when it is overdue and how it is labelled.
constexpr std::string_view kContext = "rental record";

// The position of a name is the numeric value of its enumerator: "issued" at index 2 is read as
// RentalStatus 2 and written back from it. A change to the order here or in the enum has to be
// made in both.
constexpr std::array<std::string_view, 5> kStatusNames = {"draft", "reserved", "issued", "returned",
                                                          "cancelled"};
constexpr std::array<std::string_view, 3> kDepositNames = {"none", "held", "returned"};

// The texts read in place (no copy): the timestamps and the statuses.
kit::DateTime requiredTime(const kit::Json& object, std::string_view key) {
  std::optional<kit::DateTime> time =
      kit::tryParseIso8601(kit::json::detail::wireText(object, key, kContext));
  if (!time) throw kit::FormatError("Invalid rental timestamp: " + std::string(key));
  return *time;
}

std::optional<kit::DateTime> optionalTime(const kit::Json& object, std::string_view key) {
  const std::optional<std::string_view> text = kit::json::detail::optionalWireText(object, key, kContext);
  // No text leaves the time unset, but a text that does not parse is refused below and not treated
  // as missing.
  if (!text) return std::nullopt;
  std::optional<kit::DateTime> time = kit::tryParseIso8601(*text);
  if (!time) throw kit::FormatError("Invalid rental timestamp: " + std::string(key));
  return time;
}

// An integer as it is, or a text of a decimal integer; anything else is "Invalid rental amount".
std::optional<std::int64_t> wireMinor(const kit::Json& object, std::string_view key) {
  // Stays a plain integer, because how many decimals it stands for depends on the currency, which
  // is read later.
  return kit::json::optionalIntOrIntText(object, key, kit::json::refuseWith("Invalid rental amount"));
}

// A list (null: none) of non-blank version ids.
std::vector<DocumentVersionId> versionIdList(const kit::Json& object, std::string_view key) {
  const std::string subject = "rental record: " + std::string(key);
  const kit::Json* list =
      kit::json::optionalArrayMember(object, key, kit::json::refuseWith(subject + " must be a list"));
  std::vector<DocumentVersionId> items;
  if (list == nullptr) return items;
  items.reserve(list->size());
  const kit::json::Refuse notText = kit::json::refuseWith(subject + " holds a non-text");
  for (const kit::Json& item : list->elements()) {
    std::optional<DocumentVersionId> id = DocumentVersionId::from(kit::json::textValue(&item, notText));
    // One blank id refuses the whole list; it is not skipped.
    if (!id) throw kit::FormatError(subject + " holds a blank id");
    items.push_back(std::move(*id));
  }
  return items;
}

}  // namespace

// A missing or unknown currency counts as having two digits; known ones use their own, such as 0
// for JPY and 3 for KWD.
int rentalFractionDigits(std::optional<std::string_view> currency) {
  const std::optional<kit::Currency> known = currency ? kit::intl::knownCurrency(*currency) : std::nullopt;
  return known ? known->digits() : 2;
}

// Always yields a currency, so that an amount can be shown even without a usable code. A missing
// or malformed code becomes XXX, a known one brings its own digits, and a well-formed but unknown
// one keeps its code with two digits.
kit::Currency rentalCurrency(std::optional<std::string_view> currency) {
  if (!currency || !kit::isCurrencyCodeText(*currency)) return kit::Currency::of("XXX", 2);
  if (std::optional<kit::Currency> known = kit::intl::knownCurrency(*currency)) return *known;
  return kit::Currency::of(*currency, 2);
}

std::string_view rentalStatusName(RentalStatus status) {
  // The index is not checked, so the status must be one of the enumerators that the table names.
  return kStatusNames[static_cast<std::size_t>(status)];
}

std::string_view rentalDepositStatusName(RentalDepositStatus status) {
  return kDepositNames[static_cast<std::size_t>(status)];
}

// Matches the exact text, case included; a name outside the table throws ArgumentError.
RentalStatus rentalStatusFromName(std::string_view name) {
  for (std::size_t i = 0; i < kStatusNames.size(); ++i) {
    if (kStatusNames[i] == name) return static_cast<RentalStatus>(i);
  }
  throw kit::ArgumentError("Unknown rental status: " + std::string(name));
}

RentalDepositStatus rentalDepositStatusFromName(std::string_view name) {
  for (std::size_t i = 0; i < kDepositNames.size(); ++i) {
    if (kDepositNames[i] == name) return static_cast<RentalDepositStatus>(i);
  }
  throw kit::ArgumentError("Unknown rental deposit status: " + std::string(name));
}

RentalRecord RentalRecord::fromJson(const kit::Json& object) {
  // Comes first, since the member reads below expect an object.
  kit::json::asObject(object, kContext);
  RentalRecord record{.id = rowId<RentalId>(object, "id", kContext),
                      .organizationId = rowId<OrganizationId>(object, "organizationId", kContext),
                      .resourceId = rowId<ResourceId>(object, "resourceId", kContext)};
  record.number = kit::json::requiredText(object, "number", kContext);
  record.resourceName = kit::json::optionalText(object, "resourceName", kContext);
  record.customerName = kit::json::requiredText(object, "customerName", kContext);
  record.revision = kit::json::requiredInt(object, "revision", kContext);
  record.status = rentalStatusFromName(kit::json::detail::wireText(object, "status", kContext));
  record.startsAt = requiredTime(object, "startsAt");
  record.endsAt = requiredTime(object, "endsAt");
  record.issuedAt = optionalTime(object, "issuedAt");
  record.returnedAt = optionalTime(object, "returnedAt");
  record.notes = kit::json::optionalText(object, "notes", kContext);
  record.issueConditionNote = kit::json::optionalText(object, "issueConditionNote", kContext);
  record.returnConditionNote = kit::json::optionalText(object, "returnConditionNote", kContext);
  const std::optional<std::int64_t> amountMinor = wireMinor(object, "amountMinor");
  const std::optional<std::int64_t> depositMinor = wireMinor(object, "depositMinor");
  record.currency = kit::json::optionalText(object, "currency", kContext);
  // Amount and deposit share this currency. 1250 minor units are 12.50 in EUR, 1250 in JPY and
  // 1.250 in KWD.
  const kit::Currency currency = rentalCurrency(record.currency);
  // Tests for presence and not for the value, so an amount of 0 is kept as zero money and a
  // missing one stays unset.
  if (amountMinor) record.amount = kit::Money::ofMinor(*amountMinor, currency);
  if (depositMinor) record.deposit = kit::Money::ofMinor(*depositMinor, currency);
  // A missing flag counts as not recorded.
  record.paymentRecorded = kit::json::optionalBool(object, "paymentRecorded", kContext).value_or(false);
  // Without this member the record keeps its default deposit status.
  if (std::optional<std::string_view> deposit =
          kit::json::detail::optionalWireText(object, "depositStatus", kContext))
    record.depositStatus = rentalDepositStatusFromName(*deposit);
  record.issueDocumentVersionIds = versionIdList(object, "issueDocumentVersionIds");
  record.returnDocumentVersionIds = versionIdList(object, "returnDocumentVersionIds");
  return record;
}

// The end itself already counts: a rental due at 09:00 is overdue at exactly 09:00. Rentals in any
// status but issued are never overdue, however old their end.
bool RentalRecord::isOverdue(const kit::DateTime& now) const {
  return status == RentalStatus::issued && !(endsAt > now);
}

// Number W/7 with the resource Wiertarka reads "W/7 · Wiertarka"; without a resource name the
// number stands alone.
std::string RentalRecord::displayLabel() const {
  if (!resourceName) return number;
  return number + " · " + *resourceName;
}

}  // namespace talvaris::rentals
