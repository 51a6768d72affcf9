// The customers controller, the location controller with its usage guards, and the module definitions.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "src/core/write_failure.h"
#include "src/l10n/testing/keyed_failure_text.h"
#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/customers/logic/customer_controller.h"
#include "src/modules/customers/logic/customer_location_controller.h"
#include "src/modules/customers/logic/location_usage_guard.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/devices/logic/device_location_guard.h"
#include "src/platform/module_offer_dependency_validator.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::customers {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;

// Builds one stored customer. The day sets created_at and updated_at alike, so it must be a day of
// January: 3 gives 2026-01-03T10:00:00. Only a non-null archived_at tells an archived customer
// from an active one; the remaining columns have the same form.
Json customerRowFor(const std::string& id, const std::string& org, const std::string& name, int day,
                    std::optional<std::string> email = std::nullopt, bool archived = false) {
  char created[40];
  std::snprintf(created, sizeof created, "2026-01-%02dT10:00:00+00:00", day);
  return Json{{"id", id},
              {"service_company_id", org},
              {"name", name},
              {"nip", Json()},
              {"email", email ? Json(*email) : Json()},
              {"phone", Json()},
              {"address", "ul. Długa 1, Gdańsk"},
              {"created_at", created},
              {"updated_at", created},
              {"archived_at", archived ? Json("2026-02-01T00:00:00+00:00") : Json()}};
}

// The minute wraps at 60, so large counters still give a valid time: 61 gives 10:01, the same
// stamp as 1. Rows therefore sort by minute only within one run of 60, and equal stamps are normal
// beyond that.
Json locationRowFor(const std::string& id, const std::string& customer, const std::string& name, int minute) {
  char created[40];
  std::snprintf(created, sizeof created, "2026-02-01T10:%02d:00.000000+00:00", minute % 60);
  return Json{{"id", id},
              {"customer_id", customer},
              {"name", name},
              {"address", Json()},
              {"address_components", Json()},
              {"contact_person", Json()},
              {"contact_phone", Json()},
              {"notes", Json()},
              {"created_at", created},
              {"updated_at", created}};
}

// A fake backend with two organizations: org-1 has the active customers c-1 and c-2 and the
// archived c-3, org-2 has only c-9. Tests that go through a controller choose the organization and
// role with setContext, and may replace a table first so that the first load sees it.
struct CustomersWorld : talvaris::testing::OrganizationContextTestWorld {
  explicit CustomersWorld(std::vector<kit::Override> extra = {})
      : OrganizationContextTestWorld(with(std::move(extra))) {
    // The e-mail of c-1 is stored in capitals so that a lower-case search can show that case is
    // ignored.
    backend->setTable("customers",
                      Json::array({customerRowFor("c-1", "org-1", "Ciepłownia Gdańsk", 3, "BIURO@CIEPLO.PL"),
                                   customerRowFor("c-2", "org-1", "Mleczarnia Łowicz", 2),
                                   customerRowFor("c-3", "org-1", "Huta Zawiercie", 1, std::nullopt, true),
                                   customerRowFor("c-9", "org-2", "Obca Spółka", 4)}));
    // The minutes rise from l-1 to l-9, which makes l-2 newer than l-1 and the foreign l-9 the
    // newest of all.
    backend->setTable("customer_locations", Json::array({locationRowFor("l-1", "c-1", "Kotłownia", 1),
                                                         locationRowFor("l-2", "c-2", "Magazyn", 2),
                                                         locationRowFor("l-9", "c-9", "Obcy", 3)}));
    // No device stands at any site until a test puts one there.
    backend->setTable("devices", Json::array());
  }
  // Static because it runs while the base class is still being constructed, when no member
  // function of this object may be called yet.
  static std::vector<kit::Override> with(std::vector<kit::Override> extra) {
    // The usage guard provider throws when it is read unbound, so every world binds the devices
    // guard.
    extra.push_back(devices::productLocationUsageGuardOverride());
    return extra;
  }
  std::vector<std::string> customerNames() {
    std::vector<std::string> names;
    for (const Customer& c : container.read(customerControllerProvider)) names.push_back(c.name);
    return names;
  }
  std::shared_ptr<CustomerController> customers() {
    return container.read(customerControllerProvider.notifier());
  }
  std::shared_ptr<CustomerLocationController> locations() {
    return container.read(customerLocationControllerProvider.notifier());
  }
  // Runs the loop until nothing more can happen, then tells three outcomes apart: an empty text
  // for success, "pending" for a future that still waits, otherwise the Polish failure text. An
  // expected empty text therefore also fails for a change that hangs.
  template <class T>
  std::string errorOf(kit::Future<T> future) {
    loop.runUntilIdle();
    if (!future.hasError()) return future.isReady() ? "" : "pending";
    return talvaris::testing::keyedFailureText(CustomersTexts("pl"), future.error());
  }
};

TEST(CustomerController, LoadsSearchesAndSwitchesToTheArchive) {
  CustomersWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  auto sub = world.container.listen(customerControllerProvider, [] {});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.container.read(customerLoadStateProvider).phase, kit::LoadPhase::ready);
  // c-3 is left out as archived and c-9 as another organization's customer.
  EXPECT_EQ(world.customerNames(), (std::vector<std::string>{"Ciepłownia Gdańsk", "Mleczarnia Łowicz"}));

  struct Search {
    const char* text;
    std::vector<std::string> names;
  };
  // "biuro@" finds the capitalized e-mail, and blanks alone count as no search. Every customer's
  // address contains both Gdańsk and Długa, yet "gdańsk" finds just the one with it in the name
  // and "długa" finds nobody, so the address is not searched.
  for (const Search& s :
       {Search{"biuro@", {"Ciepłownia Gdańsk"}}, Search{"  ", {"Ciepłownia Gdańsk", "Mleczarnia Łowicz"}},
        Search{"gdańsk", {"Ciepłownia Gdańsk"}}, Search{"długa", {}}}) {
    SCOPED_TRACE(s.text);
    world.customers()->search(s.text);
    EXPECT_EQ(world.customerNames(), s.names);
  }
  world.customers()->search("mleczarnia");
  EXPECT_TRUE(world.customers()
                  ->getById(CustomerId::require("c-1"))
                  .has_value());  // hidden by the search, still known

  // Clears the search first, so that the names expected next depend on the switch to the archive
  // alone.
  world.customers()->search("");
  auto archived = world.customers()->setShowingArchived(true);
  world.loop.runUntilIdle();
  EXPECT_EQ(world.customerNames(), std::vector<std::string>{"Huta Zawiercie"});
}

// The old archive read is still open when the organization changes. The new view must take nothing
// from it: no rows, no search text and no archive switch.
TEST(CustomerController, AContextChangeDropsTheOlderReadAndResetsTheView) {
  CustomersWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  auto sub = world.container.listen(customerControllerProvider, [] {});
  world.loop.runUntilIdle();
  world.customers()->search("huta");
  world.backend->inject("GET", "/rest/v1/customers", InjectedFailure::timeout());
  // The injected timeout keeps this read open until releasePending, which leaves room to change
  // the context in the middle of it.
  auto running = world.customers()->setShowingArchived(true);
  world.loop.runUntilIdle();
  // The context must change before the release. The other way round, the read would end under its
  // own organization and nothing stale would arrive.
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  world.backend->releasePending();
  world.loop.runUntilIdle();
  EXPECT_FALSE(world.customers()->showingArchived());
  EXPECT_FALSE(world.customers()->hasActiveSearch());
  // A search for "huta" or the archive switch, if carried over, would hide this active customer,
  // and a late archive reply would show Huta Zawiercie instead.
  EXPECT_EQ(world.customerNames(), std::vector<std::string>{"Obca Spółka"});
}

// The role customer has no organization workspace, so the controller stays idle rather than ending
// in an empty or failed load.
TEST(CustomerController, ACustomerRoleGetsAnIdleListWithoutARead) {
  CustomersWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "customer"));
  auto sub = world.container.listen(customerControllerProvider, [] {});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.container.read(customerLoadStateProvider).phase, kit::LoadPhase::idle);
  // The request log is checked because an empty list alone would not show that the backend was
  // left alone.
  EXPECT_TRUE(world.backend->callsTo("GET", "/rest/v1/customers").empty());
  EXPECT_EQ(world.container.read(customerLoadStateProvider).toString(),
            "CustomerLoadState(CustomerLoadPhase.idle)");
}

// l-9 is the newest row in the table, so a site leaking in from org-2 would appear at the front of
// the list.
TEST(CustomerLocationController, LoadsTheSitesOfActiveCustomersOnly) {
  CustomersWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  auto sub = world.container.listen(customerLocationControllerProvider, [] {});
  world.loop.runUntilIdle();
  std::vector<std::string> ids;
  for (const CustomerLocation& l : world.container.read(customerLocationControllerProvider))
    ids.push_back(l.id.value());
  EXPECT_EQ(ids, (std::vector<std::string>{"l-2", "l-1"}));  // newest first
}

// With no customer ids there is nothing to ask for, so the second read is skipped. The phase is
// empty, not idle, because the load did run in a valid context.
TEST(CustomerLocationController, WithoutActiveCustomersNoSiteIsRead) {
  CustomersWorld world;
  // Replaced before the context is set, so that the load sees no customers.
  world.backend->setTable("customers", Json::array());
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  auto sub = world.container.listen(customerLocationControllerProvider, [] {});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.container.read(customerLocationLoadStateProvider).phase, kit::LoadPhase::empty);
  EXPECT_TRUE(world.backend->callsTo("GET", "/rest/v1/customer_locations").empty());
}

// Calls the store directly, without a controller or an active organization. It covers the split
// into several requests, the merge of their replies and the removal of repeated ids.
TEST(CustomerLocationStore, AskForManyCustomersInChunksAndMergesNewestFirst) {
  CustomersWorld world;
  Json::array();
  kit::JsonArrayBuilder customers, locations;
  std::vector<CustomerId> ids;
  for (int i = 0; i < 250; ++i) {
    std::string id = "c-" + std::to_string(i);
    ids.push_back(CustomerId::require(id));
    // The day runs from 1 to 28 and starts again: i = 27 gives 28, i = 28 gives 1.
    customers.push(customerRowFor(id, "org-1", "Klient " + std::to_string(i), 1 + i % 28));
    locations.push(locationRowFor("l-" + std::to_string(i), id, "Zakład " + std::to_string(i), i));
  }
  ids.push_back(CustomerId::require("c-0"));  // a duplicate asks once
  world.backend->setTable("customer_locations", std::move(locations).build());
  auto store = world.container.read(customerLocationStoreProvider);
  auto read = store->getForCustomers(ids);
  world.loop.runUntilIdle();
  ASSERT_TRUE(read.isReady());
  // At one request per chunk, three requests for 250 distinct ids hold for chunk sizes from 84 to
  // 124; 83 would need four and 125 only two.
  EXPECT_EQ(world.backend->callsTo("GET", "/rest/v1/customer_locations").size(), 3u);
  const std::vector<CustomerLocation>& sites = read.value();
  ASSERT_EQ(sites.size(), 250u);
  // Equal neighbours are allowed because stamps repeat every 60 rows: sites 0, 60 and 120 all have
  // 10:00. Sorted chunks merely joined end to end would fail here, as one ends at 10:00 and the
  // next starts again at 10:59.
  for (std::size_t i = 1; i < sites.size(); ++i) EXPECT_GE(sites[i - 1].createdAt, sites[i].createdAt);
  const CustomerId a = CustomerId::require("a");
  const CustomerId b = CustomerId::require("b");
  const CustomerId c = CustomerId::require("c");
  // With a size of 2, a and b fill the first chunk, the second a is skipped and c opens the next.
  // Splitting before removing repeats would give {a, b} and {a, c}.
  EXPECT_EQ(chunkDistinctIds(std::vector<CustomerId>{a, b, a, c}, 2),
            (std::vector<std::vector<CustomerId>>{{a, b}, {c}}));
}

// The steps build on one world and its request log: refused changes, one accepted move, a context
// change during a deletion, and finally no organization at all.
TEST(CustomerLocationController, ChangesCheckTheCustomerAndTheContext) {
  CustomersWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  auto sub = world.container.listen(customerLocationControllerProvider, [] {});
  world.loop.runUntilIdle();
  // The updatedAt equals the stamp stored for l-1 (minute 1), so the updates below carry the row's
  // current time.
  auto location = [](const std::string& id, const std::string& customer) {
    CustomerLocation l{.id = CustomerLocationId::require(id), .customerId = CustomerId::require(customer)};
    l.name = "Hala";
    l.updatedAt = kit::parseIso8601("2026-02-01T10:01:00+00:00");
    return l;
  };
  // A case without a key is one that must succeed; its error text is then empty.
  struct Case {
    const char* name;
    std::function<kit::Future<void>(CustomerLocationController&)> change;
    std::string error;
    std::optional<std::string> key;
  };
  // c-3 does belong to org-1, but an archived customer is refused with the same message as a
  // foreign one. The accepted move comes last because it changes the stored l-1, which the earlier
  // cases leave as it was.
  const std::vector<Case> cases{
      {"a site for another organization's customer",
       [&](auto& c) { return c.addLocation(location("l-new", "c-9")); },
       "Klient nie należy do aktywnej organizacji.", "locationsForeignCustomer"},
      {"a site for an archived customer", [&](auto& c) { return c.addLocation(location("l-new", "c-3")); },
       "Klient nie należy do aktywnej organizacji.", "locationsForeignCustomer"},
      {"a move to another organization's customer",
       [&](auto& c) { return c.updateLocation(location("l-1", "c-9")); },
       "Klient nie należy do aktywnej organizacji.", "locationsForeignCustomer"},
      {"an unknown site", [&](auto& c) { return c.deleteLocation(CustomerLocationId::require("l-404")); },
       "Nie znaleziono lokalizacji klienta.", "locationsLocationMissing"},
      {"a move to another customer of the organization",
       [&](auto& c) { return c.updateLocation(location("l-1", "c-2")); }, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t writes = world.backend->callsTo("POST", "/rest/v1/customer_locations").size();
    // The future is kept in a variable because its error is read twice, once as text and once for
    // its key.
    const kit::Future<void> change = c.change(*world.locations());
    EXPECT_EQ(world.errorOf(change), c.error);
    if (c.key) {
      EXPECT_EQ(writeFailureKeyOf(change.error(), WriteOutcome::invalid), c.key);
      EXPECT_EQ(world.backend->callsTo("POST", "/rest/v1/customer_locations").size(), writes);
    }
  }
  // Asking about an unknown site answers false, whereas deleting the same l-404 above fails as
  // missing.
  auto missing = world.locations()->isLocationInUse(CustomerLocationId::require("l-404"));
  world.loop.runUntilIdle();
  ASSERT_TRUE(missing.isReady());
  EXPECT_FALSE(missing.value());

  // The context changes between the read of the site and the write: nothing is written.
  world.backend->inject("GET", "/rest/v1/customer_locations", InjectedFailure::timeout());
  // The deletion first reads its site, and that read now hangs, so the loop goes idle before
  // anything is deleted.
  auto deletion = world.locations()->deleteLocation(CustomerLocationId::require("l-2"));
  world.loop.runUntilIdle();
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  world.backend->releasePending();
  EXPECT_EQ(world.errorOf(deletion), "Aktywna organizacja zmieniła się. Spróbuj ponownie.");
  // The outcome differs by cause: a changed context is a conflict, a refused customer or missing
  // site is invalid, and a missing organization is a denial.
  EXPECT_EQ(writeFailureKeyOf(deletion.error(), WriteOutcome::conflict), "locationsContextChanged");

  // Without an organization nothing is asked or written: a denial, in the user's language.
  world.setContext(std::nullopt);
  // Lets the controller finish reacting to the lost context, so that the count taken next holds
  // only earlier reads.
  world.loop.runUntilIdle();
  const std::size_t reads = world.backend->callsTo("GET", "/rest/v1/customer_locations").size();
  const kit::Future<void> refused = world.locations()->addLocation(location("l-new", "c-1"));
  EXPECT_EQ(world.errorOf(refused), "Brak aktywnej organizacji w sesji.");
  EXPECT_EQ(writeFailureKeyOf(refused.error(), WriteOutcome::denied), "locationsNoOrganization");
  EXPECT_EQ(world.backend->callsTo("GET", "/rest/v1/customer_locations").size(), reads);
  // This log and the next span the whole test: no refused add was posted, and neither l-404 nor
  // l-2 was deleted.
  EXPECT_TRUE(world.backend->callsTo("POST", "/rest/v1/customer_locations").empty());
  EXPECT_TRUE(world.backend->callsTo("DELETE", "/rest/v1/customer_locations").empty());
}

// Callers find the text by its key, so each key must keep its row in Polish, English and German.
TEST(CustomerLocationController, ItsRefusalsNameTheirRowsInEveryLanguage) {
  talvaris::testing::expectKeyedTexts<CustomersTexts>(
      {{"locationsNoOrganization", "Brak aktywnej organizacji w sesji.",
        "No active organization in the session.", "Keine aktive Organisation in der Sitzung."},
       {"locationsContextChanged", "Aktywna organizacja zmieniła się. Spróbuj ponownie.",
        "The active organization changed. Try again.",
        "Die aktive Organisation hat sich geändert. Versuchen Sie es erneut."},
       {"locationsForeignCustomer", "Klient nie należy do aktywnej organizacji.",
        "The customer does not belong to the active organization.",
        "Der Kunde gehört nicht zur aktiven Organisation."},
       {"locationsLocationMissing", "Nie znaleziono lokalizacji klienta.",
        "The customer's location was not found.", "Der Standort des Kunden wurde nicht gefunden."},
       {"locationsReloadFailed", "Nie udało się odświeżyć lokalizacji.",
        "The locations could not be refreshed.", "Die Standorte konnten nicht aktualisiert werden."}});
  // The key does not depend on the cause, so a null one is enough here.
  EXPECT_EQ(CustomerLocationsReloadFailed(nullptr).key(), "locationsReloadFailed");
}

TEST(LocationUsageGuards, TheCompositeAsksInOrderAndStopsAtTheFirstYes) {
  struct Scripted final : LocationUsageGuard {
    Scripted(bool answer, int* asked) : answer(answer), asked(asked) {}
    // The method is const, so the count is kept through a pointer to the test's own variable.
    kit::Future<bool> isLocationInUse(CustomerId, CustomerLocationId) const override {
      ++*asked;
      return kit::Future<bool>::ready(answer);
    }
    bool answer;
    int* asked;
  };
  CustomersWorld world;
  int first = 0, second = 0, third = 0;
  // The third guard would also say yes; its count of 0 shows that the second answer ended the
  // round.
  CompositeLocationUsageGuard guard({std::make_shared<Scripted>(false, &first),
                                     std::make_shared<Scripted>(true, &second),
                                     std::make_shared<Scripted>(true, &third)});
  auto used = guard.isLocationInUse(CustomerId::require("c-1"), CustomerLocationId::require("l-1"));
  world.loop.runUntilIdle();
  EXPECT_TRUE(used.value());
  EXPECT_EQ((std::vector<int>{first, second, third}), (std::vector<int>{1, 1, 0}));
  // Without guards nothing claims the site, so it counts as not in use.
  auto none = CompositeLocationUsageGuard({}).isLocationInUse(CustomerId::require("c-1"),
                                                              CustomerLocationId::require("l-1"));
  world.loop.runUntilIdle();
  EXPECT_FALSE(none.value());

  // The devices guard: an archived device at the site does not count.
  world.backend->setTable("devices", Json::array({Json{{"id", "d-1"},
                                                       {"customer_id", "c-1"},
                                                       {"location_id", "l-1"},
                                                       {"archived_at", "2026-01-01T00:00:00+00:00"}}}));
  // This is the devices guard bound by the world. The device matches both customer and site, so
  // only its archived_at can explain the answer false.
  auto devices = world.container.read(locationUsageGuardProvider);
  auto archivedOnly =
      devices->isLocationInUse(CustomerId::require("c-1"), CustomerLocationId::require("l-1"));
  world.loop.runUntilIdle();
  EXPECT_FALSE(archivedOnly.value());
}

// Pins what other modules rely on: the keys, the navigation order numbers (customers 100, devices
// 200) and the dependencies. Locations require customers, while devices require no module and name
// device_analytics as optional only.
TEST(CustomersModules, KeysEntriesAndDependencies) {
  EXPECT_EQ(customersModuleKey.value(), "customers");
  EXPECT_EQ(devicesPrimaryNavigationItem().targetKey(), "devices.list");
  EXPECT_EQ(devicesPrimaryNavigationItem().sortOrder(), 200);
  EXPECT_EQ(customersPrimaryNavigationItem().sortOrder(), 100);
  EXPECT_TRUE(locationsModule()->dependencies().contains(customersModuleKey));
  EXPECT_TRUE(devicesModule()->dependencies().empty());
  EXPECT_TRUE(devicesModule()->optionalIntegrationKeys().contains(ModuleKey("device_analytics")));
  EXPECT_TRUE(locationsExtension()->navigationItems().empty());
  EXPECT_EQ(devicesExtension()->version(), "1.0.0");
  EXPECT_TRUE(devicesExtension()->dashboardContributions().empty());
}

}  // namespace
}  // namespace talvaris::customers
