// The customer card in the product: the modules' contributions to its slot, their icon check and module
// filter, the registry's order, and the portal section's contact e-mail read from and saved through the
// card store.
#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/composition/testing/product_root.h"
#include "src/core/kernel_argument_error.h"
#include "src/module_entry/module_entry.h"
#include "src/modules/customer_portal/logic/customer_portal_access.h"
#include "src/modules/customer_portal/logic/customer_portal_card_contact.h"
#include "src/modules/customers/testing/customer_card_screen_world.h"
#include "src/modules/customers/testing/fake_customer_card_store.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/modules/customers/ui/customers_contributions.h"
#include "src/modules/devices/ui/device_customer_records.h"
#include "src/modules/service_requests/ui/service_requests_customer_contribution.h"
#include "src/modules/work_orders/ui/work_orders_customer_contribution.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {
namespace {

// Goes through the provider override and asks for three known keys and a non-decreasing sort
// order. The complete list, with its exact order, is pinned down by the tests on the product's
// actions and registry further down.
TEST(CustomerCardBindings, TheCardOffersEveryProductContributionInSortOrder) {
  kit::ManualEventLoop loop;
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.backend = kit::backend::Client::create(backend->config(), backend)});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  std::shared_ptr<const customers::CustomerModuleActionRegistry> registry =
      container.read(customers::customerModuleActionRegistryProvider);
  std::vector<std::string> keys;
  for (const auto& action : registry->actions()) keys.push_back(action->key().value());
  const std::vector<std::string> expected{"customer_cases", "customer_portal_access",
                                          "customer_machine_work_orders"};
  // Uses EXPECT so that one run names all the missing keys.
  for (const std::string& key : expected)
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  // Begins at 1 because each step looks back at i - 1. Ties pass, since the check is "not
  // greater".
  for (size_t i = 1; i < registry->actions().size(); ++i)
    EXPECT_LE(registry->actions()[i - 1]->sortOrder(), registry->actions()[i]->sortOrder());
  // The work orders' entry is a records section, not a dialog.
  for (const auto& action : registry->actions()) {
    // The loop passes over other entries, so this check has an effect only when the key is
    // present, which the search above has established.
    if (action->key().value() != "customer_machine_work_orders") continue;
    EXPECT_FALSE(static_cast<bool>(action->options().open));
    EXPECT_TRUE(static_cast<bool>(action->options().sectionBuilder));
  }
}

using testing::ProductRoot;

// The product's card actions: the contributions of the product's modules to the card's slot, in module
// order, over `client`.
std::vector<std::shared_ptr<const customers::CustomerModuleAction>> productActions(
    std::shared_ptr<kit::backend::Client> client) {
  // The list comes straight from the modules' contributions, neither filtered nor sorted. Tests
  // that need the card's order pass it through buildCustomerModuleActionRegistry.
  return customers::customerCardActionsOf(*slotContributionsOf(talvarisProductModules()), std::move(client));
}

// Keeps the registry's order, so comparing the result with a list checks the order and the content
// together.
std::vector<std::string> keysOf(const customers::CustomerModuleActionRegistry& registry) {
  std::vector<std::string> keys;
  for (const auto& action : registry.actions()) keys.push_back(action->key().value());
  return keys;
}

// Pins the raw contributions before the registry sorts them. The list is deliberately not in sort
// order: customer_cases has 180 and still comes sixth, after the work orders with 500. Moving a
// module in the product's list therefore changes this test, though not the card.
TEST(CustomerCardBindings, TheProductActionsAreTheCardsSevenInModuleOrder) {
  ProductRoot product;
  struct Row {
    std::string key, module;
    std::int64_t sortOrder;
    std::string icon;
  };
  const std::vector<Row> expected{
      {"manage_customer_locations", "locations", 100, "locations"},
      {"customer_devices", "devices", 150, "devices"},
      {"customer_device_analytics", "device_analytics", 300, "analytics"},
      {"customer_general_service_request", "service_requests", 400, "service_requests"},
      {"customer_machine_work_orders", "machine_service_work_orders", 500, "work_orders"},
      {"customer_cases", "customer_cases", 180, "service_requests"},
      {"customer_portal_access", "customer_portal", 200, "portal"}};
  const auto actions = productActions(product.client);
  // Must stop on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(actions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // The key has no extra message, as it is itself the name of the row; the checks below add it
    // to tell the rows apart.
    EXPECT_EQ(actions[i]->key().value(), expected[i].key);
    EXPECT_EQ(actions[i]->requiredModuleKey().value(), expected[i].module) << expected[i].key;
    EXPECT_EQ(actions[i]->sortOrder(), expected[i].sortOrder) << expected[i].key;
    EXPECT_EQ(actions[i]->options().iconKey, expected[i].icon) << expected[i].key;
  }
  // Index 5 is the customer_cases row of the table, which the loop has just confirmed. A change in
  // module order has to be followed here too.
  const auto& cases = *actions[5];
  EXPECT_EQ(cases.options().displayNameKey, "moduleCustomerCasesName");
  EXPECT_EQ(cases.options().requiredReadCapability, std::optional<std::string>("customer_cases.view"));
  // Cases are a read-only section on the card: a capability to view, none to act, no write access,
  // and a section builder in place of an opening function.
  EXPECT_FALSE(cases.options().requiredActionCapability.has_value());
  EXPECT_FALSE(cases.options().requiresWrite);
  EXPECT_FALSE(static_cast<bool>(cases.options().open));
  EXPECT_TRUE(static_cast<bool>(cases.options().sectionBuilder));
  EXPECT_EQ(cases.options().allowedRoleKeys,
            (std::vector<MembershipRole>{MembershipRole::owner, MembershipRole::member}));
}

// Sorting turns the module order into 100, 150, 180, 200, 300, 400, 500. Cases, with 180, thus
// move from sixth place to third, after devices with 150 and before portal access with 200.
TEST(CustomerCardBindings, TheProductRegistryPutsCasesBetweenDevicesAndPortalAccess) {
  ProductRoot product;
  const std::vector<std::string> expected{
      "manage_customer_locations",   "customer_devices",          "customer_cases",
      "customer_portal_access",      "customer_device_analytics", "customer_general_service_request",
      "customer_machine_work_orders"};
  // Built directly from the contributions and the root's own module registry, without any
  // provider.
  EXPECT_EQ(keysOf(*customers::buildCustomerModuleActionRegistry(
                productActions(product.client), *product.root->platform()->moduleRegistry())),
            expected);
  // The bound registry is the same one.
  kit::ProviderContainer container(talvarisProductProviderOverrides(*product.root));
  // Compares keys and their order, not object identity: the container may hold a different
  // registry object.
  EXPECT_EQ(keysOf(*container.read(customers::customerModuleActionRegistryProvider)), expected);
}

// Removes one module at a time and rebuilds from the full list of actions. This works as a check
// of "only its action" because the seven actions require seven different modules, so each round
// must leave exactly six.
TEST(CustomerCardBindings, AMissingModuleDropsOnlyItsActionSilently) {
  ProductRoot product;
  const auto actions = productActions(product.client);
  for (const auto& removedAction : actions) {
    const std::string module = removedAction->requiredModuleKey().value();
    std::shared_ptr<const customers::CustomerModuleActionRegistry> registry;
    // The registry is assigned inside the macro and declared outside it, so it can be examined
    // afterwards. ASSERT is needed because an exception would leave the pointer null for keysOf.
    ASSERT_NO_THROW(registry =
                        customers::buildCustomerModuleActionRegistry(actions, product.modulesWithout(module)))
        << module;
    const std::vector<std::string> keys = keysOf(*registry);
    EXPECT_EQ(keys.size(), actions.size() - 1) << module;
    // The size alone would also fit if the wrong action had been dropped; this makes sure it was
    // the one whose module is gone.
    EXPECT_EQ(std::find(keys.begin(), keys.end(), removedAction->key().value()), keys.end()) << module;
  }
}

// A minimal valid action in which key, module and icon vary. The sort order is the same for all,
// and `open` finishes at once, so neither can be the cause of a failure in the tests below.
customers::CustomerModuleActionOptions actionWithIcon(std::string key, std::string module, std::string icon) {
  return customers::CustomerModuleActionOptions{
      .key = customers::CustomerModuleActionKey(std::move(key)),
      .requiredModuleKey = ModuleKey(std::move(module)),
      .displayNameKey = "moduleDevicesName",
      .iconKey = std::move(icon),
      .sortOrder = 10,
      .open = [](customers::CustomerModuleOpenArguments) { return kit::Future<void>::ready(); }};
}

// Runs lists of actions through the registry and compares the icon key named in the error. The row
// with an absent module shows that icons are checked before the filtering, which would otherwise
// have removed that action. The near miss shows that the match is exact: "work_order" fails
// although "work_orders" is known.
TEST(CustomerCardBindings, AnIconKeyWithoutAPresentationIconFailsTheRegistry) {
  ProductRoot product;
  struct Case {
    const char* name;
    std::vector<std::tuple<std::string, std::string, std::string>> actions;  // key, module, icon
    std::string failingIcon;                                                 // empty: builds
  };
  const std::vector<Case> cases{
      {"every presentable icon",
       {{"a1", "devices", "locations"},
        {"a2", "devices", "portal"},
        {"a3", "devices", "analytics"},
        {"a4", "devices", "service_requests"},
        {"a5", "devices", "devices"},
        {"a6", "devices", "work_orders"}},
       ""},
      {"unknown icon", {{"a1", "devices", "devices"}, {"a2", "devices", "calendar"}}, "calendar"},
      {"unknown icon of an absent module", {{"a1", "no_such_module", "rentals"}}, "rentals"},
      {"the first unknown in list order",
       {{"a1", "devices", "invoice"}, {"a2", "devices", "receipt"}},
       "invoice"},
      {"a near miss", {{"a1", "devices", "work_order"}}, "work_order"},
  };
  // The actions are built afresh for each case, so the cases share no action objects.
  for (const Case& c : cases) {
    std::vector<std::shared_ptr<const customers::CustomerModuleAction>> actions;
    for (const auto& [key, module, icon] : c.actions)
      actions.push_back(
          std::make_shared<const customers::CustomerModuleAction>(actionWithIcon(key, module, icon)));
    const ModuleRegistry modules = product.modulesWithout("");
    if (c.failingIcon.empty()) {
      // The size must equal the input: the icons are accepted and no action is filtered out, which
      // needs "devices" to be among the modules.
      EXPECT_EQ(customers::buildCustomerModuleActionRegistry(actions, modules)->actions().size(),
                c.actions.size())
          << c.name;
      // Leaves the case here, because the rest of the body expects an exception.
      continue;
    }
    // Written as try and catch because the fields of the error are examined, which EXPECT_THROW
    // alone would not allow.
    try {
      customers::buildCustomerModuleActionRegistry(actions, modules);
      // Reached only when no exception was thrown; without it a registry that accepts a bad icon
      // would pass unnoticed.
      ADD_FAILURE() << c.name << ": built";
    } catch (const KernelArgumentError& e) {
      EXPECT_EQ(e.argumentName(), "iconKey") << c.name;
      // For the row with "invoice" and "receipt" both keys are unknown, and the error must name
      // "invoice", the earlier one.
      EXPECT_EQ(e.invalidValue(), c.failingIcon) << c.name;
      EXPECT_EQ(e.message(), "brak mapowania prezentacyjnego iconKey → presentation icon") << c.name;
    }
  }
}

// The two actions share a key but differ in module and icon. Both icons are known and both modules
// are present, so they get past the icon check and the filter, and the duplicate key is the one
// thing left to object to.
TEST(CustomerCardBindings, ARepeatedActionKeyStillFailsAfterFiltering) {
  ProductRoot product;
  std::vector<std::shared_ptr<const customers::CustomerModuleAction>> actions{
      std::make_shared<const customers::CustomerModuleAction>(actionWithIcon("twice", "devices", "devices")),
      std::make_shared<const customers::CustomerModuleAction>(
          actionWithIcon("twice", "locations", "locations"))};
  try {
    customers::buildCustomerModuleActionRegistry(actions, product.modulesWithout(""));
    // Marks the test as failed if the registry is built despite the repeated key.
    ADD_FAILURE() << "built";
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.message(), "duplicate CustomerModuleActionKey in the registry");
  }
}

// `contacts` is initialised from `card`, so their order of declaration matters. Both share the one
// fake store: the tests preset it and inspect it through `card`, and call it through `contacts`.
struct ContactFixture {
  kit::ManualEventLoop loop;
  std::shared_ptr<customers::testing::FakeCustomerCardStore> card =
      std::make_shared<customers::testing::FakeCustomerCardStore>();
  std::shared_ptr<const customer_portal::CustomerPortalContactStore> contacts =
      customer_portal::customerPortalContactStoreOver(card);
};

TEST(CustomerCardBindings, ThePortalContactIsTheCardsRightsAndRevision) {
  ContactFixture f;
  // The argument becomes the card's revision, which the test expects back as 7. Two flags are set
  // and readOnly is left alone, so exchanging any of them with readOnly on the way would be
  // noticed.
  customers::CustomerCardRead read = customers::testing::customerCardRead(7);
  read.canManage = true;
  read.archived = true;
  f.card->card = read;
  kit::Future<customer_portal::CustomerPortalContactCard> answer =
      f.contacts->read(CustomerId::require("c-1"), OrganizationId::require("org-1"));
  // Nothing can be asserted about the answer until the loop has run the coroutine to its end.
  f.loop.runUntilIdle();
  // A hard stop, since value() is meaningful only for a finished future.
  ASSERT_TRUE(answer.isReady());
  EXPECT_EQ(answer.value().revision, 7);
  EXPECT_TRUE(answer.value().canManage);
  EXPECT_TRUE(answer.value().archived);
  EXPECT_FALSE(answer.value().readOnly);
}

// Covers both outcomes of a save with one store: first the exact command that is sent, then an
// error from the store, which has to come back through the returned future.
TEST(CustomerCardBindings, SavingTheContactIsOneRelationshipUpdateAndItsFailureIsKept) {
  ContactFixture f;
  kit::Future<void> saved = f.contacts->updateEmail(
      customer_portal::CustomerPortalContactUpdate{.customerId = CustomerId::require("c-1"),
                                                   .organizationId = OrganizationId::require("org-1"),
                                                   .expectedRevision = 4,
                                                   .email = "a@b.pl",
                                                   .requestId = "req-1"});
  f.loop.runUntilIdle();
  ASSERT_TRUE(saved.isReady());
  EXPECT_FALSE(saved.hasError());
  // Proves that the save is a single command and guards the access to the first element.
  ASSERT_EQ(f.card->commands.size(), 1u);
  const customers::CustomerCardCommand& sent = f.card->commands[0];
  EXPECT_EQ(sent.command, "relationship.update");
  EXPECT_EQ(sent.customerId, "c-1");
  EXPECT_EQ(sent.organizationId, "org-1");
  EXPECT_EQ(sent.expectedRevision, 4);
  EXPECT_EQ(sent.requestId, "req-1");
  // Compares the whole payload, so an additional field would fail the test just as a wrong e-mail
  // would.
  EXPECT_EQ(sent.payload, kit::Json::object({{"email", "a@b.pl"}}));

  // Set after the first save has been checked, so only the second save meets the failing store.
  f.card->onCommand = [](const customers::CustomerCardCommand&) {
    return kit::Future<customers::CustomerCardWriteResult>::failed(
        std::make_exception_ptr(kit::StateError("stale")));
  };
  kit::Future<void> refused = f.contacts->updateEmail(
      customer_portal::CustomerPortalContactUpdate{.customerId = CustomerId::require("c-1"),
                                                   .organizationId = OrganizationId::require("org-1"),
                                                   .email = "a@b.pl"});
  f.loop.runUntilIdle();
  ASSERT_TRUE(refused.isReady());
  // The failure must not be lost in updateEmail, which ignores the command's result but not its
  // error.
  EXPECT_TRUE(refused.hasError());
}

// A records page as the card's section reads it: the fetch, then the page checked against its customer.
kit::Future<void> cardRecordsPage(std::shared_ptr<const customers::CustomerModuleRecordsSpec> spec,
                                  customers::CustomerRef customer) {
  // Spec and customer are by-value parameters, so the coroutine frame owns them until the reply is
  // there, even when the calling lambda has already returned. The null optional asks for a page
  // without a preceding id. The parsed page is discarded: what counts is whether parse() throws,
  // which turns the returned future into a failed one.
  const kit::Json reply = co_await spec->options().fetch(customer, std::nullopt);
  (void)spec->parse(reply, customer);
}

// Every records section of the card refuses a page of another organization.
TEST(CustomerCardBindings, TheRecordsPagesRunTheFaultMatrix) {
  testing::StoreTestWorld world;
  const customers::CustomerRef customer = customers::CustomerRef::from("org-1", "c-1");
  // A page with the expected fields, the right module and the right customer; the one mismatch is
  // the organization, "org-2" where the request is for "org-1". A refusal is thus down to the
  // organization and not to a malformed page.
  const auto otherOrganizationsPage = [](const char* module) {
    return kit::Json{{"schemaVersion", 1},
                     {"sourceModule", module},
                     {"organizationId", "org-2"},
                     {"customerId", "c-1"},
                     {"records", kit::Json::array()},
                     {"hasMore", false},
                     {"observedAt", "2026-03-02T10:00:00Z"}};
  };
  // What differs between the three sections: the spec under test, the remote function it calls and
  // the module name its page must carry.
  struct Section {
    const char* name;
    std::shared_ptr<const customers::CustomerModuleRecordsSpec> spec;
    const char* rpc;
    const char* module;
  };
  // The specs are all made over the world's client, so their requests reach the backend that the
  // matrix controls.
  const Section sections[] = {
      {"devices", devices::devicesCustomerRecordsSpec(world.client), "get_devices_customer_records",
       "devices"},
      {"service requests", service_requests::serviceRequestsCustomerRecordsSpec(world.client),
       "get_service_requests_customer_records", "service_requests"},
      {"work orders", work_orders::workOrdersCustomerRecordsSpec(world.client),
       "get_machine_work_orders_customer_records", "machine_service_work_orders"},
  };
  std::vector<testing::StoreFaultRow> rows;
  for (const Section& section : sections) {
    // The path has to match the request the spec sends, "/rest/v1/rpc/" followed by the function
    // name. The lambda copies the spec and the customer, so it does not depend on the loop
    // variable and can be called repeatedly, with a new request each time.
    rows.push_back({{.name = section.name,
                     .method = "POST",
                     .path = std::string("/rest/v1/rpc/") + section.rpc,
                     .foreignReply = otherOrganizationsPage(section.module),
                     .call = [spec = section.spec, customer] { return cardRecordsPage(spec, customer); }},
                    testing::passThroughFaults(testing::FaultOutcome::formatError())});
  }
  // Runs after all rows are collected, so the three sections go through the same matrix in one
  // world.
  testing::runStoreFaultMatrix(world, rows);
}

// The card's work-order records over the fake backend: each status shows its label, none shows none, and a
// status outside the list refuses the page, so nothing of it is shown.
TEST(CustomerCardBindings, TheWorkOrderSectionShowsTheStatusLabelOfEachRecord) {
  struct Row {
    const char* name;
    kit::Json status;
    std::optional<std::string> label;  // none: the page is refused
  };
  // Three kinds of row. The seven known statuses name the label to be shown. The record without a
  // status has a label value that matches none of the seven, so the page appears with no label on
  // it. "on_hold" has no label value, which stands for a refused page.
  const std::vector<Row> rows = {
      {"planned", "planned", "Zaplanowane"},
      {"assigned", "assigned", "Przydzielone"},
      {"in progress", "in_progress", "W realizacji"},
      {"waiting for parts", "waiting_for_parts", "Oczekuje na części"},
      {"waiting for the customer", "waiting_for_customer", "Oczekuje na klienta"},
      {"completed", "completed", "Zakończone"},
      {"cancelled", "cancelled", "Anulowane"},
      {"no status", nullptr, ""},
      {"an unknown status", "on_hold", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Backend, client, action and screen are new for each row, so no page or error from an earlier
    // status can be left on the screen.
    auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
    // The reply repeats the organization and customer ids of the request, so the page belongs to
    // whichever customer the screen shows and passes the ownership check. The status is then the
    // one value that can get it refused. `row` is captured by reference, which holds because it
    // outlives the backend of its round.
    backend->onRpc("get_machine_work_orders_customer_records", [&row](const kit::Json& params, const auto&) {
      return kit::Json{{"schemaVersion", 1},
                       {"sourceModule", "machine_service_work_orders"},
                       {"organizationId", params["organization_id_input"]},
                       {"customerId", params["customer_id_input"]},
                       {"observedAt", "2026-01-10T09:00:00Z"},
                       {"records", kit::Json::array({kit::Json{{"id", "w-1"},
                                                               {"sourceRecordId", "w-1"},
                                                               {"title", "Przegląd kotła"},
                                                               {"status", row.status},
                                                               {"updatedAt", "2026-01-10T09:00:00Z"}}})},
                       {"hasMore", false},
                       {"nextId", nullptr}};
    });
    // Takes the finished action and not just the spec, so fetch, parse, status label and section
    // widget are exercised together.
    const auto action =
        work_orders::workOrdersCustomerAction(kit::backend::Client::create(backend->config(), backend));
    // The language has to be "pl", as the expected labels and the error text are Polish.
    customers::testing::CustomerCardScreenWorld world("pl", {1200, 1200});
    // Customer, snapshot and epoch come from the same screen world, so the section is built for
    // the card that this world holds.
    const customers::CustomerModuleSectionArguments arguments{.customer = world.store->card->customer,
                                                              .snapshot = world.scope().record.snapshot,
                                                              .authEpoch = world.scope().record.epoch};
    // The section builder returns a body, not a screen, so it is placed in a Scaffold inside a
    // MaterialApp. The builder captures the locals by reference; they live until the end of the
    // round.
    world.tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [&](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<kit::ui::material::Scaffold>(
              kit::ui::material::ScaffoldOptions{.body = action->options().sectionBuilder(arguments)});
        }}));
    // The records arrive asynchronously; the checks below need the screen as it is once the fetch
    // and the rebuild are done.
    world.tester.pumpAndSettle();
    // The title and the error text exclude each other: an accepted page shows the record and no
    // error, a refused one the error and no record.
    EXPECT_EQ(world.shows("Przegląd kotła"), row.label.has_value());
    EXPECT_EQ(world.shows("Nie udało się pobrać wpisów. Spróbuj ponownie."), !row.label.has_value());
    for (const char* label : {"Zaplanowane", "Przydzielone", "W realizacji", "Oczekuje na części",
                              "Oczekuje na klienta", "Zakończone", "Anulowane"}) {
      // Goes through all seven labels, so a wrong additional label is caught as well as a missing
      // one. For "planned" the first comparison is true and the other six are false. For "on_hold"
      // the optional is empty and equals no text, so all seven must be absent.
      EXPECT_EQ(world.shows(label), row.label == label) << label;
    }
  }
}

}  // namespace
}  // namespace talvaris
