// The customer card page: what a scope may show, the read-only and archived card, the lists' entries and
// paging, and the module action slot with its records section.
#include "src/modules/customers/ui/customer_details_page.h"

#include <gtest/gtest.h>

#include "kit/ui/material/testing/material_tester.h"

#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/testing/customer_card_screen_world.h"
#include "src/modules/customers/ui/customer_module_slot.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_module.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::customers {
namespace {

namespace find = kit::ui::find;
using kit::Json;
using testing::CustomerCardScreenWorld;

// Builds a list entry with the same fixed creation and update time, so no test depends on the
// clock. The id goes through `require`, so pass one it accepts. Everything not set here, such as
// `isPrimary`, `before` or an author, keeps its default, and a test sets what it needs on the
// returned record.
CustomerCardRecord entry(std::string id, std::string kind, Json fields) {
  CustomerCardRecord record{.id = CustomerCardEntryId::require(id)};
  record.recordKind = std::move(kind);
  record.fields = std::move(fields);
  record.createdAt = kit::DateTime::utc(2026, 1, 10, 9);
  record.updatedAt = record.createdAt;
  return record;
}

// Fixes the language to "en", because the tests compare whole English labels such as "Restore".
// `extra` goes to the base constructor, so provider overrides have to exist before the world does;
// they cannot be added later through this type.
struct PageWorld : CustomerCardScreenWorld {
  explicit PageWorld(std::vector<kit::Override> extra = {})
      : CustomerCardScreenWorld("en", {1200, 3000}, std::move(extra)) {}
  // Mounts the page and settles it, so the card's reads have been made by the time this returns.
  // Set the role, `store->card` and `store->onRecords` before calling it.
  void show(std::string organization = testing::kCardOrg, std::string customer = testing::kCardCustomer) {
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .home = [organization, customer](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          // Enters by the route's function with raw strings rather than building the page
          // directly, so trimming and the handling of blank ids are exercised too.
          return customerDetailsPageAt(organization, customer);
        }}));
    tester.pumpAndSettle();
  }
};

// Each row checks both what is shown and how often the store was read: an unavailable card must be
// refused before any read, not loaded and then hidden.
TEST(CustomerDetailsPage, IsUnavailableOutsideItsScope) {
  struct Case {
    const char* name;
    std::string organization;
    std::string role;
    std::set<std::string> keys;
    bool unavailable;
    int reads;
    // Stands last with a default, so rows that vary only the organization or the role can leave it
    // out.
    std::string customer = testing::kCardCustomer;  // the path's id
  };
  // Blank and padded ids are told apart: " \t" trims to nothing and gives an unavailable card with
  // 0 reads, while the card's id with a space on each side trims to the id itself and is read
  // once. The owner rows pass no capability keys and still see the card; the member row holds a
  // key, but not the one for customers.
  const std::vector<Case> cases{
      {"the active organization", testing::kCardOrg, "owner", {}, false, 1},
      {"no customer in the path", testing::kCardOrg, "owner", {}, true, 0, ""},
      {"a blank customer in the path", testing::kCardOrg, "owner", {}, true, 0, " \t"},
      {"a padded customer in the path",
       testing::kCardOrg,
       "owner",
       {},
       false,
       1,
       std::string(" ") + testing::kCardCustomer + " "},
      {"no organization in the query", "", "owner", {}, true, 0},
      {"a blank organization in the query", " ", "owner", {}, true, 0},
      {"a padded organization in the query",
       std::string("\t") + testing::kCardOrg + " ",
       "owner",
       {},
       false,
       1},
      {"another organization in the query", testing::kCardOtherOrg, "owner", {}, true, 0},
      {"a member without customers.view", testing::kCardOrg, "member", {"devices.view"}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per row starts the read count afresh, so `reads` belongs to that row alone.
    PageWorld world;
    world.setRole(c.role, c.keys);
    world.show(c.organization, c.customer);
    EXPECT_EQ(world.has("customer-card-unavailable"), c.unavailable);
    EXPECT_EQ(world.has("customer-card-content"), !c.unavailable);
    EXPECT_EQ(world.store->reads, c.reads);
  }
}

TEST(CustomerDetailsPage, OffersNoChangesOnAReadOnlyCardAndRestoresAnArchivedOne) {
  PageWorld readOnly;
  CustomerCardRead card = testing::customerCardRead();
  card.readOnly = true;
  // The capabilities are cleared along with `readOnly`, so the card is consistent: the notice
  // appears, and the controls for editing, archiving and adding a contact are all gone.
  card.canManage = card.canArchive = card.canEditParty = false;
  readOnly.store->card = card;
  readOnly.show();
  EXPECT_TRUE(readOnly.has("customer-card-read-only"));
  EXPECT_FALSE(readOnly.has("customer-card-edit"));
  EXPECT_FALSE(readOnly.has("customer-card-archive"));
  EXPECT_FALSE(readOnly.has("customer-add-contact"));

  PageWorld archived;
  // Starts again from the fixture; otherwise `readOnly` and the cleared capabilities above would
  // carry over into the archived card.
  card = testing::customerCardRead();
  card.archived = true;
  archived.store->card = card;
  archived.show();
  EXPECT_TRUE(archived.shows("Archived relationship"));
  EXPECT_TRUE(archived.shows("Restore"));
  // Archiving does not make the card read-only: contacts can still be added, unlike on the card
  // above.
  EXPECT_TRUE(archived.has("customer-add-contact"));
}

TEST(CustomerDetailsPage, ShowsEntriesAndPagesThroughThem) {
  PageWorld world;
  // Answers the queries of all the lists, told apart by `kind`. A kind without a branch here, such
  // as activities, gets an empty page with nothing more to load.
  world.store->onRecords = [](const CustomerCardRecordsQuery& q) {
    CustomerCardRecordsPage page;
    if (q.kind == CustomerCardRecordKind::address) {
      // Carries both the separate street fields and the older `line1`, to check below that `line1`
      // is not shown when a street is present.
      page.records.push_back(entry("a-1", "address",
                                   Json{{"role", "delivery"},
                                        {"street", "Długa"},
                                        {"buildingNumber", "5"},
                                        {"line1", "legacy line"},
                                        {"city", "Gdańsk"}}));
    }
    if (q.kind == CustomerCardRecordKind::contact) {
      // The cursor selects the page: without `afterId` the answer is "r-1", Anna Nowak; with it,
      // "r-51", Second page.
      CustomerCardRecord c = entry(q.afterId ? "r-51" : "r-1", "contact",
                                   Json{{"name", q.afterId ? "Second page" : "Anna Nowak"}});
      c.isPrimary = true;
      page.records.push_back(c);
      page.hasMore = !q.afterId;
      // `nextId` is set only when there is more, and names the last entry of this page. The page
      // must send it back as `afterId`, which the final expectation verifies.
      if (page.hasMore) page.nextId = CustomerCardEntryId::require("r-1");
    }
    if (q.kind == CustomerCardRecordKind::history) {
      // No author is set on this change, which is what brings up the "Author unknown (historical
      // data)" text.
      CustomerCardRecord h = entry("c", "relationship", Json::object());
      h.before = Json{{"fields", Json{{"local_alias", "Stary alias"}}}};
      page.records.push_back(h);
    }
    return kit::Future<CustomerCardRecordsPage>::ready(page);
  };
  world.show();
  EXPECT_TRUE(world.shows("Name: Anna Nowak"));
  EXPECT_TRUE(world.shows("Primary entry"));
  EXPECT_TRUE(world.shows("Delivery"));
  EXPECT_TRUE(world.shows("Street: Długa"));
  EXPECT_FALSE(world.shows("Street / address: legacy line"));
  EXPECT_TRUE(world.shows("Author unknown (historical data)"));
  world.tap("customer-next-contact");
  EXPECT_TRUE(world.shows("Name: Second page"));
  EXPECT_TRUE(world.shows("First page"));
  // Must be an ASSERT, since `back()` on an empty vector is undefined. The last query recorded is
  // the one caused by the tap, so its `afterId` is the "r-1" handed out with the first page.
  ASSERT_FALSE(world.store->recordQueries.empty());
  EXPECT_EQ(world.store->recordQueries.back().afterId, "r-1");
}

// What the slot's contribution records, made before the world that binds it.
struct SlotProbes {
  // Shared pointers, because the callbacks keep their own copies and write through them while the
  // test reads the same objects.
  std::shared_ptr<std::vector<std::string>> pushed = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<int> opened = std::make_shared<int>(0);
};

// The order of the bases matters: C++ initializes them as listed, so `pushed` and `opened` exist
// when the constructor hands them to `slotOverrides`. With `PageWorld` first, they would be read
// before construction.
struct SlotWorld : SlotProbes, PageWorld {
  // Static and given the probes as arguments, because it runs while the `PageWorld` base is still
  // waiting to be built.
  static std::vector<kit::Override> slotOverrides(std::shared_ptr<std::vector<std::string>> pushed,
                                                  std::shared_ptr<int> opened) {
    auto spec = std::make_shared<const CustomerModuleRecordsSpec>(CustomerModuleRecordsSpecOptions{
        .sourceModule = ModuleKey("service_requests"),
        .requiredReadCapability = "service_requests.view",
        .titleKey = "moduleServiceRequestsName",
        .fetch =
            [](const CustomerRef& customer, std::optional<std::string>) {
              // The answer repeats the organization and customer it was asked for and the spec's
              // own source module, and its one status, "new", is among `allowedStatuses`. Keep
              // these in step when changing either side.
              return kit::Future<Json>::ready(
                  Json{{"schemaVersion", 1},
                       {"sourceModule", "service_requests"},
                       {"organizationId", customer.organizationId().value()},
                       {"customerId", customer.customerId().value()},
                       {"observedAt", "2026-01-10T09:00:00Z"},
                       {"records", Json::array({Json{{"id", "sr-1"},
                                                     {"sourceRecordId", "sr-1"},
                                                     {"title", "Wyciek z kotła"},
                                                     {"subtitle", nullptr},
                                                     {"status", "new"},
                                                     {"eventId", nullptr},
                                                     {"updatedAt", "2026-01-10T09:00:00Z"}}})},
                       {"hasMore", false},
                       {"nextId", nullptr}});
            },
        .routeFor = [](const CustomerModuleRecord& r) { return "/service-requests/" + r.sourceRecordId; },
        .statusLabel = [](kit::ui::BuildContext&, const std::optional<std::string>&)
            -> std::optional<std::string> { return std::nullopt; },
        .allowedStatuses = {"new"}});
    // Reading and acting need different capabilities: `service_requests.view` for the section,
    // `service_requests.manage` for the button. The slot test below relies on that split.
    auto action = std::make_shared<const CustomerModuleAction>(CustomerModuleActionOptions{
        .key = CustomerModuleActionKey("customer_general_service_request"),
        .requiredModuleKey = ModuleKey("service_requests"),
        .displayNameKey = "customerCreateGeneralRequest",
        .iconKey = "service_requests",
        .sortOrder = 400,
        .open =
            [opened](CustomerModuleOpenArguments) {
              ++*opened;
              return kit::Future<void>::ready();
            },
        .sectionBuilder =
            [spec](const CustomerModuleSectionArguments& a) -> std::shared_ptr<const kit::ui::Widget> {
          // The section's scope is made from the arguments the slot passes in, including the
          // sign-in epoch and the snapshot, so it belongs to the same context as the card around
          // it.
          return kit::ui::make<CustomerModuleRecordsSection>(
              spec, CustomerModuleRecordsScope{CustomerRef(a.customer.serviceCompanyId, a.customer.id),
                                               a.authEpoch, a.snapshot});
        },
        .requiredReadCapability = "service_requests.view",
        .requiredActionCapability = "service_requests.manage",
        .requiresWrite = true});
    // The registry is given a module list containing "service_requests", the key the action
    // requires. The second override records locations instead of navigating, so a test can compare
    // the exact path.
    return {customerModuleActionRegistryProvider.overrideWithValue(
                std::make_shared<const CustomerModuleActionRegistry>(
                    std::vector<std::shared_ptr<const CustomerModuleAction>>{action},
                    ModuleRegistry({std::make_shared<const TalvarisModuleDefinition>(
                        "moduleName", ModuleKey("service_requests"))}))),
            appPushLocationProvider.overrideWithValue(std::function<void(const std::string&)>(
                [pushed](const std::string& l) { pushed->push_back(l); }))};
  }
  SlotWorld() : PageWorld(slotOverrides(pushed, opened)) {}
};

TEST(CustomerCoreDetailsDialog, ShowsTheCardOnlyInTheOrganizationItOpenedIn) {
  struct Case {
    const char* name;
    std::string openedIn;
    bool unavailable;
    int reads;
  };
  const std::vector<Case> cases{
      {"opened in the active organization", testing::kCardOrg, false, 1},
      {"opened for another organization", testing::kCardOtherOrg, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomerCardScreenWorld world;
    ActiveOrganizationContextFingerprint fingerprint =
        *world.tester.container().read(activeOrganizationContextSnapshotProvider).fingerprint;
    // Only the organization is changed; the rest of the fingerprint stays that of the live
    // context. A refusal in the second row therefore comes from the organization alone.
    fingerprint.organizationId = OrganizationId::require(c.openedIn);
    Customer customer = world.store->card->customer;
    kit::ui::material::showDialog<bool>(*world.home, [customer, fingerprint](kit::ui::BuildContext&) {
      return kit::ui::make<CustomerCoreDetailsDialog>(customer, fingerprint);
    });
    world.tester.pumpAndSettle();
    EXPECT_EQ(world.has("customer-card-unavailable"), c.unavailable);
    EXPECT_EQ(world.has("customer-card-content"), !c.unavailable);
    EXPECT_EQ(world.store->reads, c.reads);
  }
  CustomerCardScreenWorld world;
  const ActiveOrganizationContextFingerprint fingerprint =
      *world.tester.container().read(activeOrganizationContextSnapshotProvider).fingerprint;
  Customer customer = world.store->card->customer;
  kit::ui::material::showDialog<bool>(*world.home, [customer, fingerprint](kit::ui::BuildContext&) {
    return kit::ui::make<CustomerCoreDetailsDialog>(customer, fingerprint);
  });
  world.tester.pumpAndSettle();
  // Proves the card was visible first; without this, its absence after the role change would show
  // nothing.
  ASSERT_TRUE(world.has("customer-card-content"));
  // The new role still includes `customers.view`, so the card does not vanish for want of that
  // permission: the open dialog stays bound to the context it was opened in, and that context has
  // changed.
  world.setRole("member", {"customers.view"});
  EXPECT_FALSE(world.has("customer-card-content"));
  EXPECT_TRUE(world.has("customer-card-unavailable"));
}

TEST(CustomerModuleActionSlot, ShowsTheContributionToThoseWhoMayReadItAndOpensItAfterARecheck) {
  SlotWorld owner;
  owner.show();
  ASSERT_TRUE(owner.has("customer_module_action_customer_general_service_request"));
  EXPECT_TRUE(owner.shows("Wyciek z kotła")) << ::testing::PrintToString(owner.tester.texts());
  owner.tap("customer_module_action_customer_general_service_request");
  EXPECT_EQ(*owner.opened, 1);
  // Tapping the record goes through `routeFor`: the `sourceRecordId` "sr-1" becomes
  // "/service-requests/sr-1", pushed exactly once.
  owner.tester.tap(find::text("Wyciek z kotła"));
  owner.tester.pumpAndSettle();
  EXPECT_EQ(*owner.pushed, std::vector<std::string>{"/service-requests/sr-1"});

  SlotWorld reader;
  // May view service requests but not manage them, so the records appear without the button.
  reader.setRole("member", {"customers.view", "service_requests.view"});
  reader.show();
  EXPECT_FALSE(reader.has("customer_module_action_customer_general_service_request"));
  EXPECT_TRUE(reader.shows("Wyciek z kotła"));

  SlotWorld stranger;
  // May open the customer card but not view service requests, so the contribution leaves neither
  // records nor a button.
  stranger.setRole("member", {"customers.view"});
  stranger.show();
  EXPECT_FALSE(stranger.shows("Wyciek z kotła"));
  EXPECT_FALSE(stranger.has("customer_module_action_customer_general_service_request"));

  SlotWorld archived;
  CustomerCardRead card = testing::customerCardRead();
  card.archived = true;
  archived.store->card = card;
  archived.show();
  // The owner's capabilities are unchanged here; the archived card alone removes the action, which
  // is declared with `requiresWrite`, while its records stay readable.
  EXPECT_FALSE(archived.has("customer_module_action_customer_general_service_request"));
  EXPECT_TRUE(archived.shows("Wyciek z kotła"));
}

// The card by keyboard: every control is reached by Tab from the top in reading order; Enter on
// "Edit" opens the form, which Escape closes, giving the focus back to "Edit".
TEST(CustomerDetailsPage, IsUsedByKeyboardFromTheTop) {
  PageWorld world;
  world.show();
  // Compares the complete list, so adding, removing or moving a focusable control on the card
  // means updating it here.
  EXPECT_EQ(kit::ui::material::tabOrder(world.tester),
            (std::vector<std::string>{"Back", "customer-card-edit", "customer-card-archive",
                                      "party-card-copy-id", "customer-add-contact", "customer-add-address",
                                      "customer-add-activity", "customer-activity-filter"}));

  // Tabs until "Edit" has the focus instead of counting presses. The ASSERT leaves the test as
  // soon as a Tab press is not handled.
  while (kit::ui::material::focusedControl(world.tester) != "customer-card-edit")
    ASSERT_TRUE(kit::ui::material::pressKey(world.tester, kit::ui::LogicalKey::tab));
  EXPECT_TRUE(kit::ui::material::pressKey(world.tester, kit::ui::LogicalKey::enter));
  world.tester.pumpAndSettle();
  ASSERT_TRUE(world.has("customer-form-close"));
  EXPECT_TRUE(kit::ui::material::pressKey(world.tester, kit::ui::LogicalKey::escape));
  world.tester.pumpAndSettle();
  EXPECT_FALSE(world.has("customer-form-close"));
  // Closing the form must return the focus to the control that opened it, or a keyboard user would
  // lose their place on the card.
  EXPECT_EQ(kit::ui::material::focusedControl(world.tester), "customer-card-edit");
}

}  // namespace
}  // namespace talvaris::customers
