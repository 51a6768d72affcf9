// The customers page: who may open it, the header by width, the list's phases and texts, the archived
// view's row actions, opening the card, archiving through the card's record dialog (reloaded after
// a confirmed command, left alone after a context switch), and a save whose list reload fails.
#include "src/modules/customers/ui/customers_page.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/material/testing/material_tester.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/customers/testing/customer_card_screen_world.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::customers {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;

// Runs the customers page in a widget tester over an in-memory store and checks what it shows,
// which locations it opens and how often it reads the list. The world struct hands the fake store
// and a recording navigation callback to the page as provider overrides. A test first sets roles,
// data or failures, then calls show(), then taps and types. Reloads are proved by comparing the
// store's read counter before and after an action, so the counter has to be captured just before
// the step under test. The last test leaves the widgets out and checks the card's location string
// alone.
struct ListedCustomers final : CustomerStore {
  std::vector<Customer> active;
  std::vector<Customer> archived;
  mutable int reads = 0;
  mutable bool fail = false;
  // Forwards to the other list method, so a read counts once whichever of the two is called.
  kit::Future<std::vector<Customer>> getForCompany(OrganizationId o, bool a) const override {
    return getForOrganization(o, a);
  }
  kit::Future<std::vector<Customer>> getForOrganization(OrganizationId, bool showArchived) const override {
    // Counted before the failure check, so a failed load is a read too; the save test expects one
    // more read even when the reload fails.
    ++reads;
    if (fail)
      return kit::Future<std::vector<Customer>>::failed(std::make_exception_ptr(kit::StateError("x")));
    return kit::Future<std::vector<Customer>>::ready(showArchived ? archived : active);
  }
  kit::Future<std::optional<Customer>> getByIdForOrganization(CustomerId, OrganizationId,
                                                              bool) const override {
    // Finds no customer for any id; this store serves lists only.
    return kit::Future<std::optional<Customer>>::ready(std::nullopt);
  }
};

// Without a nip the field stays empty, which gives the row test its dash. The email is derived
// from the id, so "c-2" gets "biuro@c-2.pl".
Customer customer(const std::string& id, const std::string& name,
                  std::optional<std::string> nip = std::nullopt) {
  Customer c{.id = CustomerId::require(id), .serviceCompanyId = OrganizationId::require(testing::kCardOrg)};
  c.name = name;
  c.nip = std::move(nip);
  c.email = "biuro@" + id + ".pl";
  return c;
}

// The world member comes last: the data its overrides use is built before it and destroyed after
// it. The overrides capture this, so an instance must stay where it was constructed.
struct CustomersPageWorld {
  std::shared_ptr<ListedCustomers> customers = std::make_shared<ListedCustomers>();
  std::shared_ptr<std::vector<std::string>> pushed = std::make_shared<std::vector<std::string>>();
  // When set, an opened card stays open until the test completes it; otherwise it closes at once.
  std::shared_ptr<kit::Completer<void>> cardClosed;
  testing::CustomerCardScreenWorld world;

  // Both callbacks look at the members when they are called, not when they are registered. A test
  // can therefore fill cardClosed or change the lists after construction and still affect the
  // page.
  explicit CustomersPageWorld(double width = 1200)
      : world("en", {width, 900},
              {customerStoreProvider.overrideWith(
                   [this](kit::Ref&) { return std::shared_ptr<const CustomerStore>(customers); }),
               appPushLocationUntilClosedProvider.overrideWithValue(
                   std::function<kit::Future<void>(const std::string&)>([this](const std::string& l) {
                     // The location is recorded before the future is returned, so a test can
                     // inspect it while the card is still open.
                     pushed->push_back(l);
                     return cardClosed ? cardClosed->future() : kit::Future<void>::ready();
                   }))}) {
    // The first active customer has the id for which the edit and archive tests open dialogs;
    // "c-2" has no nip and is the row that gets opened.
    customers->active = {customer(testing::kCardCustomer, "Mleczarnia Łowicz", std::string("8341002233")),
                         customer("c-2", "Piekarnia Złoty Kłos")};
    customers->archived = {customer("c-3", "Ciepłownia Gdańsk")};
  }
  // Called after the role is set, since the access check belongs to the page's first build. A
  // failure meant for the first load also has to be set before this.
  void show() {
    world.tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this](kit::ui::BuildContext& c) -> kit::ui::WidgetPtr {
          // Keeps the context of the mounted app in the world, whose helpers belong to another
          // header.
          world.home = &c;
          return make<material::Scaffold>(material::ScaffoldOptions{.body = make<CustomersPage>()});
        }}));
    world.tester.pumpAndSettle();
  }
};

TEST(CustomersPage, WhoMayOpenIt) {
  struct Case {
    const char* name;
    std::string role;
    std::set<std::string> keys;
    bool denied;
  };
  // The owner gets in with no keys at all, while a member needs "customers.view"; "devices.view"
  // alone is not enough. The customer role is denied.
  for (const Case& c :
       std::vector<Case>{{"owner", "owner", {}, false},
                         {"member without customers rights", "member", {"devices.view"}, true},
                         {"member with customers.view", "member", {"customers.view"}, false},
                         {"customer", "customer", {}, true}}) {
    SCOPED_TRACE(c.name);
    CustomersPageWorld page;
    page.world.setRole(c.role, c.keys);
    page.show();
    EXPECT_EQ(page.world.has("customers-denied"), c.denied);
    if (c.denied) {
      EXPECT_TRUE(page.world.shows("You do not have access to customers."));
    }
  }
}

TEST(CustomersPage, TheAddActionSitsUnderTheTitleOnlyWhenNarrow) {
  // The two widths sit on either side of the breakpoint: 599 gives the compact header, 600 already
  // the wide one. The add action has to be present in both.
  for (auto [width, compact] : std::vector<std::pair<double, bool>>{{599, true}, {600, false}}) {
    SCOPED_TRACE(width);
    CustomersPageWorld page(width);
    page.show();
    EXPECT_EQ(page.world.has("customers-header-compact"), compact);
    EXPECT_TRUE(page.world.shows("Add customer"));
  }
  // Uses the default width of 1200, so the missing button comes from the view-only right and not
  // from the layout.
  CustomersPageWorld readOnly;
  readOnly.world.setRole("member", {"customers.view"});
  readOnly.show();
  EXPECT_FALSE(readOnly.world.shows("Add customer"));
}

TEST(CustomersPage, RowsShowDashesForMissingValuesAndOpenTheCard) {
  CustomersPageWorld page;
  page.show();
  ASSERT_TRUE(page.world.shows("Mleczarnia Łowicz")) << ::testing::PrintToString(page.world.tester.texts());
  EXPECT_TRUE(page.world.shows("8341002233"));
  EXPECT_TRUE(page.world.shows("-"));
  EXPECT_TRUE(page.world.has("customer-edit-c-2"));
  page.world.tap("customer-row-c-2");
  // The whole vector is compared, so a second push from the same tap would fail as well.
  EXPECT_EQ(*page.pushed,
            std::vector<std::string>{"/customers/c-2?organizationId=" + std::string(testing::kCardOrg)});
}

TEST(CustomersPage, TheListReadsAgainWhenTheCardCloses) {
  CustomersPageWorld page;
  // With a pending completer the pushed card counts as open until complete() is called, which
  // separates opening from closing.
  page.cardClosed = std::make_shared<kit::Completer<void>>();
  page.show();
  const int before = page.customers->reads;
  page.world.tap("customer-row-c-2");
  // Changes only the store's copy; the page can show the new name only by reading the list again.
  page.customers->active[1].name = "Piekarnia Złoty Kłos i Synowie";  // edited on the card
  // Opening the card must not reload the list by itself; the one extra read belongs to the
  // closing.
  EXPECT_EQ(page.customers->reads, before);
  page.cardClosed->complete();
  page.world.tester.pumpAndSettle();
  EXPECT_EQ(page.customers->reads, before + 1);
  EXPECT_TRUE(page.world.shows("Piekarnia Złoty Kłos i Synowie"));
}

TEST(CustomersPage, TheArchiveHasNoEditButtonAndOffersRestore) {
  CustomersPageWorld page;
  page.show();
  page.world.tester.tap(find::text("Archive"));
  page.world.tester.pumpAndSettle();
  ASSERT_TRUE(page.world.shows("Ciepłownia Gdańsk"));
  EXPECT_FALSE(page.world.has("customer-edit-c-3"));
  EXPECT_TRUE(page.world.has("customer-archive-c-3"));
  // Emptying the store while the archive is on screen and then switching to Active and back shows
  // that the archive is read anew, because the old row would otherwise still be there.
  page.customers->archived.clear();
  page.world.tester.tap(find::text("Active"));
  page.world.tester.pumpAndSettle();
  page.world.tester.tap(find::text("Archive"));
  page.world.tester.pumpAndSettle();
  EXPECT_TRUE(page.world.shows("No archived customers."));
}

TEST(CustomersPage, ASearchWithoutMatchesIsNotTheEmptyList) {
  CustomersPageWorld page;
  page.show();
  page.world.tester.enterText(find::byType<kit::ui::EditableText>(), "zzz");
  page.world.tester.pumpAndSettle();
  EXPECT_TRUE(page.world.shows("No matching customers."));
  // The list still holds two customers that the search filters out, so the text for a list with no
  // customers would be wrong here.
  EXPECT_FALSE(page.world.shows("No customers."));
}

TEST(CustomersPage, AFailedListOffersRetry) {
  CustomersPageWorld page;
  page.customers->fail = true;
  page.show();
  EXPECT_TRUE(page.world.shows("Customers could not be loaded."));
  // Has to be cleared before the retry tap, because the retry reads the store again and would
  // otherwise fail the same way.
  page.customers->fail = false;
  page.world.tap("customers-retry");
  EXPECT_TRUE(page.world.shows("Mleczarnia Łowicz"));
}

TEST(CustomersPage, ArchivingGoesThroughTheCardAndReloadsTheList) {
  CustomersPageWorld page;
  page.show();
  const int before = page.customers->reads;
  page.world.tap("customer-archive-" + std::string(testing::kCardCustomer));
  // Tapping the row action only opens the confirmation; the command is expected after the save tap
  // below.
  ASSERT_TRUE(page.world.shows("Archiving preserves data, references and history."))
      << ::testing::PrintToString(page.world.tester.texts());
  page.world.tap("customer-record-save");
  ASSERT_EQ(page.world.store->commands.size(), 1u);
  EXPECT_EQ(page.world.store->commands[0].command, "relationship.archive");
  // Exactly one more read: the list is reloaded after the confirmed command, and not twice.
  EXPECT_EQ(page.customers->reads, before + 1);
}

TEST(CustomersPage, ASwitchWhileTheConfirmationIsOpenLeavesTheListAlone) {
  CustomersPageWorld page;
  page.show();
  page.world.tap("customer-archive-" + std::string(testing::kCardCustomer));
  ASSERT_TRUE(page.world.has("customer-record-save"));
  // Captured with the confirmation already open, so reads made before the switch do not count.
  const int before = page.customers->reads;
  page.world.setContext(talvaris::testing::OrganizationContextTestWorld::context(
      talvaris::testing::testOrganization(testing::kCardOtherOrg), "owner"));
  // The open confirmation belonged to the previous organization, so the switch must not send its
  // archive command.
  EXPECT_TRUE(page.world.store->commands.empty());
  EXPECT_FALSE(page.world.shows("The card could not be loaded. Try again."));
  // The new organization's list is its own load, not a reload after the archive.
  EXPECT_LE(page.customers->reads, before + 1);
}

TEST(CustomersPage, ASaveWhoseListReloadFailsStaysSavedAndSaysTheListIsNotCurrent) {
  struct Case {
    const char* name;
    bool adding;
    bool reloadFails;
  };
  const std::string refreshFailed =
      "The save is confirmed, but the list could not be refreshed. Refresh it without adding the customer "
      "again.";
  // All four combinations of adding or editing with a working or failing reload. The save itself
  // succeeds in each of them; only the list read afterwards differs.
  for (const Case& c : std::vector<Case>{{"edit, list reloaded", false, false},
                                         {"edit, list reload failed", false, true},
                                         {"add, list reloaded", true, false},
                                         {"add, list reload failed", true, true}}) {
    SCOPED_TRACE(c.name);
    CustomersPageWorld page;
    const PartyProjection party = PartyProjection::fromJson(talvaris::testing::partyJson({.kind = "person"}));
    // Answers any search with the same person, so the typed query does not decide the result.
    page.world.directory->onFindVisible = [party](const talvaris::parties::testing::RecordedSearch&) {
      return kit::Future<std::vector<PartyProjection>>::ready({party});
    };
    page.show();
    if (c.adding) {
      page.world.tester.tap(find::text("Add customer"));
      page.world.tester.pumpAndSettle();
      ASSERT_TRUE(
          material::selectDropdownItem(page.world.tester, find::byKey("customer-form-kind"), "Person"));
      page.world.tester.pumpAndSettle();
      page.world.tester.enterText(find::byKey("party-picker-query"), "Północ");
      page.world.tap("party-picker-search");
      page.world.tap(std::string("party-picker-result-") + talvaris::testing::kPartyA);
    } else {
      page.world.tap("customer-edit-" + std::string(testing::kCardCustomer));
    }
    page.world.tester.enterText(find::byKey("customer-form-alias"), "Mleczarnia");
    const int readsBefore = page.customers->reads;
    // Set only after the first load and with the form already filled in, so the failure hits the
    // reload after the save and nothing earlier.
    page.customers->fail = c.reloadFails;
    page.world.tap("customer-form-save");

    // Creates and commands are added up so that one check fits both paths: whichever of them the
    // save uses, exactly one request may go out.
    EXPECT_EQ(page.world.store->creates.size() + page.world.store->commands.size(), 1u);
    EXPECT_EQ(page.customers->reads, readsBefore + 1);
    EXPECT_FALSE(page.world.has("customer-form-save"));  // the dialog closed
    EXPECT_EQ(page.world.shows(refreshFailed), c.reloadFails)
        << ::testing::PrintToString(page.world.tester.texts());
    // The plain success message belongs to adding with a good reload. For example, "add, list
    // reload failed" gives true && !true, so only the refresh warning may appear.
    EXPECT_EQ(page.world.shows("Customer saved."), c.adding && !c.reloadFails);
    EXPECT_EQ(page.world.shows("Customers could not be loaded."), c.reloadFails);
  }
}

// The list by keyboard: Tab from the top reaches the page's controls and every row in reading order,
// Enter on a row opens its card, Shift+Tab walks back the same way.
TEST(CustomersPage, EveryControlAndRowIsReachedByTabAndARowOpensWithEnter) {
  CustomersPageWorld page;
  page.show();
  const std::vector<std::string> order = material::tabOrder(page.world.tester);
  const std::string first = testing::kCardCustomer;
  // The archive switch is listed twice because focus stops in it twice. Each row contributes four
  // stops: the row itself, then open, edit and archive.
  const std::vector<std::string> expected{
      "customers-header",       "customers-archive-switch",  "customers-archive-switch",
      "customers-search",       "customer-row-" + first,     "customer-open-" + first,
      "customer-edit-" + first, "customer-archive-" + first, "customer-row-c-2",
      "customer-open-c-2",      "customer-edit-c-2",         "customer-archive-c-2"};
  EXPECT_EQ(order, expected);
  std::vector<std::string> back = material::tabOrder(page.world.tester, true);
  // The backward walk is reversed before comparing, so both directions must visit the same stops.
  EXPECT_EQ(std::vector<std::string>(back.rbegin(), back.rend()), order);
  // The walks above leave the focus somewhere else, so Tab is pressed until the wanted row has it.
  // The assertion ends the loop if a key press is not handled.
  while (material::focusedControl(page.world.tester) != "customer-row-c-2")
    ASSERT_TRUE(material::pressKey(page.world.tester, kit::ui::LogicalKey::tab));
  EXPECT_TRUE(material::pressKey(page.world.tester, kit::ui::LogicalKey::enter));
  page.world.tester.pumpAndSettle();
  ASSERT_EQ(page.pushed->size(), 1u);
  EXPECT_NE(page.pushed->front().find("/customers/c-2"), std::string::npos);
}

}  // namespace
// The card's route keeps an id with a slash one path segment and an organization with '&' one query value.
TEST(CustomerCardLocation, EncodesEachPart) {
  struct Case {
    const char* name;
    const char* customer;
    const char* organization;
    const char* location;
  };
  // Unencoded, the slash in "a/b c" would split the path into two segments, and "o&1=2" would end
  // the organization at "o" and start a parameter named "1". The space is expected as %20.
  const std::vector<Case> cases{
      {"plain ids", "c-1", "org-1", "/customers/c-1?organizationId=org-1"},
      {"a slash and a space in the customer", "a/b c", "org-1", "/customers/a%2Fb%20c?organizationId=org-1"},
      {"query characters in the organization", "c-1", "o&1=2", "/customers/c-1?organizationId=o%261%3D2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(customerCardLocation(CustomerId::require(c.customer), OrganizationId::require(c.organization)),
              c.location);
  }
}

}  // namespace talvaris::customers
