// The operator's customer operations reply taken apart once: every case with its search text (made once per
// reply) and its order's amount read into a typed value, and the count of new cases.
//
//   CustomerOperations operations = customerOperationsOf(co_await port->readOperations());
//   const CustomerOrderAmount& amount = operations.cases[0].orderAmount;   // 5 PLN minor: 0.05 PLN
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/money.h"

namespace talvaris::platform_admin {

// An order's amount as its case sends it: "amountMinor" when it is a JSON integer, in the currency's
// fraction digits (two when the currency is missing or not a code), else "amount" as a line shows it.
struct CustomerOrderAmount {
  std::optional<kit::Money> minor{};
  std::string received{};  // without minor units: "amount" as customerValueText writes it ("" when absent)
};
CustomerOrderAmount customerOrderAmountOf(const kit::Json& order);

struct CustomerCase {
  kit::Json raw;                    // the case object as received
  std::string caseId;               // "" when the case has none (it cannot be changed then)
  std::string searchText;           // orderId, content and workflow, lower case
  CustomerOrderAmount orderAmount;  // of its "order"
};

struct CustomerOperations {
  std::vector<CustomerCase> cases;       // in reply order; entries that are not objects are left out
  std::optional<std::int64_t> newCount;  // none unless "newCount" is a JSON integer
};

// Reads the reply loosely: "cases" that is not a list holds none.
CustomerOperations customerOperationsOf(const kit::Json& reply);

// A value as a line shows it: a text as it is, null as "", anything else as its compact JSON.
std::string customerValueText(const kit::Json& value);
// The value's text when it is a non-empty text, else none.
std::optional<std::string> customerText(const kit::Json& value);

}  // namespace talvaris::platform_admin
