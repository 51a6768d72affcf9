// The operator's customer operations as the screens read them (the reply is taken apart by
// data/customer_operations_reply.h): the search over the cases, what a case tile shows (the buyer's
// address, the order's amount in its currency's digits, the note a status change needs) and the request
// id an identical retry of a status change reuses. The provider is in ui/platform_operations_section.h.
//
//   for (const CustomerCase* shown : matchingCases(*read.requireValue(), customerSearchQuery(typed))) ...
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/platform_admin/data/customer_operations_reply.h"

namespace talvaris::platform_admin {

// The field's text, trimmed and in lower case.
std::string customerSearchQuery(std::string_view typed);
// An empty query matches every case; otherwise the case's search text holds it.
bool customerCaseMatches(const CustomerCase& shown, std::string_view query);
std::vector<const CustomerCase*> matchingCases(const CustomerOperations& operations, std::string_view query);

// line1, line2, "postalCode city" and the buyer's countryCode joined by ", ", parts that are not
// non-empty texts skipped.
std::string customerBuyerAddress(const kit::Json& buyerFields);
// The minor units shown with their currency's fraction digits, else "amount" as received, else "".
std::string customerOrderAmount(const CustomerOrderAmount& amount);
// The trimmed note when it has at least 3 characters, else none.
std::optional<std::string> customerCaseNote(std::string_view typed);

// The request ids of status changes whose outcome is not confirmed, by case: the same revision, target
// and note reuse the id, anything else makes a new one.
class CustomerCaseRequests {
 public:
  std::string requestFor(const std::string& caseId, const kit::Json& revision, const std::string& target,
                         const std::string& note, const std::function<std::string()>& newId);
  void confirmed(const std::string& caseId) { pending_.erase(caseId); }

 private:
  struct Pending {
    std::string fingerprint;
    std::string requestId;
  };
  std::map<std::string, Pending> pending_;
};

}  // namespace talvaris::platform_admin
