// Device analytics: the module's declarations, the strict page reader (a table of refused replies), the
// page provider's context and role checks, and the section's paging, empty cells and device links.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/state/provider_container.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/modules/device_analytics/logic/customer_analytics.h"
#include "src/modules/device_analytics/model/device_analytics_definitions.h"
#include "src/modules/device_analytics/ui/customer_analytics_section.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/dashboard_contribution.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/talvaris_module.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::device_analytics {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;

// Count and cost are taken as JSON values, not numbers, so a case can pass 2.0, -1 or infinity and
// reach the parser with that exact form. The id is repeated in the device name, which lets a UI
// test find row d-1 by the text "Kocioł d-1".
kit::Json analyticsRow(const std::string& id, kit::Json count = kit::Json(2),
                       kit::Json cost = kit::Json(150.5)) {
  return kit::Json{{"device_id", id},
                   {"device_name", "Kocioł " + id},
                   {"repair_count", std::move(count)},
                   {"total_repair_cost", std::move(cost)},
                   {"last_repair_at", "2026-11-02T09:30:00Z"}};
}

// hasMore and nextId are set independently of the rows, so a test can build a page whose cursor
// contradicts its content. The organization and customer ids must stay equal to those in
// pageKey(), because the parser refuses a page of another scope.
kit::Json analyticsPage(std::vector<kit::Json> rows, bool hasMore = false, kit::Json nextId = kit::Json()) {
  kit::JsonArrayBuilder list;
  for (kit::Json& row : rows) list.push(std::move(row));
  return kit::Json{
      {"schemaVersion", 1},          {"sourceModule", "device_analytics"},  {"organizationId", "org-1"},
      {"customerId", "c-1"},         {"rows", std::move(list).build()},     {"hasMore", hasMore},
      {"nextId", std::move(nextId)}, {"observedAt", "2026-12-17T08:00:00Z"}};
}

// This is the scope that a reply is checked against. Changing org-1 or c-1 here without changing
// analyticsPage() would make the well-formed pages fail as foreign ones.
CustomerAnalyticsPageKey pageKey(std::optional<DeviceId> afterId = std::nullopt) {
  return {.afterId = std::move(afterId),
          .customerId = CustomerId::require("c-1"),
          .epoch = 0,
          .organizationId = OrganizationId::require("org-1"),
          .snapshot = {}};
}

// Builds a new page with one key overwritten and leaves the given page as it was, so one good page
// can serve many cases that each differ from it in a single field.
kit::Json replaced(const kit::Json& page, const char* key, kit::Json value) {
  return kit::JsonObjectBuilder(page).set(key, std::move(value)).build();
}

TEST(DeviceAnalyticsModule, DeclaresTheModuleTheTileAndTheCustomerSection) {
  EXPECT_EQ(deviceAnalyticsModule()->key(), ModuleKey("device_analytics"));
  EXPECT_TRUE(deviceAnalyticsModule()->dependencies().contains(ModuleKey("devices")));
  const auto tile = deviceAnalyticsDashboardContribution();
  EXPECT_EQ(tile->metricId(), "device_analytics.recorded_repairs");
  // The exact set is compared, not just membership, so granting the tile to a further role fails
  // here.
  EXPECT_EQ(tile->allowedRoleKeys(), std::set<MembershipRole>{MembershipRole::owner});
  EXPECT_EQ(tile->sortOrder(), 300);
  EXPECT_EQ(tile->titleKey(), "dashboardRepairs");
  // The keys are copied out as plain strings in iteration order, so the comparison below also
  // fixes their order and fails on an additional key.
  std::vector<std::string> refresh;
  for (const ModuleKey& key : tile->refreshOnModuleKeys()) refresh.push_back(key.value());
  EXPECT_EQ(refresh,
            (std::vector<std::string>{"device_analytics", "devices", "machine_service_work_orders"}));
  const auto action = deviceAnalyticsCustomerContribution();
  EXPECT_EQ(action->key().value(), "customer_device_analytics");
  EXPECT_EQ(action->allowedRoleKeys(), std::vector<MembershipRole>{MembershipRole::owner});
  // The section asks for a read capability on devices in addition to the owner role checked above.
  EXPECT_EQ(action->options().requiredReadCapability, std::optional<std::string>("devices.view"));
  EXPECT_EQ(action->sortOrder(), 300);
}

TEST(DeviceAnalyticsModule, TheTileReadsItsRpcAndChecksTheReply) {
  // The fake RPC records each function name with its parameters and answers at once, so the test
  // can check both what was sent and how the reply was read.
  std::vector<std::pair<std::string, kit::Json>> calls;
  DashboardMetricRpc rpc = [&calls](const std::string& function, kit::Json params) {
    calls.emplace_back(function, params);
    return kit::Future<kit::Json>::ready(kit::Json{{"schemaVersion", 1},
                                                   {"metricId", "device_analytics.recorded_repairs"},
                                                   {"definitionVersion", 1},
                                                   {"organizationId", "org-1"},
                                                   {"unit", "count"},
                                                   {"scope", "snapshot"},
                                                   {"period", nullptr},
                                                   {"asOf", "2026-12-17T08:00:00Z"},
                                                   {"status", "ready"},
                                                   {"count", 12}});
  };
  kit::ManualEventLoop loop;
  auto read =
      deviceAnalyticsDashboardContribution()->read(OrganizationId::require("org-1"), std::nullopt, rpc);
  // The reply is ready immediately, but the read may still have continuations queued; running the
  // loop until idle finishes them before the result is inspected.
  loop.runUntilIdle();
  // This is an ASSERT because value() on the next line needs a finished future. The size check
  // below guards calls[0] in the same way.
  ASSERT_TRUE(read.isReady());
  EXPECT_EQ(read.value().value().countValue(), std::optional<std::int64_t>(12));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "get_device_analytics_dashboard_metric_v1");
  // The whole parameter object is compared: with no period given, the organization id is the one
  // parameter sent.
  EXPECT_EQ(calls[0].second, (kit::Json{{"organization_id_input", "org-1"}}));
}

// A page of the source as the page provider reads it.
kit::Future<void> readAnalyticsPage(CustomerAnalyticsSource source) {
  const kit::Json reply =
      co_await source(OrganizationId::require("org-1"), CustomerId::require("c-1"), std::nullopt);
  (void)parseCustomerAnalyticsPage(reply, pageKey());
}

// The customer's page and the tile refuse another organization's answer; every backend fault passes on.
TEST(DeviceAnalyticsModule, TheBackendCallsRunTheFaultMatrix) {
  testing::StoreTestWorld world;
  // Just the backend client is replaced, so the source read from this container is the real one,
  // and its request goes to the test world.
  kit::ProviderContainer container({backendClientProvider.overrideWithValue(world.client)});
  const CustomerAnalyticsSource source = container.read(customerAnalyticsSourceProvider);
  // The client is captured by value, so the callback holds its own handle and does not depend on
  // the world's member.
  const DashboardMetricRpc rpc = [client = world.client](const std::string& function, kit::Json params) {
    return client->rpc(function, std::move(params));
  };
  // Apart from the organization id, this has the same fields and values as the reply accepted in
  // the tile test above, so a refusal can be put down to org-2.
  const kit::Json otherTile{{"schemaVersion", 1},     {"metricId", "device_analytics.recorded_repairs"},
                            {"definitionVersion", 1}, {"organizationId", "org-2"},
                            {"unit", "count"},        {"scope", "snapshot"},
                            {"period", nullptr},      {"asOf", "2026-12-17T08:00:00Z"},
                            {"status", "ready"},      {"count", 12}};
  // Each entry pairs a call with the outcomes expected of it. The foreign reply must end in a
  // format error. The page source returns raw JSON and does not judge it, which is why its entry
  // goes through readAnalyticsPage(), where the parser compares the organization.
  testing::runStoreFaultMatrix(
      world, {
                 {{.name = "customer page",
                   .method = "POST",
                   .path = "/rest/v1/rpc/get_customer_device_analytics_page",
                   .foreignReply = replaced(analyticsPage({analyticsRow("d-1")}), "organizationId", "org-2"),
                   .call = [&] { return readAnalyticsPage(source); }},
                  testing::passThroughFaults(testing::FaultOutcome::formatError())},
                 {{.name = "tile",
                   .method = "POST",
                   .path = "/rest/v1/rpc/get_device_analytics_dashboard_metric_v1",
                   .foreignReply = otherTile,
                   .call =
                       [&] {
                         // The metric itself is of no interest here; the result is discarded and
                         // what counts is whether the read fails and how.
                         return testing::discard(deviceAnalyticsDashboardContribution()->read(
                             OrganizationId::require("org-1"), std::nullopt, rpc));
                       }},
                  testing::passThroughFaults(testing::FaultOutcome::formatError())},
             });
}

TEST(CustomerAnalyticsPage, ReadsRowsInOrderWithTheirValues) {
  // A device without repairs: count 0, cost 0 and a null date. The null must be read as an absent
  // date, not refused like a malformed one.
  kit::Json noDate = kit::JsonObjectBuilder(analyticsRow("d-2", kit::Json(0), kit::Json(0)))
                         .set("last_repair_at", kit::Json())
                         .build();
  // With hasMore set, the cursor has to be the id of the last row. The rows are d-1 and d-2, so
  // d-2 is the value that passes.
  CustomerAnalyticsPage page = parseCustomerAnalyticsPage(
      analyticsPage({analyticsRow("d-1"), noDate}, true, kit::Json("d-2")), pageKey());
  ASSERT_EQ(page.rows.size(), 2u);
  EXPECT_EQ(page.rows[0].deviceId, DeviceId::require("d-1"));
  EXPECT_EQ(page.rows[0].repairCount, 2);
  // The cost arrives as the JSON number 150.5 and is compared as a decimal, so the parser must not
  // leave binary rounding in the amount.
  EXPECT_EQ(page.rows[0].totalRepairCost, kit::Decimal::parse("150.5"));
  // The checks on the two rows together show that the date is optional per row: the first has one
  // and the second has none.
  ASSERT_TRUE(page.rows[0].lastRepairAt);
  EXPECT_FALSE(page.rows[1].lastRepairAt);
  EXPECT_TRUE(page.hasMore);
  EXPECT_EQ(page.nextId, DeviceId::require("d-2"));
}

TEST(CustomerAnalyticsPage, RefusesRepliesThatBreakTheFormat) {
  // The 51 ids run from d-0 to d-50 and are all different, so the page is refused for its length
  // and not for a repeated device.
  std::vector<kit::Json> fiftyOne;
  for (int i = 0; i < 51; ++i) fiftyOne.push_back(analyticsRow("d-" + std::to_string(i)));
  // Removing the key differs from setting it to null or zero: a cost that is not there must not
  // turn into a cost of 0.
  kit::Json withoutCost = kit::JsonObjectBuilder(analyticsRow("d-1")).remove("total_repair_cost").build();
  const kit::Json good = analyticsPage({analyticsRow("d-1")});
  // The expected message is part of each case, because it tells which stage refused the reply: the
  // page's own fields, one of its rows, or the cursor.
  struct Case {
    const char* name;
    kit::Json reply;
    const char* error;
  };
  // Each case breaks one rule. A count of 2.0 is refused although it equals 2, since the count
  // must be a JSON integer. The cost 1234567890.1234567 has 17 significant digits, more than a
  // double reliably keeps. 2026-02-30 has the shape of a date but is not in the calendar. In the
  // last case the rows end with d-2 while the cursor says d-1, which would make the next page
  // repeat a device.
  const std::vector<Case> cases{
      {"not an object", kit::Json::array({}), "Invalid customer analytics page"},
      {"schema version 2", replaced(good, "schemaVersion", kit::Json(2)), "Invalid customer analytics page"},
      {"another module", replaced(good, "sourceModule", kit::Json("devices")),
       "Invalid customer analytics page"},
      {"another organization", replaced(good, "organizationId", kit::Json("org-2")),
       "Invalid customer analytics page"},
      {"another customer", replaced(good, "customerId", kit::Json("c-2")), "Invalid customer analytics page"},
      {"observedAt not a date", replaced(good, "observedAt", kit::Json("yesterday")),
       "Invalid customer analytics page"},
      {"51 rows", analyticsPage(fiftyOne), "Invalid customer analytics page"},
      {"nextId a number", replaced(good, "nextId", kit::Json(5)), "Invalid customer analytics page"},
      {"fractional count", analyticsPage({analyticsRow("d-1", kit::Json(2.0))}),
       "Invalid customer analytics row"},
      {"negative count", analyticsPage({analyticsRow("d-1", kit::Json(-1))}),
       "Invalid customer analytics row"},
      {"infinite cost",
       analyticsPage({analyticsRow("d-1", kit::Json(1), kit::Json(std::numeric_limits<double>::infinity()))}),
       "Invalid customer analytics row"},
      {"missing cost", analyticsPage({withoutCost}), "Invalid customer analytics row"},
      {"cost beyond the digits a double keeps",
       analyticsPage({analyticsRow("d-1", kit::Json(1), kit::Json::parse("1234567890.1234567"))}),
       "Invalid customer analytics row"},
      {"device twice", analyticsPage({analyticsRow("d-1"), analyticsRow("d-1")}),
       "Invalid customer analytics row"},
      {"a blank device id", analyticsPage({analyticsRow(" ")}), "Invalid customer analytics row"},
      {"an empty device id", analyticsPage({analyticsRow("")}), "Invalid customer analytics row"},
      {"malformed last repair",
       analyticsPage(
           {kit::JsonObjectBuilder(analyticsRow("d-1")).set("last_repair_at", "2026-02-30").build()}),
       "Invalid customer analytics row"},
      {"more without rows", analyticsPage({}, true, kit::Json("d-1")), "Invalid analytics cursor"},
      {"cursor not the last row",
       analyticsPage({analyticsRow("d-1"), analyticsRow("d-2")}, true, kit::Json("d-1")),
       "Invalid analytics cursor"},
  };
  for (const Case& c : cases) {
    // The case name is added to failure messages, since all cases share the same assertions.
    SCOPED_TRACE(c.name);
    try {
      (void)parseCustomerAnalyticsPage(c.reply, pageKey());
      // Reached only when the parser returned normally. An exception of a type other than
      // FormatError is not caught here and fails the test through the framework.
      ADD_FAILURE() << "accepted";
    } catch (const kit::FormatError& e) {
      // The exact text is compared, so a reply refused by a different check than the intended one
      // still fails the test.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// Each key the page and its rows need, missing, refuses the page; none is read as a default.
TEST(CustomerAnalyticsPage, EveryRequiredKeyMustBeThere) {
  const std::string page = "Invalid customer analytics page";
  const std::string row = "Invalid customer analytics row";
  std::vector<kit::testing::RequiredMember> members;
  for (const char* key :
       {"schemaVersion", "sourceModule", "organizationId", "customerId", "rows", "hasMore", "observedAt"})
    members.emplace_back(key, page);
  // These paths lead into the first row, so the base page below must hold at least one row. A
  // missing row key must give the row message, not the page message.
  for (const char* key : {"device_id", "device_name", "repair_count", "total_repair_cost"})
    members.push_back({{"rows", 0, key}, row});
  kit::testing::expectMembersRequired(
      analyticsPage({analyticsRow("d-1")}), members, [](const kit::Json& reply) {
        // The parser runs on each altered reply, and its failure is handed back for comparison
        // with the message listed for that key.
        return kit::testing::failureOf([&] { (void)parseCustomerAnalyticsPage(reply, pageKey()); });
      });
}

// A tester with a settable context, module access per key and a scripted page source.
struct AnalyticsApp {
  // Starts as an owner of org-1. The active platform context below watches this provider, so
  // setRole() changes the role seen by the section without rebuilding the tester.
  kit::StateProvider<std::optional<PlatformContext>> context{[](kit::Ref&) {
    return std::optional<PlatformContext>(testing::OrganizationContextTestWorld::context(
        talvaris::testing::testOrganization("org-1"), "owner"));
  }};
  // One entry per call of the page source, in order, where nullopt stands for the first page. Its
  // size is therefore also the number of reads.
  std::vector<std::optional<DeviceId>> sentCursors;
  std::vector<std::string> pushed;
  // By default the first page holds d-1 and a/b and points on to a/b; a request with a cursor gets
  // a final page with d-3. The slash in a/b is there for the link test, where it has to be escaped
  // in the path.
  std::function<kit::Json(const std::optional<DeviceId>&)> answer = [](const std::optional<DeviceId>& after) {
    if (!after) return analyticsPage({analyticsRow("d-1"), analyticsRow("a/b")}, true, kit::Json("a/b"));
    return analyticsPage({analyticsRow("d-3")});
  };
  // Read when module access is evaluated, not when the tester is built, so a test sets it before
  // showing the section.
  bool analyticsAllowed = true;
  // The tester is declared last on purpose of order: its overrides capture this and use the fields
  // above, which are therefore built before it and destroyed after it. For the same reason an
  // AnalyticsApp must not be copied or moved.
  kit::ui::WidgetTester tester{options()};

  // The capability set is overridden as empty, so the owner in these tests sees the rows through
  // the role alone. Of the module keys, only device analytics can be denied; other keys are always
  // allowed.
  kit::ui::WidgetTester::Options options() {
    return {.surfaceSize = {1000, 800},
            .locale = "en",
            .overrides = {
                activeOrganizationPlatformContextProvider.overrideWith(
                    [this](kit::Ref& ref) { return ref.watch(context); }),
                currentOrganizationMemberCapabilityKeysProvider.overrideWith(
                    [](kit::Ref&) { return kit::Future<std::set<std::string>>::ready({}); }),
                currentModuleAccessProvider.overrideWith([this](kit::Ref&, const ModuleKey& key) {
                  return kit::Future<ModuleAccessDecision>::ready(
                      key == deviceAnalyticsModuleKey && !analyticsAllowed
                          ? ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled)
                          : ModuleAccessDecision::allowed());
                }),
                customerAnalyticsSourceProvider.overrideWithValue(CustomerAnalyticsSource(
                    [this](const OrganizationId&, const CustomerId&, std::optional<DeviceId> after) {
                      // The cursor is recorded before the answer is produced, so a read counts
                      // even when its reply turns out to be malformed.
                      sentCursors.push_back(after);
                      // The function is looked up on each call, so a test may replace answer after
                      // the app has been constructed.
                      return kit::Future<kit::Json>::ready(answer(after));
                    })),
                appPushLocationProvider.overrideWithValue(std::function<void(const std::string&)>(
                    [this](const std::string& l) { pushed.push_back(l); })),
            }};
  }
  // Keeps the organization and replaces the role. Call it before show(), which takes the context
  // snapshot that the section is bound to.
  void setRole(const std::string& role) {
    tester.container()
        .read(context.notifier())
        ->setState(testing::OrganizationContextTestWorld::context(
            talvaris::testing::testOrganization("org-1"), role));
    // Lets the providers that depend on the context settle, so that a following show() reads the
    // snapshot of the new role.
    tester.pumpAndSettle();
  }
  // Snapshot and epoch are read once and handed to the section as fixed values. A later change of
  // the session epoch therefore leaves the shown section with the old one, which the link test
  // relies on.
  void show() {
    const ActiveOrganizationContextSnapshot snapshot =
        tester.container().read(activeOrganizationContextSnapshotProvider);
    const int epoch = tester.container().read(sessionAuthEpochProvider);
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [snapshot, epoch](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = customerAnalyticsSection(OrganizationId::require("org-1"), CustomerId::require("c-1"),
                                               snapshot, epoch)});
        }}));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
};

TEST(CustomerAnalyticsSection, PagesForwardAndBackWithTheCursor) {
  AnalyticsApp app;
  app.show();
  ASSERT_TRUE(app.shows("Kocioł d-1")) << ::testing::PrintToString(app.tester.texts());
  EXPECT_TRUE(app.shows("150.5"));
  // On the first page there is nothing to go back to, so the button must be absent. On the last
  // page the same holds for the next button.
  EXPECT_FALSE(app.tester.exists(find::byKey("customer-analytics-first-page")));
  app.tester.tap(find::byKey("customer-analytics-next-page"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Kocioł d-3"));
  EXPECT_FALSE(app.tester.exists(find::byKey("customer-analytics-next-page")));
  app.tester.tap(find::byKey("customer-analytics-first-page"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Kocioł d-1"));
  // Three reads in order: the first page, the page after a/b, and the first page again. The cursor
  // is the nextId of the reply, and going back requests the page anew with no cursor.
  EXPECT_EQ(app.sentCursors,
            (std::vector<std::optional<DeviceId>>{std::nullopt, DeviceId::require("a/b"), std::nullopt}));
}

TEST(CustomerAnalyticsSection, ADeviceNameOpensItsPageOnlyInTheSectionsContext) {
  AnalyticsApp app;
  app.show();
  // The id a/b is used as it stands in the widget key, but in the route its slash becomes %2F, so
  // the id stays one path segment.
  app.tester.tap(find::byKey("customer-analytics-device-a/b"));
  EXPECT_EQ(app.pushed, std::vector<std::string>{"/devices/a%2Fb"});
  // Raising the epoch by one makes the section's own epoch outdated, as after a change of session.
  app.tester.container().read(sessionAuthEpochProvider.notifier())->update([](int e) { return e + 1; });
  app.tester.pump();
  // Both outcomes are accepted: the rows may disappear, or they may remain with links that do
  // nothing. What must not happen is a second push.
  if (app.tester.exists(find::byKey("customer-analytics-device-d-1"))) {
    app.tester.tap(find::byKey("customer-analytics-device-d-1"));
  }
  EXPECT_EQ(app.pushed.size(), 1u);
}

TEST(CustomerAnalyticsSection, AMissingLastRepairShowsNoObservations) {
  AnalyticsApp app;
  // The row is complete except for its null date, so the parser accepts it and the cell has to
  // deal with the missing value.
  app.answer = [](const std::optional<DeviceId>&) {
    return analyticsPage(
        {kit::JsonObjectBuilder(analyticsRow("d-1")).set("last_repair_at", kit::Json()).build()});
  };
  app.show();
  EXPECT_EQ(app.tester.textOf(find::byKey("customer-analytics-last-d-1")), "No observations");
}

TEST(CustomerAnalyticsSection, FailuresShowUnavailableOrFailedAndRetryReadsTheSamePage) {
  struct Case {
    const char* name;
    std::string role;
    bool analyticsAllowed;
    bool malformed;
    const char* shown;
    // Number of source calls expected after the first showing. Zero means that the section gave up
    // before asking the source.
    std::size_t reads;
  };
  // The first two cases are refused by role and by module access, and share one message. The third
  // is allowed to read, but gets a reply that the parser rejects, and shows the message for a
  // failed load.
  for (const Case& c : std::vector<Case>{
           {"a member never reads", "member", true, false, "This card is unavailable in the current context.",
            0},
           {"module not allowed", "owner", false, false, "This card is unavailable in the current context.",
            0},
           {"malformed page", "owner", true, true, "Entries could not be loaded. Try again.", 1},
       }) {
    SCOPED_TRACE(c.name);
    AnalyticsApp app;
    app.analyticsAllowed = c.analyticsAllowed;
    // An empty object lacks all the required keys, so it passes the source and fails in the
    // parser.
    if (c.malformed) app.answer = [](const std::optional<DeviceId>&) { return kit::Json::object(); };
    app.setRole(c.role);
    app.show();
    EXPECT_TRUE(app.shows(c.shown)) << ::testing::PrintToString(app.tester.texts());
    EXPECT_EQ(app.sentCursors.size(), c.reads);
    app.tester.tap(find::byKey("customer-analytics-retry"));
    app.tester.pumpAndSettle();
    // The retry button is there in all three cases. One read becomes two after a retry, while zero
    // stays zero: retrying in a refused context must not reach the source either.
    EXPECT_EQ(app.sentCursors.size(), c.reads * 2);
  }
}

}  // namespace
}  // namespace talvaris::device_analytics
