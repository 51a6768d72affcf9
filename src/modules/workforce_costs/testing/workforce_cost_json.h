// Test-only: the backend's replies of the workforce cost RPCs, for one organization and subject.
//
//   kit::Json reply = talvaris::workforce_costs::testing::rateReply(configuredRateJson(3, 4500, "PLN"));
#pragma once

#include <cstdint>
#include <string>

#include "kit/json/json.h"
#include "src/modules/workforce/model/workforce_ids.h"

namespace talvaris::workforce_costs::testing {

// Builds the JSON of the workforce cost replies in two layers: an inner rate or status object, and
// an envelope with the schema version and the ids it belongs to. The inner objects can be parsed
// alone or moved into an envelope, whose ids default to one organization and subject and can be
// replaced one by one.
inline const std::string kOrg = "11111111-1111-4111-8111-111111111111";
inline const std::string kOtherOrg = "22222222-2222-4222-8222-222222222222";
inline const std::string kWorker = "33333333-3333-4333-8333-333333333333";
inline const std::string kOtherWorker = "44444444-4444-4444-8444-444444444444";
inline const std::string kTime = "55555555-5555-4555-8555-555555555555";
inline const std::string kOtherTime = "66666666-6666-4666-8666-666666666666";
// The time entry as the store takes it.
inline workforce::WorkforceTimeEntryId timeIdOf(const std::string& text = kTime) {
  return workforce::WorkforceTimeEntryId::require(text);
}

inline kit::Json unconfiguredRateJson() {
  // The amount and currency keys are absent here, while the basis is present and null.
  return kit::Json{{"state", "unconfigured"}, {"revision", 0}, {"amountBasis", nullptr}};
}

inline kit::Json configuredRateJson(std::int64_t revision, std::int64_t minor, const std::string& currency,
                                    const std::string& basis = "net") {
  // The values go in unchecked, so a basis such as "unspecified" can be passed as plain text.
  return kit::Json{{"state", "configured"},
                   {"revision", revision},
                   {"rateMinor", minor},
                   {"currency", currency},
                   {"amountBasis", basis}};
}

// The two values are independent, so a caller that passes "unavailable" has to pass false as well.
// An applied cost needs its amount, currency and basis added afterwards.
inline kit::Json costStatusJson(const std::string& state, bool available = true) {
  return kit::Json{{"available", available}, {"state", state}};
}

inline kit::Json rateReply(kit::Json rate, const std::string& org = kOrg,
                           const std::string& worker = kWorker) {
  return kit::Json{
      {"schemaVersion", 1}, {"organizationId", org}, {"workerId", worker}, {"rate", std::move(rate)}};
}

inline kit::Json statusReply(kit::Json status, const std::string& org = kOrg,
                             const std::string& time = kTime) {
  return kit::Json{{"schemaVersion", 1},
                   {"organizationId", org},
                   {"timeEntryId", time},
                   {"costStatus", std::move(status)}};
}

}  // namespace talvaris::workforce_costs::testing
