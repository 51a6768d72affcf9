// The customer operations reply's reader.
#include "src/modules/platform_admin/data/customer_operations_reply.h"

#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"

namespace talvaris::platform_admin {

// Reads the customer operations reply leniently, so that a badly shaped field costs only itself
// and not the whole list. customerOperationsOf walks "cases" and builds each entry from
// customerValueText, customerText and customerOrderAmountOf, which hold no state.
CustomerOrderAmount customerOrderAmountOf(const kit::Json& order) {
  const kit::Json& minor = order["amountMinor"];
  if (!minor.isInteger()) return CustomerOrderAmount{.received = customerValueText(order["amount"])};
  const kit::Json& code = order["currency"];
  const bool known = code.isString() && kit::isCurrencyCodeText(code.asString());
  // The stand-by currency has two digits, so 1999 minor units with no usable code still count as
  // 19.99.
  const kit::Currency currency = known ? kit::Currency::of(code.asString()) : kit::Currency::of("XXX", 2);
  return CustomerOrderAmount{.minor = kit::Money::ofMinor(minor.asInt(), currency)};
}

CustomerOperations customerOperationsOf(const kit::Json& reply) {
  CustomerOperations operations;
  if (const std::optional<std::int64_t> count = kit::json::intIfWithin(reply["newCount"]))
    operations.newCount = *count;
  for (const kit::Json& item : reply["cases"].elements()) {
    if (!item.isObject()) continue;
    const kit::Json& content = item["content"];
    // The spaces keep the end of one part from running into the start of the next, and content
    // that is not an object counts as "{}".
    std::string search = customerValueText(item["orderId"]) + " " +
                         (content.isObject() ? kit::json::compact(content) : std::string("{}")) + " " +
                         customerValueText(item["workflow"]);
    // Lower case here pairs with customerSearchQuery, which lowers the typed text; changing one
    // side alone breaks the match.
    operations.cases.push_back(CustomerCase{.raw = item,
                                            .caseId = customerText(item["caseId"]).value_or(""),
                                            .searchText = kit::text::toLower(search),
                                            .orderAmount = customerOrderAmountOf(item["order"])});
  }
  return operations;
}

// The text check comes first because compact JSON would put quotes around a text.
std::string customerValueText(const kit::Json& value) {
  if (value.isString()) return std::string(value.asString());
  if (value.isNull()) return "";
  return kit::json::compact(value);
}

std::optional<std::string> customerText(const kit::Json& value) {
  if (!value.isString() || value.asString().empty()) return std::nullopt;
  return std::string(value.asString());
}

}  // namespace talvaris::platform_admin
