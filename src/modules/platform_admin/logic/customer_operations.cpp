// The customer operations' reading and the case texts.
#include "src/modules/platform_admin/logic/customer_operations.h"

#include "kit/intl/money_format.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"

namespace talvaris::platform_admin {
namespace {

// Prepares customer cases for the screen: it filters them by a typed query, writes addresses and
// amounts as text, checks notes and hands out request ids. A query should pass through
// customerSearchQuery before matchingCases, since the stored search text is lower case. Only
// CustomerCaseRequests keeps state between calls.
void joinPart(std::string& joined, const std::optional<std::string>& part, std::string_view separator) {
  if (!part) return;
  if (!joined.empty()) joined += separator;
  joined += *part;
}

}  // namespace

std::string customerSearchQuery(std::string_view typed) {
  return kit::text::toLower(kit::text::trim(typed));
}

bool customerCaseMatches(const CustomerCase& shown, std::string_view query) {
  return query.empty() || shown.searchText.find(query) != std::string::npos;
}

// The pointers lead into operations.cases, so they are valid only while that vector lives
// unchanged.
std::vector<const CustomerCase*> matchingCases(const CustomerOperations& operations, std::string_view query) {
  std::vector<const CustomerCase*> found;
  for (const CustomerCase& shown : operations.cases) {
    if (customerCaseMatches(shown, query)) found.push_back(&shown);
  }
  return found;
}

// Missing parts leave no stray separator: line1 "Prosta 1", postal code "00-001", city "Warszawa"
// and country "PL" give "Prosta 1, 00-001 Warszawa, PL".
std::string customerBuyerAddress(const kit::Json& buyerFields) {
  const kit::Json& address = buyerFields["registeredAddress"];
  std::string place;
  joinPart(place, customerText(address["postalCode"]), " ");
  joinPart(place, customerText(address["city"]), " ");
  std::string joined;
  joinPart(joined, customerText(address["line1"]), ", ");
  joinPart(joined, customerText(address["line2"]), ", ");
  // joinPart skips only a missing part, so an empty place must become none or it would add a bare
  // comma.
  joinPart(joined, place.empty() ? std::nullopt : std::optional<std::string>(place), ", ");
  joinPart(joined, customerText(buyerFields["countryCode"]), ", ");
  return joined;
}

std::string customerOrderAmount(const CustomerOrderAmount& amount) {
  return amount.minor ? kit::intl::formatAmount(*amount.minor, "") : amount.received;
}

std::optional<std::string> customerCaseNote(std::string_view typed) {
  const std::string_view note = kit::text::trim(typed);
  // Length is counted in code points after trimming: "żół" passes with three, although it takes
  // six bytes, and " ab " does not.
  if (kit::text::codePointLength(note) < 3) return std::nullopt;
  return std::string(note);
}

// Repeating the same change to a case returns the same id, while a new revision, target or note
// gets a new one. One entry is kept per case, so going from change A to B and back to A makes
// three ids.
std::string CustomerCaseRequests::requestFor(const std::string& caseId, const kit::Json& revision,
                                             const std::string& target, const std::string& note,
                                             const std::function<std::string()>& newId) {
  // Revision 3, target "closed" and note "abc" give "3:closed:abc".
  const std::string fingerprint = customerValueText(revision) + ":" + target + ":" + note;
  const auto known = pending_.find(caseId);
  if (known != pending_.end() && known->second.fingerprint == fingerprint) return known->second.requestId;
  // The id is made before the entry is written, so if newId throws, the earlier entry stays.
  std::string id = newId();
  pending_[caseId] = Pending{fingerprint, id};
  return id;
}

}  // namespace talvaris::platform_admin
