// The visible catalogue source: what it sends, what it refuses before a call, the reply's shape, the
// client-side visibility check, and the store fault matrix.
#include "src/modules/module_catalog/data/visible_commercial_catalog_source.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::module_catalog {
namespace {

using kit::Json;
using testing::FaultOutcome;
// Drives the visible catalogue source against a fake backend whose RPC handler returns canned
// rows. Each test builds a StoreTestWorld, registers the handler, creates a source over the
// world's client and settles the returned future to a value or a failure text. The handler answers
// by function name, while this path is what the call counter and the fault matrix use to find the
// same request, so the two must name the same function.
constexpr const char* kPath = "/rest/v1/rpc/get_visible_platform_modules_for_organization";

// A well-formed row whose id and name derive from the key, so a case states just what it varies:
// key, order and, where it matters, visibility.
Json row(const std::string& key, int order, const char* visibility = "public") {
  return Json{{"id", "id-" + key},      {"module_key", key},          {"name", key},
              {"display_order", order}, {"lifecycle_status", "beta"}, {"visibility", visibility}};
}

// Joins the module keys in list order, so one string comparison checks both content and sorting;
// an empty list gives "".
std::string keysOf(const std::vector<CommercialModuleDefinition>& definitions) {
  std::string keys;
  for (const CommercialModuleDefinition& d : definitions) keys += (keys.empty() ? "" : ",") + d.moduleKey;
  return keys;
}

TEST(VisibleCommercialCatalogSource, SendsTheTrimmedIdAndKeepsTheVisibleRowsSorted) {
  testing::StoreTestWorld world;
  Json sent;
  world.fake->onRpc("get_visible_platform_modules_for_organization", [&](const Json& params, const auto&) {
    sent = params;
    // The rows arrive unsorted on purpose. calendar and costs tie at order 1 and fall back to the
    // key, projects follows with 2, and rentals, whose order 0 would put it first, must be dropped
    // for its visibility.
    return Json::array({row("projects", 2), row("costs", 1), row("calendar", 1),
                        row("rentals", 0, "selected_organizations")});
  });
  SupabaseOrganizationVisibleCommercialCatalogSource source(world.client);
  const auto visible =
      testing::settledValue(world, source.fetchVisibleForOrganization(OrganizationId::require("  org-1 ")));
  EXPECT_EQ(sent, (Json{{"organization_id_input", "org-1"}}));
  EXPECT_EQ(keysOf(visible), "calendar,costs,projects");
}

TEST(VisibleCommercialCatalogSource, RefusesBlanksAndMalformedReplies) {
  struct Case {
    const char* name;
    std::string organizationId;
    Json reply;
    std::string failure;
    // Whether the request should reach the backend: false for ids refused beforehand, true where
    // the reply itself is at fault.
    bool called;
  };
  const Case cases[] = {
      {"an empty id", "", Json::array(), "organizationId: organizationId must not be blank", false},
      {"an id of blanks", "   ", Json::array(), "organizationId: organizationId must not be blank", false},
      {"an object for a list", "org-1", Json{{"id", "x"}},
       "get_visible_platform_modules_for_organization: the reply is not a list", true},
      {"a row that is not an object", "org-1", Json::array({"devices"}),
       "get_visible_platform_modules_for_organization[0]: the row is not an object", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::StoreTestWorld world;
    world.fake->onRpc("get_visible_platform_modules_for_organization",
                      [&](const Json&, const auto&) { return c.reply; });
    SupabaseOrganizationVisibleCommercialCatalogSource source(world.client);
    // The id's text enters here: a blank one is refused before any call.
    const auto fetch = [&]() -> kit::Future<std::vector<CommercialModuleDefinition>> {
      // OrganizationId::require throws while the argument is being built, before there is a
      // future. Turning that exception into a failed future lets settledFailure treat the blank
      // ids and the malformed replies alike.
      try {
        return source.fetchVisibleForOrganization(
            OrganizationId::require(c.organizationId, "organizationId", "organizationId must not be blank"));
      } catch (...) {
        return kit::Future<std::vector<CommercialModuleDefinition>>::failed(std::current_exception());
      }
    };
    EXPECT_EQ(testing::settledFailure(world, fetch()), c.failure);
    // Tells a refusal before the call (0 requests) from a refusal of the reply (exactly 1).
    EXPECT_EQ(world.fake->callsTo("POST", kPath).size(), c.called ? 1u : 0u);
  }
  // A row the definition reader refuses fails the whole read.
  testing::StoreTestWorld world;
  world.fake->onRpc("get_visible_platform_modules_for_organization", [&](const Json&, const auto&) {
    // The first row is valid and the second has nothing but an id, so a reader that skipped bad
    // rows would succeed with "costs" and fail this test.
    return Json::array({row("costs", 1), Json{{"id", "x"}}});
  });
  SupabaseOrganizationVisibleCommercialCatalogSource source(world.client);
  // The wording belongs to the definition reader, so the test asks just for some failure text.
  EXPECT_NE(
      testing::settledFailure(world, source.fetchVisibleForOrganization(OrganizationId::require("org-1"))),
      "");
}

TEST(VisibleCommercialCatalogSource, RunsTheStoreFaultMatrix) {
  testing::StoreTestWorld world;
  world.fake->onRpc("get_visible_platform_modules_for_organization",
                    [](const Json&, const auto&) { return Json::array({row("costs", 1)}); });
  SupabaseOrganizationVisibleCommercialCatalogSource source(world.client);
  std::vector<CommercialModuleDefinition> last;
  // A row that belongs to org-2 and is visible to its origin alone, while the read below is made
  // for org-1.
  Json foreign = Json::array({kit::JsonObjectBuilder(row("devices", 1, "origin_only"))
                                  .set("origin_service_company_id", "org-2")
                                  .build()});
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = kPath,
       .foreignReply = foreign,
       .call =
           [&] {
             kit::Future<std::vector<CommercialModuleDefinition>> read =
                 source.fetchVisibleForOrganization(OrganizationId::require("org-1"));
             read.onComplete([&](const auto& done) {
               // A failed read leaves last as it was, so what published reports is the latest
               // successful result.
               if (done.hasValue()) last = done.value();
             });
             return testing::discard(read);
           },
       .published = [&] { return keysOf(last); }},
      testing::passThroughFaults(FaultOutcome::succeeds()));
  // Another organization's origin-only row never reaches the caller.
  EXPECT_EQ(keysOf(last), "");
}

}  // namespace
}  // namespace talvaris::module_catalog
