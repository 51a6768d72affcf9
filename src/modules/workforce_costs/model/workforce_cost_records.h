// The two records of the workforce cost integration, read strictly from the backend's replies: a worker's
// hourly labour cost rate and the cost status of one approved time entry. Amounts are kit::Money read from
// the wire's minor units and currency; the client never computes a cost.
//
//   WorkforceCostRate rate = workforceCostRateFromJson(reply["rate"]);   // kit::FormatError when malformed
//   if (rate.configured()) show(rate.hourly.value());
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "kit/money/money.h"
#include "src/shared/values/amount_basis.h"

namespace talvaris::workforce_costs {

inline constexpr std::int64_t kWorkforceRateMaxMinor = 999'999'999'999;

struct WorkforceCostRate {
  bool isConfigured = false;              // "configured" / "unconfigured"
  std::int64_t revision = 0;              // 0 unconfigured, 1 or more configured
  std::optional<kit::Money> hourly{};     // per hour, 1..999,999,999,999 minor units of `currency`
  std::optional<std::string> currency{};  // three upper-case letters
  AmountBasis amountBasis = AmountBasis::unspecified;
  bool configured() const { return isConfigured; }
  friend bool operator==(const WorkforceCostRate&, const WorkforceCostRate&) = default;
};

// The seven cost states, in this order; each is also the text key of its meaning.
inline constexpr std::array<std::string_view, 7> kWorkforceCostStates = {
    "applied",         "rate_missing", "integration_disabled", "below_minor_unit",
    "amount_overflow", "not_approved", "unavailable"};
bool isWorkforceCostState(std::string_view state);

// A time cost's amount on its card: the language's currency pattern with the ISO code ("360,00 PLN").
inline constexpr kit::intl::AmountFormat kTimeCostAmountShown{.currency = kit::intl::AmountCurrency::code};

struct WorkforceCostStatus {
  bool available = false;
  std::string state = "unavailable";
  std::optional<kit::Money> amount{};  // in `currency`, which it needs
  std::optional<std::string> currency{};
  AmountBasis amountBasis = AmountBasis::unspecified;
  std::optional<std::int64_t> rateRevision{};
  std::optional<kit::Money> hourly{};  // the rate it was costed at, in `currency`, which it needs
  friend bool operator==(const WorkforceCostStatus&, const WorkforceCostStatus&) = default;
};

// Not an object: "Invalid workforce costing value". Unconfigured with a revision, amount or currency:
// "Invalid absent rate"; another state, a revision below 1, an amount out of range or a currency not of
// three upper-case letters: "Invalid workforce rate"; a basis other than the four wire words (or missing /
// null): "Unknown amount basis".
WorkforceCostRate workforceCostRateFromJson(const kit::Json& value);
// Not an object: "Invalid workforce costing value"; `available` not a boolean, an unknown state, or
// `available` false with another state than "unavailable": "Invalid time cost state"; the basis as above;
// an optional member of the wrong kind, an amount or rate without a currency: "Invalid time cost state".
WorkforceCostStatus workforceCostStatusFromJson(const kit::Json& value);

// The rate a reconcile uses for an entry: the status's own rate revision and hourly rate (with its
// currency), each taken from the worker's current rate when the status lacks it.
struct EffectiveCostRate {
  std::int64_t revision = 0;
  std::optional<kit::Money> hourly{};
  // A rate the backend can apply: a revision above 0 with an hourly rate.
  bool usable() const { return revision > 0 && hourly.has_value(); }
};
EffectiveCostRate effectiveCostRate(const WorkforceCostStatus& status, const WorkforceCostRate& rate);

// Whether the row offers completing its cost: not "applied" or "unavailable", a usable effective rate.
bool costStatusCanReconcile(const WorkforceCostStatus& status, const WorkforceCostRate& rate);

}  // namespace talvaris::workforce_costs
