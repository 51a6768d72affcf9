// The values of the invoice draft form: a line item and its checks, the lines read from a stored draft,
// and the payload the form saves. The form computes no amounts: every value travels as text.
//
//   if (!talvaris::finance::isFinanceDecimal(line.quantity)) showRequired();
//   kit::Json fields = talvaris::finance::draftPayload(form);   // currency "PLN", quantity "12.5"
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::finance {

inline constexpr std::size_t kFinanceDraftMaxLines = 100;

// The trimmed text is digits, optionally followed by one "." or "," and one to six digits.
bool isFinanceDecimal(std::string_view text);

struct FinanceDraftLine {
  std::string name;
  std::string quantity = "1";
  std::string unit;
  std::string unitPrice;
  std::string taxRate;

  // Name and unit not blank, quantity, unit price and tax rate decimals.
  bool complete() const;
  // {"name", "quantity", "unit", "unitPrice", "taxRate"}: trimmed, "," in decimals sent as ".".
  kit::Json value() const;
};

// The lines of a stored draft's fields: none stored gives one default line, a null element a default
// line; an element that is not an object: kit::FormatError "Invalid finance record".
std::vector<FinanceDraftLine> draftLinesOf(const kit::Json& fields);

struct FinanceDraftForm {
  std::string currency;
  std::string issueDate;
  std::string saleDate;
  std::string paymentDue;
  std::string priceBasis = "net";
  std::string externalBuyerId;
  std::vector<FinanceDraftLine> lines{FinanceDraftLine{}};

  // Every text present, every line complete, 1 to 100 lines and a counterparty chosen.
  bool complete() const;
};

// {"currency" (trimmed, upper-cased), "issueDate", "saleDate", "paymentDue" (trimmed), "priceBasis",
// "externalBuyerId", "lines"} in this order.
kit::Json draftPayload(const FinanceDraftForm& form);

}  // namespace talvaris::finance
