// The workforce targets area through the real search: the demo projects and work orders by kind and query,
// pages after a cursor, and who may search and open what.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/modules/workforce_targets/data/workforce_target_search.h"

namespace talvaris::localbackend {

namespace targets_area_test {
namespace {

// The targets area seeds nothing, so the list also names the projects and work_orders areas. A
// test that needs other rights passes them in through prepare.
struct TargetsAreaWorld : SignedInAreaWorld {
  explicit TargetsAreaWorld(const char* email = "owner@demo.talvaris.test",
                            const char* password = "demo-owner-1",
                            const std::function<void(kit::backend::testing::FakeBackend&)>& prepare = {})
      : SignedInAreaWorld(
            {"accounts", "devices", "service_requests", "work_orders", "projects", "workforce_targets"},
            email, password, prepare) {}
  // Failures are named by the code of the BackendError, so the tests compare with bare codes such
  // as "42501".
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<kit::backend::BackendError>(error);
  }
  const OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  // Built from the client of the base world, which is constructed before this member.
  workforce_targets::SupabaseWorkforceTargetSearch search{client};
};

// Lets the rows below vary the rights while the signed-in account stays the same.
void grantMember(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  grantTheMemberJust(backend, keys, 980);
}

TEST(WorkforceTargetsArea, BothKindsOfDemoTargetsAreFoundAndPaged) {
  TargetsAreaWorld world;
  for (const char* ns : {"projects", "machine_service_work_orders"}) {
    SCOPED_TRACE(ns);
    const auto page = world.await(world.search.search(world.org, ns, "", std::nullopt));
    EXPECT_TRUE(page.available);
    // Must stop the test here: the loop below would pass without checking anything on an empty
    // page, and targets[0] is read after it.
    ASSERT_FALSE(page.targets.empty());
    for (const auto& target : page.targets) {
      EXPECT_EQ(target.ns, ns);
      EXPECT_TRUE(target.accessible);
      EXPECT_TRUE(target.label.has_value());
    }
    // After the first target, the rest.
    const auto rest = world.await(world.search.search(world.org, ns, "", page.targets[0].subjectId));
    // Holds while the demo rows of a kind fit on one page. With 51 of them the first page would
    // have 50 and the rest 50 as well, not 49.
    EXPECT_EQ(rest.targets.size(), page.targets.size() - 1);
  }
  // A query narrows by a folded part of the title.
  const auto all = world.await(world.search.search(world.org, "projects", "", std::nullopt));
  const std::string title = *all.targets[0].label;
  // The first four bytes of a real title, put in upper case, so the match has to come from
  // folding. The cast matters because std::toupper is undefined for negative char values.
  std::string upper = title.substr(0, 4);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto found = world.await(world.search.search(world.org, "projects", upper, std::nullopt));
  EXPECT_FALSE(found.targets.empty());
  // Not strictly fewer, since every project title might contain the same four letters.
  EXPECT_LE(found.targets.size(), all.targets.size());
  EXPECT_TRUE(
      world.await(world.search.search(world.org, "projects", "zzz-nothing", std::nullopt)).targets.empty());
}

// Searching and opening are separate rights, so the rows combine them: technicians.manage alone
// finds projects that are not accessible, while projects.view alone may not search at all.
TEST(WorkforceTargetsArea, WhoMaySearchAndOpen) {
  struct Row {
    const char* name;
    const char* email;
    const char* password;
    std::function<void(kit::backend::testing::FakeBackend&)> prepare;
    // An empty string means the search is expected to succeed. Only then is projectsAccessible
    // compared, so its value has no effect in the refused rows.
    const char* failure;
    bool projectsAccessible;
  };
  const Row rows[] = {
      {"the owner", "owner@demo.talvaris.test", "demo-owner-1", {}, "", true},
      {"a manager without projects.view", "member@demo.talvaris.test", "demo-member-1",
       [](auto& b) { grantMember(b, {"technicians.manage"}); }, "", false},
      {"a self-service worker with projects.view", "member@demo.talvaris.test", "demo-member-1",
       [](auto& b) {
         grantMember(b, {"technicians.self_service", "projects.view"});
       },
       "", true},
      {"a member without a workforce right", "member@demo.talvaris.test", "demo-member-1",
       [](auto& b) { grantMember(b, {"projects.view"}); }, "42501", false},
      {"a portal customer", "portal@demo.talvaris.test", "demo-portal-1", {}, "42501", false},
  };
  // Each row gets a world of its own, so the keys granted for one do not carry over to the next.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TargetsAreaWorld world(row.email, row.password, row.prepare);
    // Kept in a variable because the failure is checked first and the value of the same call is
    // read afterwards.
    auto call = world.search.search(world.org, "projects", "", std::nullopt);
    EXPECT_EQ(world.failure(call), row.failure);
    if (std::string(row.failure).empty()) {
      ASSERT_FALSE(call.value().targets.empty());
      EXPECT_EQ(call.value().targets[0].accessible, row.projectsAccessible);
    }
  }
}

// Runs as the owner, who passes the capability check, so the refusal comes from the kind itself.
TEST(WorkforceTargetsArea, AnUnknownKindIsRefused) {
  TargetsAreaWorld world;
  EXPECT_EQ(world.failure(world.search.search(world.org, "rentals", "", std::nullopt)), "22023");
}

}  // namespace
}  // namespace targets_area_test

}  // namespace talvaris::localbackend
