// The strict reader of a cost summary.
#include "src/modules/costs/model/costs_summary.h"

#include <set>
#include <tuple>

#include "kit/core/errors.h"
#include "src/modules/costs/model/cost_values.h"

namespace talvaris::costs {
namespace {

// Digits without a sign or a leading zero ("0" itself is fine).
kit::BigInteger summaryInteger(const kit::Json* value) {
  // An absent member arrives as nullptr, because both callers pass the result of find() straight
  // in. It fails with the same message as a JSON number.
  if (value == nullptr || !value->isString()) throw kit::FormatError("Invalid Costs summary integer");
  const std::string_view text = value->asString();
  // Decides emptiness and the leading zero first, then the loop clears the flag at the first
  // non-digit. "0" passes; "", "007" and "-5" fail, the last one because '-' is no digit.
  bool digits = !text.empty() && !(text.size() > 1 && text.front() == '0');
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits) throw kit::FormatError("Invalid Costs summary integer");
  return kit::BigInteger::parse(text);
}

// At most 38 digits, as kit::Money holds them; a larger total is refused, never wrapped.
kit::Money summaryAmount(const kit::BigInteger& minor, const kit::Currency& currency) {
  const std::optional<kit::Money> amount = kit::Money::tryOfMinor(minor, currency);
  if (!amount) throw kit::FormatError("Costs summary total out of range");
  return *amount;
}

}  // namespace

// The checks run in a fixed order and the first broken one names the error: currency and basis
// presence, basis value, category, amount, then entry count.
CostSummaryTotal CostSummaryTotal::fromJson(const kit::Json& value) {
  const kit::Json* currency = value.isObject() ? value.find("currency") : nullptr;
  const kit::Json* basis = value.isObject() ? value.find("amountBasis") : nullptr;
  // The currency must pass isCostCurrency here, since costCurrency(total.currency) below relies on
  // a well-formed code.
  if (currency == nullptr || !currency->isString() || !isCostCurrency(currency->asString()) ||
      basis == nullptr || !basis->isString())
    throw kit::FormatError("Invalid Costs summary group");
  CostSummaryTotal total;
  total.currency = std::string(currency->asString());
  total.amountBasis = amountBasisFromJsonValue(*basis);
  const kit::Json* category = value.find("category");
  // An absent category is handed on as JSON null, so parseCostCategory judges both cases and there
  // is no null pointer to dereference.
  total.category = parseCostCategory(category ? *category : kit::Json(nullptr));
  total.amount = summaryAmount(summaryInteger(value.find("amountMinor")), costCurrency(total.currency));
  total.entryCount = summaryInteger(value.find("entryCount"));
  return total;
}

CostsSummary CostsSummary::fromJson(const kit::Json& value) {
  // Gives nullptr for every key when the value is no object, so a reply such as a bare array fails
  // the envelope check below.
  const auto member = [&value](const char* key) { return value.isObject() ? value.find(key) : nullptr; };
  const kit::Json* schema = member("schemaVersion");
  const kit::Json* organizationId = member("organizationId");
  const kit::Json* recordedOnly = member("recordedCostsOnly");
  const kit::Json* target = member("targetRef");
  const kit::Json* totals = member("totals");
  // The kind is tested before asInt() and asBool() read the value. targetRef has to be present
  // even when it is null: a reply that leaves it out is refused, not taken for the whole
  // organization.
  if (schema == nullptr || schema->kind() != kit::Json::Kind::integer || schema->asInt() != 1 ||
      organizationId == nullptr || !organizationId->isString() || !isCostUuid(organizationId->asString()) ||
      recordedOnly == nullptr || !recordedOnly->isBool() || !recordedOnly->asBool() || target == nullptr ||
      totals == nullptr || !totals->isArray())
    throw kit::FormatError("Invalid Costs summary");
  CostsSummary summary{.organizationId = OrganizationId::require(organizationId->asString())};
  if (target->isObject()) {
    summary.targetRef = CostTargetRef::fromJson(*target);
  } else if (!target->isNull()) {
    throw kit::FormatError("Invalid Costs summary object");
  }
  std::set<std::tuple<std::string, AmountBasis, CostCategory>> groups;
  for (const kit::Json& element : totals->elements()) {
    if (!element.isObject()) throw kit::FormatError("Invalid Costs summary object");
    CostSummaryTotal total = CostSummaryTotal::fromJson(element);
    // The key is copied into the set before the total is moved into the list. PLN/net/material may
    // stand beside PLN/gross/material, but a second PLN/net/material throws.
    if (!groups.insert({total.currency, total.amountBasis, total.category}).second)
      throw kit::FormatError("Duplicate Costs summary group");
    summary.totals.push_back(std::move(total));
  }
  return summary;
}

}  // namespace talvaris::costs
