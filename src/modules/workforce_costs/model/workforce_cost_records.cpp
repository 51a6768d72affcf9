// The strict readers of the rate and cost status records.
#include "src/modules/workforce_costs/model/workforce_cost_records.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/json/readers.h"

namespace talvaris::workforce_costs {
namespace {

// A missing member and an explicit JSON null count as the same thing.
bool absent(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

// Tests the JSON kind, so a number sent as text such as "3" is refused and not converted. Callers
// rely on this check before they call asInt().
bool isInteger(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer;
}

// Compares against plain A to Z: "PLN" passes, while "pln", "PL" and "PLNN" do not. Only the shape
// is checked, not whether such a currency exists.
bool isCurrencyCode(const kit::Json* value) {
  if (value == nullptr || !value->isString()) return false;
  const std::string text(value->asString());
  return text.size() == 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Returns the reference it was given, so the result lives only as long as the caller's value.
const kit::Json& recordObject(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid workforce costing value");
  return value;
}

}  // namespace

// An exact, case-sensitive match: "applied" is known, "Applied" is not.
bool isWorkforceCostState(std::string_view state) {
  return std::find(kWorkforceCostStates.begin(), kWorkforceCostStates.end(), state) !=
         kWorkforceCostStates.end();
}

WorkforceCostRate workforceCostRateFromJson(const kit::Json& value) {
  const kit::Json& object = recordObject(value);
  const kit::Json* state = object.find("state");
  const kit::Json* revision = object.find("revision");
  const kit::Json* rateMinor = object.find("rateMinor");
  const kit::Json* currency = object.find("currency");
  WorkforceCostRate rate;
  // Only an exact "unconfigured" takes this branch. A missing, non-text or unknown state goes to
  // the other one and is refused there as an invalid rate.
  if (state != nullptr && state->isString() && state->asString() == "unconfigured") {
    // The revision must be present and 0; leaving it out is refused as well. The rate and currency
    // may be missing or null.
    if (!isInteger(revision) || revision->asInt() != 0 || !absent(rateMinor) || !absent(currency))
      throw kit::FormatError("Invalid absent rate");
  } else {
    // The && chain stops at the first failure, so each pointer and kind is tested before its value
    // is read; keep that order when adding a condition. For example, revision 3 with 4500 and
    // "PLN" passes and becomes 45.00 PLN an hour, while a rate of 0 is refused.
    const bool valid = state != nullptr && state->isString() && state->asString() == "configured" &&
                       isInteger(revision) && revision->asInt() >= 1 && isInteger(rateMinor) &&
                       rateMinor->asInt() >= 1 && rateMinor->asInt() <= kWorkforceRateMaxMinor &&
                       isCurrencyCode(currency);
    if (!valid) throw kit::FormatError("Invalid workforce rate");
    rate.isConfigured = true;
    rate.revision = revision->asInt();
    rate.currency = std::string(currency->asString());
    rate.hourly = kit::Money::ofMinor(rateMinor->asInt(), kit::Currency::of(*rate.currency));
  }
  // Read after both branches, so an unconfigured rate needs a valid basis too.
  rate.amountBasis = amountBasisFromJson(object, "amountBasis");
  return rate;
}

WorkforceCostStatus workforceCostStatusFromJson(const kit::Json& value) {
  const kit::Json& object = recordObject(value);
  const kit::Json* available = object.find("available");
  const kit::Json* state = object.find("state");
  // The null and kind tests come first because the later conditions dereference both pointers. The
  // last condition works one way only: unavailable with state "applied" is refused, but available
  // with state "unavailable" is accepted.
  if (available == nullptr || !available->isBool() || state == nullptr || !state->isString() ||
      !isWorkforceCostState(state->asString()) ||
      (!available->asBool() && state->asString() != "unavailable"))
    throw kit::FormatError("Invalid time cost state");
  WorkforceCostStatus status;
  status.available = available->asBool();
  status.state = std::string(state->asString());
  constexpr const char* kBad = "Invalid time cost state";
  const kit::json::Refuse refuse = kit::json::refuseWith(kBad);
  // Held as a plain number for now, since Money needs the currency, which is read further down.
  const std::optional<std::int64_t> amountMinor = kit::json::optionalInt(object, "amountMinor", refuse);
  status.rateRevision = kit::json::optionalInt(object, "rateRevision", refuse);
  const std::optional<std::int64_t> rateMinor = kit::json::optionalInt(object, "rateMinor", refuse);
  const kit::Json* currency = object.find("currency");
  // A currency without an amount or rate is accepted; the reverse is refused below.
  if (!absent(currency)) {
    if (!isCurrencyCode(currency)) throw kit::FormatError(kBad);
    status.currency = std::string(currency->asString());
  }
  // With amountMinor 36000 and "PLN" the amount is 360.00 PLN. Without amountMinor the amount
  // stays empty, which is not an error.
  if (amountMinor) {
    if (!status.currency) throw kit::FormatError(kBad);  // an amount of no currency
    status.amount = kit::Money::ofMinor(*amountMinor, kit::Currency::of(*status.currency));
  }
  if (rateMinor) {
    if (!status.currency) throw kit::FormatError(kBad);  // a rate of no currency
    status.hourly = kit::Money::ofMinor(*rateMinor, kit::Currency::of(*status.currency));
  }
  status.amountBasis = amountBasisFromJson(object, "amountBasis");
  return status;
}

// The two members fall back separately. A status with neither, beside a rate at revision 3 and
// 4500 minor units, gives revision 3 and that hourly rate. A status revision that is present wins
// even when it is 0, and the result is then not usable.
EffectiveCostRate effectiveCostRate(const WorkforceCostStatus& status, const WorkforceCostRate& rate) {
  EffectiveCostRate effective;
  effective.revision = status.rateRevision.value_or(rate.revision);
  effective.hourly = status.hourly ? status.hourly : rate.hourly;
  return effective;
}

// The other five states depend on the effective rate alone. With an unconfigured worker and a
// status that carries no rate, the revision is 0 and the hourly rate empty, so the answer is
// false.
bool costStatusCanReconcile(const WorkforceCostStatus& status, const WorkforceCostRate& rate) {
  if (status.state == "applied" || status.state == "unavailable") return false;
  return effectiveCostRate(status, rate).usable();
}

}  // namespace talvaris::workforce_costs
