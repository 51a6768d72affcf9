// CostsSummary: the recorded active costs of an organization, or of one target, summed by the backend per
// (currency, amount basis, category). Totals arrive as decimal texts of minor units (sums of many costs
// outgrow 64 bits) and are read into kit::Money, exact to 38 digits; amounts of different groups are never
// added.
//
//   talvaris::costs::CostsSummary summary = talvaris::costs::CostsSummary::fromJson(reply);
//   summary.totals[0].amount.amountText();   // "184467440737095516.16" (PLN)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/big_integer.h"
#include "kit/money/money.h"
#include "src/modules/costs/model/cost_entry.h"

namespace talvaris::costs {

struct CostSummaryTotal {
  std::string currency;
  AmountBasis amountBasis = AmountBasis::unspecified;
  CostCategory category = CostCategory::material;
  kit::Money amount{kit::Currency::of("XXX")};  // in costCurrency(currency)
  kit::BigInteger entryCount;

  // "Invalid Costs summary group", "Unknown amount basis", "Invalid cost category", "Invalid Costs summary
  // integer" (a number value, a sign, a leading zero) or "Costs summary total out of range" (an amount of
  // more than 38 digits, which kit::Money cannot hold).
  static CostSummaryTotal fromJson(const kit::Json& value);
};

struct CostsSummary {
  OrganizationId organizationId;
  std::optional<CostTargetRef> targetRef;  // none: the whole organization
  std::vector<CostSummaryTotal> totals;    // in the reply's order

  // "Invalid Costs summary" (envelope), "Invalid Costs summary object", "Duplicate Costs summary group", or
  // a total's or the target's own message.
  static CostsSummary fromJson(const kit::Json& value);
};

}  // namespace talvaris::costs
