// Test-only: the ids and JSON of valid workers of one test organization.
//
//   kit::Json reply = talvaris::workforce::testing::workerJson(1);   // an employee of kOrg, no account
#pragma once

#include <cstdio>
#include <string>

#include "kit/json/json.h"
#include "src/modules/workforce/model/organization_worker.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::workforce::testing {

inline constexpr const char* kOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline constexpr const char* kOtherOrg = "6c2a1d3b-8e4f-4b72-8d9c-3f5a7b9e1d02";
inline constexpr const char* kProfile = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b02";

// Ids that differ by their last digits ("...000000000007").
inline std::string workerUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "9a4b6c8d-1e2f-4a3b-8c5d-%012d", n);
  return text;
}
// The worker id as the repository takes it.
inline WorkerId workerIdOf(int n) {
  return WorkerId::require(workerUuidOf(n));
}
inline OrganizationId orgIdOf(const std::string& org = kOrg) {
  return OrganizationId::require(org);
}
inline std::string personUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "3c7a9e21-4b6d-4f8a-9c1e-%012d", n);
  return text;
}
inline std::string invitationUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "1a7e9c3b-5d2f-4e8a-9b6c-%012d", n);
  return text;
}

// The person card of worker n ("Osoba n", source manual).
inline kit::Json personJson(int n, bool accountLinked = false) {
  return talvaris::testing::partyJson({.partyId = personUuidOf(n),
                                       .revision = 2,
                                       .kind = "person",
                                       .displayName = "Osoba " + std::to_string(n),
                                       .source = "manual",
                                       .accountLinked = accountLinked});
}

// A valid active employee of `org` without an account, invitation or details.
inline kit::Json workerJson(int n, const std::string& org = kOrg) {
  return kit::Json{
      {"schemaVersion", 1},
      {"workerId", workerUuidOf(n)},
      {"organizationId", org},
      {"revision", 4},
      {"party", personJson(n)},
      {"jobFunctions", kit::Json::array({kit::Json{{"key", "technician"}, {"displayName", "Technik"}}})},
      {"profileId", nullptr},
      {"accountLinked", false},
      {"invitationId", nullptr},
      {"invitationState", nullptr},
      {"collaborationType", "employee"},
      {"localNotes", "Prawo jazdy kat. B"},
      {"archivedAt", nullptr},
      {"roleDetails", nullptr},
      {"createdAt", "2026-03-01T08:00:00Z"},
      {"updatedAt", "2026-03-02T09:30:00Z"}};
}

inline kit::Json with(const kit::Json& object, std::string_view key, kit::Json value) {
  return kit::JsonObjectBuilder(object).set(key, std::move(value)).build();
}

inline kit::Json without(const kit::Json& object, std::string_view key) {
  return kit::JsonObjectBuilder(object).remove(key).build();
}

// Worker n with a linked account (the person's mark agrees).
inline kit::Json linkedWorkerJson(int n, const std::string& org = kOrg) {
  return with(with(with(workerJson(n, org), "profileId", kProfile), "accountLinked", true), "party",
              personJson(n, true));
}

inline OrganizationWorker workerOf(int n, const std::string& org = kOrg) {
  return OrganizationWorker::fromJson(workerJson(n, org));
}
inline OrganizationWorker workerFrom(const kit::Json& json) {
  return OrganizationWorker::fromJson(json);
}

}  // namespace talvaris::workforce::testing
