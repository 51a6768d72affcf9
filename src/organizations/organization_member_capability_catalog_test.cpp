// The capability catalogue's closure rules, who may perform what, and the reply reader of the keys read.
#include "src/organizations/organization_member_capability_catalog.h"

#include <gtest/gtest.h>

#include "src/organizations/organization_member_capabilities_source.h"
#include "src/platform/membership_role.h"

namespace talvaris {
namespace {

using Catalog = OrganizationMemberCapabilityCatalog;
using kit::Json;

// Pins down the catalogue's rules and the strict reading of the capability reply, without a
// backend. The catalogue tests run against the real compiled-in table, so adding, removing or
// regrouping entries can change the expected counts and sets. Permission and reply checks are
// tables of named cases run through one loop each. The reply cases call the parser directly with
// hand-built JSON, always asking for the same organization.
TEST(OrganizationMemberCapabilityCatalog, ClosesUnderImplication) {
  EXPECT_EQ(Catalog::entries().size(), 44u);
  EXPECT_EQ(Catalog::decodeStored({" costs.view ", "costs.view", "nothing.view"}),
            (OrderedTextSet{"costs.view"}));
  // normalize does not trim, so the padded key is unknown to it, while decodeStored above accepts
  // the same text.
  EXPECT_TRUE(Catalog::normalize({" costs.view "}).empty());
  // OrderedTextSet equality compares order as well, so this also fixes the sequence in which
  // implied keys are added.
  EXPECT_EQ(Catalog::normalize({"projects.finance_manage"}),
            (OrderedTextSet{"projects.finance_manage", "projects.finance_view", "projects.view"}));
  // "rentals.view" itself implies "customers.view" and "resources.view", so the pair alone is not
  // closed.
  EXPECT_FALSE(Catalog::isComplete({"rentals.manage", "rentals.view"}));
  EXPECT_TRUE(Catalog::isComplete({"rentals.manage", "rentals.view", "customers.view", "resources.view"}));
  // The result is sorted but not closed: the keys "rentals.view" implies stay out.
  EXPECT_EQ(Catalog::storedKeysForRpc({"rentals.view", "costs.view"}),
            (std::vector<std::string>{"costs.view", "rentals.view"}));
  EXPECT_EQ(Catalog::byKey("devices.service_history_create")->presentationModuleKey, "service_history");
}

TEST(OrganizationMemberCapabilityCatalog, WhoMayPerform) {
  struct Case {
    const char* name;
    std::string key;
    std::set<std::string> granted;
    std::optional<MembershipRole> role;
    bool allowed;
  };
  // The two "pumps.view" rows show the difference between roles: an owner is bound to the
  // catalogue, a member to the grants. The last two rows hold a grant and are still refused, since
  // a grant counts for members only.
  const std::vector<Case> cases = {
      {"owner, catalogue key", "calendar.view", {}, MembershipRole::owner, true},
      {"owner, unknown key", "pumps.view", {}, MembershipRole::owner, false},
      {"member, granted unknown key", "pumps.view", {"pumps.view"}, MembershipRole::member, true},
      {"member, not granted", "devices.view", {}, MembershipRole::member, false},
      {"customer", "devices.view", {"devices.view"}, MembershipRole::customer, false},
      {"no role", "devices.view", {"devices.view"}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // Adds the case name to a failure message, as all rows share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(personCanPerformOrganizationCapability(c.key, c.granted, c.role), c.allowed);
  }
}

TEST(OrganizationMemberCapabilityCatalog, RetainsOfferedKeys) {
  const auto deps = organizationMemberCapabilityOfferModuleDependencies();
  // "locations.manage" requires only its own module; "customers" comes in through the dependency
  // map.
  EXPECT_EQ(organizationMemberCapabilityOfferModuleKeys(*Catalog::byKey("locations.manage"), deps),
            (OrderedTextSet{"locations", "customers"}));
  const std::set<std::string> both{"locations", "customers"};
  // "customers.view" was not passed in; it appears because the kept key implies it.
  EXPECT_EQ(retainOfferedOrganizationMemberCapabilityKeys(both, both, deps, {"locations.manage"}),
            (OrderedTextSet{"locations.manage", "customers.view"}));
  // "customers" is configured but not enabled, which is enough to withdraw a capability of the
  // locations module.
  EXPECT_TRUE(
      retainOfferedOrganizationMemberCapabilityKeys(both, {"locations"}, deps, {"locations.manage"}).empty());
  auto groups = groupOrganizationMemberCapabilitiesByPresentationModule();
  // Fifteen modules own the entries, and "service_history" exists only as a presentation module,
  // which makes sixteen. ASSERT stops the test here, since front and back on an empty vector would
  // be undefined.
  ASSERT_EQ(groups.size(), 16u);
  EXPECT_EQ(groups.front().first, "rentals");
  EXPECT_EQ(groups.back().first, "calendar");
}

TEST(OrganizationMemberCapabilitiesRead, IsReadStrictly) {
  using Outcome = OrganizationMemberCapabilitiesReadOutcome;
  struct Case {
    const char* name;
    Json body;
    Outcome outcome;
    std::set<std::string> keys;
  };
  // The first row shows what is tolerated: blanks around the id and the keys, and a repeated key.
  // The rows with one bad key beside "devices.view" expect an empty set, so a good key must not
  // survive a refused reply. Null keys are ready, whereas missing keys are a failure.
  const std::vector<Case> cases = {
      {"ready",
       {{"outcome", "ready"},
        {"organization_id", " o1 "},
        {"capability_keys", Json::array({" devices.view ", "devices.view"})}},
       Outcome::ready,
       {"devices.view"}},
      {"an unknown key refuses the reply",
       {{"outcome", "ready"},
        {"organization_id", "o1"},
        {"capability_keys", Json::array({"devices.view", "pumps.x"})}},
       Outcome::failure,
       {}},
      {"a key that is no text refuses the reply",
       {{"outcome", "ready"},
        {"organization_id", "o1"},
        {"capability_keys", Json::array({"devices.view", 3})}},
       Outcome::failure,
       {}},
      {"an empty key refuses the reply",
       {{"outcome", "ready"},
        {"organization_id", "o1"},
        {"capability_keys", Json::array({"devices.view", ""})}},
       Outcome::failure,
       {}},
      {"ready, null keys",
       {{"outcome", "ready"}, {"organization_id", "o1"}, {"capability_keys", nullptr}},
       Outcome::ready,
       {}},
      {"ready, keys missing", {{"outcome", "ready"}, {"organization_id", "o1"}}, Outcome::failure, {}},
      {"ready, organization missing",
       {{"outcome", "ready"}, {"capability_keys", Json::array({"devices.view"})}},
       Outcome::failure,
       {}},
      {"ready, blank organization",
       {{"outcome", "ready"}, {"organization_id", " "}, {"capability_keys", Json::array({"devices.view"})}},
       Outcome::failure,
       {}},
      {"another organization",
       {{"outcome", "ready"}, {"organization_id", "o2"}, {"capability_keys", Json::array({"devices.view"})}},
       Outcome::failure,
       {}},
      {"keys not a list",
       {{"outcome", "ready"}, {"organization_id", "o1"}, {"capability_keys", "devices.view"}},
       Outcome::failure,
       {}},
      {"forbidden", {{"outcome", "forbidden"}}, Outcome::forbidden, {}},
      {"needs login", {{"outcome", "needs_login"}}, Outcome::needsLogin, {}},
      {"unknown outcome", {{"outcome", "maybe"}}, Outcome::failure, {}},
      {"not an object", Json::array(), Outcome::failure, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The asked organization is "o1" in every case, so the row replying "o2" fails on the mismatch
    // alone.
    auto result = parseOrganizationMemberCapabilitiesRead(c.body, OrganizationId::require("o1"));
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.capabilityKeys, c.keys);
    // The id is compared for ready only, because the other outcomes leave it unset.
    if (c.outcome == Outcome::ready) EXPECT_EQ(result.organizationId, OrganizationId::require("o1"));
  }
  // A blank organization never reaches the read: it has no id.
  EXPECT_FALSE(OrganizationId::from(" "));
}

}  // namespace
}  // namespace talvaris
