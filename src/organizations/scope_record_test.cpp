// The scope record's organization and key: a key changes with each of its parts and names no organization
// for a record without one.
#include "src/organizations/scope_record.h"
#include "src/platform/membership_role.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace talvaris {
namespace {

// Checks the organization, matching and key of hand-built records, with no container or provider.
// recordOf leaves the fingerprint out for nullopt and otherwise fixes identity and role, so
// results can differ only through the two epochs and the organization.
ScopeRecord recordOf(int epoch, std::int64_t snapshotEpoch, std::optional<std::string> organization) {
  ScopeRecord scope{.epoch = epoch, .snapshot = {.fingerprint = std::nullopt, .epoch = snapshotEpoch}};
  if (organization) {
    scope.snapshot.fingerprint =
        ActiveOrganizationContextFingerprint{.identityId = ProfileId::require("profile-1"),
                                             .organizationId = OrganizationId::require(*organization),
                                             .membershipRole = MembershipRole::member,
                                             .accessScope = std::nullopt};
  }
  return scope;
}

TEST(ScopeRecordTest, OrganizationIsTheFingerprintsOrNone) {
  EXPECT_EQ(recordOf(1, 2, std::nullopt).organization(), nullptr);
  // Kept in a local because organization() points into the record; a pointer from a temporary
  // would dangle in the next statement.
  const ScopeRecord scope = recordOf(1, 2, "org-a");
  ASSERT_NE(scope.organization(), nullptr);
  EXPECT_EQ(*scope.organization(), OrganizationId::require("org-a"));
}

TEST(ScopeRecordTest, HoldsOnlyItsOwnOrganization) {
  const ScopeRecord scope = recordOf(1, 2, "org-a");
  const ScopeRecord none = recordOf(1, 2, std::nullopt);
  EXPECT_TRUE(scopeRecordHolds(scope, OrganizationId::require("org-a")));
  EXPECT_TRUE(scopeRecordHolds(scope, std::string_view("org-a")));
  EXPECT_FALSE(scopeRecordHolds(scope, OrganizationId::require("org-b")));
  // Row text is compared as sent: no trimming, and a blank one names no organization.
  EXPECT_FALSE(scopeRecordHolds(scope, std::string_view(" org-a")));
  // A missing organization is not treated as an empty text: the null test answers before any
  // comparison.
  EXPECT_FALSE(scopeRecordHolds(none, std::string_view("")));
  EXPECT_FALSE(scopeRecordHolds(none, OrganizationId::require("org-a")));
}

TEST(ScopeRecordTest, KeyFollowsEveryPart) {
  const ScopeRecord base = recordOf(3, 7, "org-a");
  EXPECT_EQ(scopeRecordKey(base), "3|7|org-a");
  // The last separator stays, so the key has three parts even without an organization.
  EXPECT_EQ(scopeRecordKey(recordOf(3, 7, std::nullopt)), "3|7|");
  struct Case {
    const char* name;
    ScopeRecord other;
  };
  // Each case changes one part of the base, so a key that lost a part fails under that case's
  // name: a new auth epoch, for example, must turn "3|7|org-a" into "4|7|org-a".
  const Case cases[] = {
      {"auth epoch", recordOf(4, 7, "org-a")},
      {"snapshot epoch", recordOf(3, 8, "org-a")},
      {"organization", recordOf(3, 7, "org-b")},
      {"no organization", recordOf(3, 7, std::nullopt)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(scopeRecordKey(c.other), scopeRecordKey(base));
  }
}

}  // namespace
}  // namespace talvaris
