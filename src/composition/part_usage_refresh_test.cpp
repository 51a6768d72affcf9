// The product's refresh after a work order's part usage: a member's refreshes the parts projection only,
// an owner's the stock movements first, then the parts; a scope that is no longer current stops it, and
// an organization switch between the two reads leaves the parts unread.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/scope_record.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

using talvaris::testing::OrganizationContextTestWorld;
using talvaris::testing::testOrganization;

// The backend reads of the refresh, in order: "movements" and "parts", by the path each read takes,
// repeated reads of one kind counted once.
std::vector<std::string> readsOf(const kit::backend::testing::FakeBackend& backend) {
  std::vector<std::string> reads;
  for (const kit::http::Request& call : backend.calls()) {
    std::string read;
    if (call.url.find("stock_movement") != std::string::npos) {
      read = "movements";
    } else if (call.url.find("part") != std::string::npos) {
      read = "parts";
    }
    // The reads of one step (a reload after the context moved is the same step).
    if (!read.empty() && (reads.empty() || reads.back() != read)) reads.push_back(read);
  }
  return reads;
}

TEST(PartUsageRefresh, AMembersRefreshesThePartsAnOwnersTheMovementsThenTheParts) {
  struct Case {
    const char* name;
    const char* role;
    bool switchDuring;
    std::vector<std::string> reads;  // of the refresh, after the capabilities' read
    bool stale;
  };
  const std::vector<Case> cases = {
      {"a member", "member", false, {"parts"}, false},
      {"an owner", "owner", false, {"movements", "parts"}, false},
      {"an owner's organization switched after the movements", "owner", true, {"movements"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
    auto root = TalvarisCompositionRoot::create(
        TalvarisPlatformPorts{.backend = kit::backend::Client::create(fake->config(), fake)});
    kit::StateProvider<std::optional<PlatformContext>> context([&c](kit::Ref&) {
      return std::optional<PlatformContext>(
          OrganizationContextTestWorld::context(testOrganization("org-1"), c.role));
    });
    std::vector<kit::Override> overrides = talvarisProductProviderOverrides(*root);
    overrides.push_back(activeOrganizationPlatformContextProvider.overrideWith(
        [&context](kit::Ref& ref) { return ref.watch(context); }));
    kit::ProviderContainer container(std::move(overrides));
    fake->onRpc("list_my_organization_capabilities_for_current_identity",
                [](const kit::Json& params, const auto&) {
                  return kit::Json{{"outcome", "ready"},
                                   {"organization_id", params.at("organization_id_input")},
                                   {"capability_keys", kit::Json::array({"inventory.view"})}};
                });
    fake->onRpc("get_inventory_stock_movements_for_organization", [&](const kit::Json&, const auto&) {
      if (c.switchDuring)
        container.read(context.notifier())
            ->setState(OrganizationContextTestWorld::context(testOrganization("org-2"), c.role));
      return kit::Json::array();
    });
    fake->setTable("parts", kit::Json::array());
    const ScopeRecord scope{container.read(sessionAuthEpochProvider),
                            container.read(activeOrganizationContextSnapshotProvider)};
    ASSERT_TRUE(scope.snapshot.fingerprint.has_value());
    kit::Future<void> refreshed =
        container.read(work_orders::workOrderPartUsageProjectionRefreshProvider)(scope);
    loop.runUntilIdle();
    ASSERT_TRUE(refreshed.isReady());
    EXPECT_EQ(readsOf(*fake), c.reads) << [&] {
      std::string all;
      for (const kit::http::Request& call : fake->calls()) all += call.method + " " + call.url + "\n";
      return all;
    }();
    bool stale = false;
    if (refreshed.hasError()) {
      try {
        std::rethrow_exception(refreshed.error());
      } catch (const StaleActiveOrganizationContextException&) {
        stale = true;
      } catch (...) {
      }
    }
    EXPECT_EQ(stale, c.stale);
  }
}

}  // namespace
}  // namespace talvaris
