// The scope record's widget key: it changes with each part of the scope a screen must start afresh for.
#include "src/organizations/scope_record.h"

#include <gtest/gtest.h>

namespace talvaris {
namespace {

ScopeRecord scopeIn(const char* organization, int epoch = 1, std::int64_t snapshotEpoch = 1) {
  ScopeRecord scope{.epoch = epoch};
  scope.snapshot.epoch = snapshotEpoch;
  if (organization)
    scope.snapshot.fingerprint =
        ActiveOrganizationContextFingerprint{.identityId = ProfileId::require("p1"),
                                             .organizationId = OrganizationId::require(organization),
                                             .membershipRole = "member"};
  return scope;
}

TEST(ScopeRecordKey, ChangesWithTheSessionTheSnapshotAndTheOrganization) {
  const ScopeRecord base = scopeIn("org-1");
  EXPECT_EQ(scopeRecordKey(base), "1|1|org-1");
  struct Row {
    const char* name;
    ScopeRecord other;
  };
  const Row rows[] = {{"another session", scopeIn("org-1", 2)},
                      {"another snapshot", scopeIn("org-1", 1, 2)},
                      {"another organization", scopeIn("org-2")},
                      {"no organization", scopeIn(nullptr)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(scopeRecordKey(row.other), scopeRecordKey(base));
  }
  EXPECT_EQ(scopeRecordKey(scopeIn(nullptr)), "1|1|");
}

TEST(ScopeRecord, HasOnlyItsOwnOrganization) {
  EXPECT_TRUE(scopeIn("org-1").hasOrganization(OrganizationId::require("org-1")));
  EXPECT_FALSE(scopeIn("org-1").hasOrganization(OrganizationId::require("org-2")));
  EXPECT_FALSE(scopeIn(nullptr).hasOrganization(OrganizationId::require("org-1")));
}

}  // namespace
}  // namespace talvaris
