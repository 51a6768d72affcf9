// The strict finance readers and the amount helpers. The order of the checks decides which message a bad
// reply gets.
#include "src/modules/project_finance/model/project_finance_records.h"

#include <set>

#include "kit/core/errors.h"
#include "kit/money/money.h"
#include "kit/text/trim.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_finance {
namespace {

constexpr const char* kTerms = "Invalid finance terms";
// Counts the whole text, a minus sign included.
constexpr std::size_t kIntegerTextLimit = 128;
constexpr std::size_t kReasonLimit = 80;

// A missing member and an explicit null mean the same to the optional fields.
bool financeAbsent(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

// The kind is tested before asInt, so the text "1" or the value true does not pass as version one.
bool isFinanceSchemaOne(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() == 1;
}

bool isFinanceTrue(const kit::Json* value) {
  return value != nullptr && value->isBool() && value->asBool();
}

bool isFinanceId(const kit::Json* value) {
  return value != nullptr && value->isString() && projects::isProjectUuid(value->asString());
}

bool isFinanceCurrency(const kit::Json* value) {
  return value != nullptr && value->isString() && kit::isCurrencyCodeText(value->asString());
}

bool isFinanceText(const kit::Json* value, std::string_view expected) {
  return value != nullptr && value->isString() && value->asString() == expected;
}

// A text member; another kind is a type error, not a format error.
std::string financeText(const kit::Json& object, std::string_view key) {
  const kit::Json* value = object.find(key);
  if (value == nullptr || !value->isString())
    throw kit::FormatError("Expected a text for " + std::string(key));
  return std::string(value->asString());
}

const kit::BigInteger kFinanceLimit(kFinanceAmountLimit);
const kit::BigInteger kFinanceZero(0);

// The figure in `currency` when it fits kit::Money's 38 digits; else kit::FormatError `refusal`.
kit::Money financeMoney(const kit::BigInteger& minor, std::string_view currency, const char* refusal) {
  const std::optional<kit::Money> amount = kit::Money::tryOfMinor(minor, kit::Currency::of(currency));
  if (!amount) throw kit::FormatError(refusal);
  return *amount;
}

// Gives none when either part is missing, so an amount without a currency would vanish silently
// here. Both callers refuse that combination before they call.
std::optional<kit::Money> optionalFinanceMoney(const std::optional<kit::BigInteger>& minor,
                                               const std::optional<std::string>& currency) {
  if (!minor || !currency) return std::nullopt;
  return financeMoney(*minor, *currency, "Finance amount out of range");
}

}  // namespace

std::string_view wireValue(FinanceSourceState state) {
  switch (state) {
    case FinanceSourceState::available:
      return "available";
    case FinanceSourceState::notConfigured:
      return "not_configured";
    case FinanceSourceState::accessDenied:
      return "access_denied";
    case FinanceSourceState::unavailable:
      return "unavailable";
  }
  return "unavailable";
}

std::string describe(FinanceSourceState state) {
  switch (state) {
    case FinanceSourceState::available:
      return "FinanceSourceState.available";
    case FinanceSourceState::notConfigured:
      return "FinanceSourceState.notConfigured";
    case FinanceSourceState::accessDenied:
      return "FinanceSourceState.accessDenied";
    case FinanceSourceState::unavailable:
      return "FinanceSourceState.unavailable";
  }
  return "FinanceSourceState.unavailable";
}

FinanceSourceState parseFinanceSourceState(const kit::Json& value) {
  if (value.isString()) {
    // Matching goes through wireValue, so reading and writing share one spelling. A state added to
    // the enum must be added to this list too, or its wire value is refused.
    for (FinanceSourceState state : {FinanceSourceState::available, FinanceSourceState::notConfigured,
                                     FinanceSourceState::accessDenied, FinanceSourceState::unavailable})
      if (value.asString() == wireValue(state)) return state;
  }
  throw kit::FormatError("Invalid finance source state");
}

kit::Json financeObject(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid finance object");
  return value;
}

kit::BigInteger financeInteger(const kit::Json& value, bool isSigned) {
  if (!value.isString()) throw kit::FormatError("Invalid finance integer");
  const std::string_view text = value.asString();
  std::string_view digits = text;
  // The sign is dropped just for the shape check. Without isSigned it stays and fails the digit
  // test, and a lone "-" leaves no digits and is refused as well.
  if (isSigned && !digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  bool shaped =
      text.size() <= kIntegerTextLimit && !digits.empty() && (digits == "0" || digits.front() != '0');
  for (char c : digits) shaped = shaped && c >= '0' && c <= '9';
  if (!shaped) throw kit::FormatError("Invalid finance integer");
  // Parses text and not digits, so that the sign is kept.
  return kit::BigInteger::parse(text);
}

std::optional<kit::BigInteger> optionalFinanceInteger(const kit::Json* value, bool isSigned) {
  if (financeAbsent(value)) return std::nullopt;
  return financeInteger(*value, isSigned);
}

ProjectFinanceTerms ProjectFinanceTerms::fromJson(const kit::Json& value) {
  // The copy has to stay a named local: the find calls below return pointers into it that are used
  // until the end of the function.
  const kit::Json object = financeObject(value);
  // 1. - 2.
  std::optional<kit::BigInteger> agreed = optionalFinanceInteger(object.find("agreedAmountMinor"));
  std::optional<kit::BigInteger> budget = optionalFinanceInteger(object.find("costBudgetMinor"));
  // Amounts and basis are read ahead of the checks below, so their own messages win over the
  // general one when a reply breaks several rules.
  const AmountBasis basis = amountBasisFromJson(object, "amountBasis");
  // 3.
  const kit::Json* revision = object.find("revision");
  const kit::Json* organizationId = object.find("organizationId");
  const kit::Json* projectId = object.find("projectId");
  // Each pointer is tested before it is read, and the ids are proven to be UUID texts before
  // require takes them below.
  if (!isFinanceSchemaOne(object.find("schemaVersion")) || !isFinanceId(organizationId) ||
      !isFinanceId(projectId) || revision == nullptr || revision->kind() != kit::Json::Kind::integer ||
      revision->asInt() < 0)
    throw kit::FormatError(kTerms);
  ProjectFinanceTerms terms{.organizationId = OrganizationId::require(organizationId->asString()),
                            .projectId = ProjectId::require(projectId->asString()),
                            .revision = revision->asInt(),
                            .amountBasis = basis};
  // 4.
  for (const auto& amount : {agreed, budget})
    if (amount && *amount > kFinanceLimit) throw kit::FormatError(kTerms);
  // 5. - 6.
  const kit::Json* currency = object.find("currency");
  // Currency and basis go with the amounts: one amount is enough to require both, and without an
  // amount neither may be given. A reply with currency "PLN" and two null amounts is refused, and
  // so is an agreed amount whose basis is unspecified.
  if (agreed || budget) {
    if (!isFinanceCurrency(currency) || terms.amountBasis == AmountBasis::unspecified)
      throw kit::FormatError(kTerms);
    terms.currency = std::string(currency->asString());
    // Within the limit, so they fit.
    terms.agreedAmount = optionalFinanceMoney(agreed, terms.currency);
    terms.costBudget = optionalFinanceMoney(budget, terms.currency);
  } else if (!financeAbsent(currency) || terms.amountBasis != AmountBasis::unspecified) {
    throw kit::FormatError(kTerms);
  }
  // 7.
  const kit::Json* updatedAt = object.find("updatedAt");
  if (!financeAbsent(updatedAt)) {
    if (!updatedAt->isString()) throw kit::FormatError(kTerms);
    // The date parser's own error is replaced, so that a bad timestamp reports the same message as
    // the other broken terms.
    try {
      terms.updatedAt = kit::parseIso8601(updatedAt->asString());
    } catch (const kit::Error&) {
      throw kit::FormatError(kTerms);
    }
  }
  // 8.
  if (terms.revision == 0 && (terms.hasAmount() || terms.updatedAt)) throw kit::FormatError(kTerms);
  return terms;
}

ProjectCostTotal ProjectCostTotal::fromJson(const kit::Json& value) {
  const kit::Json object = financeObject(value);
  ProjectCostTotal total;
  total.currency = financeText(object, "currency");
  total.category = financeText(object, "category");
  total.amountBasis = amountBasisFromJson(object, "amountBasis");
  const kit::BigInteger amount = financeInteger(object["amountMinor"]);
  total.entryCount = financeInteger(object["entryCount"]);
  // Zero is refused for both the amount and the count, so a category without costs has to be left
  // out of the list rather than sent as 0. The currency is checked here because financeMoney below
  // builds a kit::Currency from it.
  if (!kit::isCurrencyCodeText(total.currency) ||
      (total.category != "material" && total.category != "labour") || amount <= kFinanceZero ||
      total.entryCount <= kFinanceZero)
    throw kit::FormatError("Invalid cost total");
  total.amount = financeMoney(amount, total.currency, "Invalid cost total");
  return total;
}

ProjectFinanceOverview ProjectFinanceOverview::fromJson(const kit::Json& value) {
  // The nested terms are read first because the rest is measured against them: their ids fix the
  // scope, their currency applies to the calculated figures, and their amounts are what profit and
  // remaining budget are recomputed from.
  const kit::Json object = financeObject(value);
  // 1. - 2.
  ProjectFinanceOverview overview{.terms = ProjectFinanceTerms::fromJson(financeObject(object["terms"]))};
  const ProjectFinanceTerms& terms = overview.terms;
  // The ids of the outer object must equal those in the terms, so that figures of one project are
  // not shown under the terms of another.
  if (!isFinanceSchemaOne(object.find("schemaVersion")) ||
      !isFinanceText(object.find("organizationId"), terms.organizationId.value()) ||
      !isFinanceText(object.find("projectId"), terms.projectId.value()))
    throw kit::FormatError("Finance scope mismatch");
  // 3.
  const kit::Json costs = financeObject(object["costs"]);
  // The three sections must be objects even when their source is unavailable; a section left out
  // is not a way to say that.
  const kit::Json time = financeObject(object["timeCoverage"]);
  const kit::Json calculation = financeObject(object["calculation"]);
  // 4.
  overview.costsState = parseFinanceSourceState(costs["state"]);
  overview.timeState = parseFinanceSourceState(time["state"]);
  // 5. - 7.
  if (overview.costsState == FinanceSourceState::available) {
    // The list is looked at just when costs are available; in another state a list in the reply is
    // ignored and totals stays empty.
    const kit::Json* totals = costs.find("totals");
    if (totals == nullptr || !totals->isArray()) throw kit::FormatError("Expected a list of cost totals");
    std::set<std::string> seen;
    for (const kit::Json& element : totals->elements())
      overview.totals.push_back(ProjectCostTotal::fromJson(financeObject(element)));
    // Comes after the totals are read, so a malformed total is reported ahead of a missing flag.
    if (!isFinanceTrue(costs.find("recordedCostsOnly"))) throw kit::FormatError("Invalid cost projection");
    for (const ProjectCostTotal& total : overview.totals) {
      // Currency, basis and category together identify a total: material costs in PLN may appear
      // once for each basis, but not twice for the same one. Neither the currency code nor the
      // category can contain the colon, so two different totals cannot share a key.
      const std::string key =
          total.currency + ":" + std::string(amountBasisWire(total.amountBasis)) + ":" + total.category;
      if (!seen.insert(key).second) throw kit::FormatError("Duplicate cost total");
    }
  }
  // 8.
  if (overview.timeState == FinanceSourceState::available) {
    // The five figures are read before they are compared, so a malformed one reports "Invalid
    // finance integer" and not a coverage error.
    const kit::BigInteger approved = financeInteger(time["approvedMinutes"]);
    const kit::BigInteger covered = financeInteger(time["coveredMinutes"]);
    const kit::BigInteger unpriced = financeInteger(time["unpricedMinutes"]);
    const kit::BigInteger approvedEntries = financeInteger(time["approvedEntryCount"]);
    const kit::BigInteger unpricedEntries = financeInteger(time["unpricedEntryCount"]);
    // Covered and unpriced minutes must split the approved ones exactly: 90 + 30 fits 120, while
    // 90 + 20 is refused. The entry counts serve this check alone and are not kept.
    if (!isFinanceSchemaOne(time.find("schemaVersion")) || approvedEntries < unpricedEntries ||
        !isFinanceTrue(time.find("recordedTimeOnly")) ||
        !isFinanceText(time.find("organizationId"), terms.organizationId.value()) ||
        !isFinanceText(time.find("projectId"), terms.projectId.value()) || covered + unpriced != approved)
      throw kit::FormatError("Invalid time coverage");
    // Set last and just in this branch, so absent minutes mean that the time source gave none. The
    // test for a time gap below relies on that.
    overview.approvedMinutes = approved;
    overview.coveredMinutes = covered;
    overview.unpricedMinutes = unpriced;
  }
  // 9.
  const kit::Json* complete = calculation.find("complete");
  const kit::Json* reasons = calculation.find("reasons");
  // Later lines dereference complete and reasons without testing them again, which is sound
  // because shaped is true only when both are present and of the right kind.
  bool shaped = isFinanceTrue(calculation.find("recordedCostsOnly")) && complete != nullptr &&
                complete->isBool() && reasons != nullptr && reasons->isArray();
  if (shaped)
    for (const kit::Json& reason : reasons->elements())
      shaped = shaped && reason.isString() && reason.asString().size() <= kReasonLimit;
  if (!shaped) throw kit::FormatError("Invalid finance calculation");
  overview.complete = complete->asBool();
  for (const kit::Json& reason : reasons->elements()) overview.reasons.emplace_back(reason.asString());
  // Known costs are unsigned, so a minus sign is refused. Profit and remaining budget may be
  // negative, as when costs exceed the agreed amount or the budget.
  const std::optional<kit::BigInteger> known = optionalFinanceInteger(calculation.find("knownCostsMinor"));
  const std::optional<kit::BigInteger> profit = optionalFinanceInteger(calculation.find("profitMinor"), true);
  const std::optional<kit::BigInteger> remaining =
      optionalFinanceInteger(calculation.find("budgetRemainingMinor"), true);

  // 10.
  const bool costsMissing = overview.costsState != FinanceSourceState::available;
  // A source that is not configured is no gap, so a project without time recording can still be
  // complete. Available time becomes a gap as soon as some approved minutes have no price.
  const bool timeGap = overview.timeState == FinanceSourceState::accessDenied ||
                       overview.timeState == FinanceSourceState::unavailable ||
                       (overview.unpricedMinutes && *overview.unpricedMinutes > kFinanceZero);
  bool otherReason = false;
  // The two reasons named here do not by themselves make the result incomplete. Any other text
  // does, including one this code does not know, so a new reason from the backend blocks profit
  // until it is handled here.
  for (const std::string& reason : overview.reasons)
    otherReason = otherReason || (reason != "time_not_connected" && reason != "price_missing");
  const bool incomplete = costsMissing || timeGap || otherReason;
  // Turns the amounts back into big integers, so that the differences below are exact and a figure
  // too large for kit::Money can still be compared.
  const auto minorOf = [](const std::optional<kit::Money>& amount) -> std::optional<kit::BigInteger> {
    if (!amount) return std::nullopt;
    return kit::BigInteger::fromInt128(amount->minor());
  };
  const std::optional<kit::BigInteger> agreed = minorOf(terms.agreedAmount);
  const std::optional<kit::BigInteger> budget = minorOf(terms.costBudget);
  // Recomputes the backend's figures instead of taking them over. Agreed 100000 and known costs
  // 60000 allow no profit but 40000; with a budget of 50000 the remainder must be -10000. Complete
  // requires a profit, and a profit requires complete, an agreed amount and known costs. A
  // remaining budget needs the budget and known costs but not complete. An incomplete result may
  // still carry known costs, provided the cost source is available, but neither of the two
  // differences.
  const bool consistent =
      !(costsMissing && (known || profit || remaining)) && !(known && !terms.currency) &&
      !(incomplete && (overview.complete || profit || remaining)) &&
      !(overview.complete && (!profit || costsMissing)) &&
      !(profit && (!overview.complete || !agreed || !known || *profit != *agreed - *known)) &&
      !(remaining && (!budget || !known || *remaining != *budget - *known));
  if (!consistent) throw kit::FormatError("Inconsistent finance calculation");
  // Each figure has the terms' currency here.
  overview.knownCosts = optionalFinanceMoney(known, terms.currency);
  // Passing the consistency check does not bound the size: known costs may have more than 38
  // digits, and such a figure is refused here with "Finance amount out of range".
  overview.profit = optionalFinanceMoney(profit, terms.currency);
  overview.budgetRemaining = optionalFinanceMoney(remaining, terms.currency);
  return overview;
}

std::optional<std::int64_t> parseProjectAmount(std::string_view text, std::string_view currency) {
  const std::string_view trimmed = kit::text::trim(text);
  // Tested before the currency, so an empty field gives none even when the currency is not valid
  // yet.
  if (trimmed.empty()) return std::nullopt;
  if (!kit::isCurrencyCodeText(currency)) throw kit::FormatError("Invalid amount");
  // Exact to 38 digits, so a long digit string is refused as too large, never wrapped into range.
  kit::Int128 minor = 0;
  try {
    minor = kit::Money::parseTyped(trimmed, kit::Currency::of(currency)).minor();
  } catch (const kit::AmountTextError& error) {
    // Malformed and too precise have messages of their own; whatever fault is left is reported as
    // too large.
    if (error.fault() == kit::AmountTextFault::malformed) throw kit::FormatError("Invalid amount");
    if (error.fault() == kit::AmountTextFault::tooPrecise) throw kit::FormatError("Invalid precision");
    throw kit::FormatError("Amount too large");
  }
  // Compared at 128 bits before the cast, so 100000000000000000000 minor units are refused rather
  // than cut down to 64 bits. "12,5" in PLN arrives here as 1250.
  if (minor > kFinanceAmountLimit) throw kit::FormatError("Amount too large");
  return static_cast<std::int64_t>(minor);
}

}  // namespace talvaris::project_finance
