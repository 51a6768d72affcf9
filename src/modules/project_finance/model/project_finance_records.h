// A project's commercial picture as the backend computes it: the terms at one revision, the recorded cost
// totals, the overview with its calculation checks and one page of earlier terms; plus the typed amount's
// reader. Amounts arrive as integer texts of minor units and are read into kit::Money (up to 38 digits);
// readers refuse a reply whose figures do not add up or do not fit.
//
//   ProjectFinanceOverview o = ProjectFinanceOverview::fromJson(reply);    // kit::FormatError on any rule
//   parseProjectAmount("12,5", "PLN");                                     // 1250
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "kit/money/big_integer.h"
#include "kit/money/money.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/shared/values/amount_basis.h"

namespace talvaris::project_finance {

// The largest agreed amount or cost budget, in minor units.
inline constexpr std::int64_t kFinanceAmountLimit = 999'999'999'999;

enum class FinanceSourceState { available, notConfigured, accessDenied, unavailable };
std::string_view wireValue(FinanceSourceState state);
// "FinanceSourceState.available" and so on (diagnostics).
std::string describe(FinanceSourceState state);
// Exactly a wire value; anything else kit::FormatError "Invalid finance source state".
FinanceSourceState parseFinanceSourceState(const kit::Json& value);

// The value when it is a JSON object, else kit::FormatError "Invalid finance object".
kit::Json financeObject(const kit::Json& value);
// A text of at most 128 characters: "0" or digits without a leading zero (with an optional '-' when
// signed). Else (a number, "+5", "05", blanks) kit::FormatError "Invalid finance integer".
kit::BigInteger financeInteger(const kit::Json& value, bool isSigned = false);
// Null or absent gives none, else financeInteger.
std::optional<kit::BigInteger> optionalFinanceInteger(const kit::Json* value, bool isSigned = false);

struct ProjectFinanceTerms {
  OrganizationId organizationId;
  ProjectId projectId;
  std::int64_t revision = 0;               // 0: never saved
  std::optional<kit::Money> agreedAmount;  // in `currency`
  std::optional<kit::Money> costBudget;
  std::optional<std::string> currency;  // exactly when an amount is present
  AmountBasis amountBasis = AmountBasis::unspecified;
  std::optional<kit::DateTime> updatedAt;  // absent at revision 0

  bool hasAmount() const { return agreedAmount || costBudget; }
  // "Invalid finance integer", "Unknown amount basis", then "Invalid finance terms" for every other rule.
  static ProjectFinanceTerms fromJson(const kit::Json& value);
  friend bool operator==(const ProjectFinanceTerms&, const ProjectFinanceTerms&) = default;
};

struct ProjectCostTotal {
  std::string currency;
  std::string category;  // "material" or "labour"
  AmountBasis amountBasis = AmountBasis::unspecified;
  kit::Money amount{kit::Currency::of("XXX")};  // in `currency`, at least one minor unit
  kit::BigInteger entryCount;                   // at least 1
  // "Invalid cost total" (also for an amount past 38 digits) and the integer and basis readers' own
  // messages.
  static ProjectCostTotal fromJson(const kit::Json& value);
  friend bool operator==(const ProjectCostTotal&, const ProjectCostTotal&) = default;
};

struct ProjectFinanceOverview {
  ProjectFinanceTerms terms;
  FinanceSourceState costsState = FinanceSourceState::unavailable;
  FinanceSourceState timeState = FinanceSourceState::unavailable;
  std::vector<ProjectCostTotal> totals;            // empty unless costs are available
  std::optional<kit::BigInteger> approvedMinutes;  // only while time is available
  std::optional<kit::BigInteger> coveredMinutes;
  std::optional<kit::BigInteger> unpricedMinutes;
  bool complete = false;
  std::vector<std::string> reasons;  // text keys; unknown ones are kept
  // In the terms' currency.
  std::optional<kit::Money> knownCosts;
  std::optional<kit::Money> profit;
  std::optional<kit::Money> budgetRemaining;

  // The first broken rule names the error: "Invalid finance object", "Finance scope mismatch", "Invalid
  // finance source state", "Invalid cost projection", "Duplicate cost total", "Invalid time coverage",
  // "Invalid finance calculation", "Inconsistent finance calculation", "Finance amount out of range" (a
  // figure past 38 digits), or a nested reader's.
  static ProjectFinanceOverview fromJson(const kit::Json& value);
};

// One page of earlier terms, newest revision first; nextRevision: the cursor of the older page.
struct ProjectFinanceHistory {
  std::vector<ProjectFinanceTerms> items;
  std::optional<std::int64_t> nextRevision;
};

// Finance amounts as the section shows them, in the texts' language (textLanguage): the digits grouped
// ("." for de, U+00A0 for pl, "," otherwise), the language's decimal separator ("," for pl and de),
// U+2212 before a negative amount, then a space and the code. Edited amounts are formatAmount's default.
inline constexpr kit::intl::AmountFormat kProjectAmountShown{
    .currency = kit::intl::AmountCurrency::codeAfter, .grouping = true, .minusSign = true};
// Trimmed; empty gives none. kit::FormatError "Invalid amount" (bad currency or form), "Invalid precision"
// (more fraction digits than the currency has), "Amount too large" (past kFinanceAmountLimit, whatever the
// number of digits typed). Zero is an amount.
std::optional<std::int64_t> parseProjectAmount(std::string_view text, std::string_view currency);

}  // namespace talvaris::project_finance
