// The commerce return page, the order service actions and the public offer entry as a buyer meets them:
// one access refresh per session, context and order; the states a receipt reads as; when the organization
// can be opened; the service dialogs closing after a context change; the chooser, its back action and the
// systems address.
#include "src/modules/commerce/ui/commerce_return_page.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "src/app/acting_context_coordinator.h"
#include "src/core/app_settings_providers.h"
#include "src/identity/session_providers.h"
#include "src/modules/commerce/logic/public_offer_providers.h"
#include "src/modules/commerce/logic/public_system_page.h"
#include "src/modules/commerce/testing/commerce_screen_world.h"
#include "src/modules/commerce/ui/order_service_actions.h"
#include "src/modules/commerce/ui/public_offer_entry.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/platform/membership_role.h"

namespace talvaris::commerce {
namespace {

using kit::Json;
using kit::ui::make;

// Builds one selector row whose organization and membership share the same id, so option("org-3",
// "member") is the organization "Firma org-3" with a member's role in it. The role must be one
// membershipRoleFromWire accepts, since its value is taken without a check.
ActiveOrganizationSelectorOption option(const std::string& id, const std::string& role, bool active = true,
                                        bool available = true) {
  return ActiveOrganizationSelectorOption{
      .organization = OrganizationPublicIdentity{.organizationId = OrganizationId::require(id),
                                                 .organizationName = "Firma " + id,
                                                 .isAvailable = available},
      .membership = OrganizationMembership{.serviceCompanyId = OrganizationId::require(id),
                                           .role = membershipRoleFromWire(role).value(),
                                           .isActive = active}};
}

// How the overridden options provider answers: with the list, with a future that stays pending, or
// with an error.
enum class Options { ready, loading, failed };

// The fields are the knobs of a test: set them first, then call openReturn(), which binds the
// options provider and starts the page. The override and the open callback capture this world by
// pointer, so it has to stay in place while the page runs.
struct ReturnWorld : fakes::CommerceScreenWorld {
  std::vector<ActiveOrganizationSelectorOption> selectorOptions{option(fakes::kOrg, "owner")};
  Options optionsState = Options::ready;
  // Nothing in these tests completes it, so a page opened in the loading state waits for its
  // options until the test ends.
  std::shared_ptr<kit::Completer<std::vector<ActiveOrganizationSelectorOption>>> held =
      std::make_shared<kit::Completer<std::vector<ActiveOrganizationSelectorOption>>>();
  // The ids handed to the page's open callback, in the order of the presses.
  std::vector<std::string> openedOrganizations;

  // The default receipt is the full success case: approved and naming kOrg, which the default
  // options list as owned. A test then changes one thing and sees what that alone takes away.
  ReturnWorld() {
    commerce->receiptReply = Json{{"status", "approved"},
                                  {"organizationId", fakes::kOrg},
                                  {"planName", "Start"},
                                  {"amount", 99},
                                  {"currency", "PLN"},
                                  {"accessStartsAt", "2026-12-01T00:00:00Z"},
                                  {"accessEndsAt", "2027-01-01T00:00:00Z"}};
  }
  // Has to run before start(), which is why both open helpers call it first. The override looks at
  // optionsState and selectorOptions when the provider runs, not when it is bound.
  void bindOptions() {
    extra.push_back(currentActiveOrganizationSelectorOptionsProvider.overrideWith(
        [this](kit::Ref&) -> kit::Future<std::vector<ActiveOrganizationSelectorOption>> {
          if (optionsState == Options::loading) return held->future();
          if (optionsState == Options::failed)
            return kit::Future<std::vector<ActiveOrganizationSelectorOption>>::failed(
                std::make_exception_ptr(kit::StateError("directory down")));
          return kit::Future<std::vector<ActiveOrganizationSelectorOption>>::ready(selectorOptions);
        }));
  }
  // A blank text gives no order id, and the page is then built with std::nullopt.
  void openReturn(const std::string& order = "order-1") {
    bindOptions();
    // The address's text becomes an order id here, as the module's page builder reads it.
    start(make<CommerceReturnPage>(SubscriptionOrderId::from(order), [this](const OrganizationId& id) {
      openedOrganizations.push_back(id.value());
    }));
  }
};

// Reading and refreshing are counted apart: a retry reads the receipt again but must not refresh
// access again, while a new context or a new session epoch must.
TEST(CommerceReturnPage, RefreshesAccessOncePerSessionContextAndOrder) {
  ReturnWorld world;
  world.openReturn();
  EXPECT_EQ(world.commerce->callsTo("receipt").front().params["orderId"], Json("order-1"));
  EXPECT_EQ(world.refreshedFor, std::vector<std::string>{fakes::kOrg});
  EXPECT_TRUE(world.shows("Payment confirmed; canonical access updated."));
  // The second read carries the same session, context and order as the first, so the reads go from
  // 1 to 2 and the refreshes stay at 1.
  ASSERT_TRUE(world.tap("return-retry"));
  EXPECT_EQ(world.commerce->callsTo("receipt").size(), 2u);
  EXPECT_EQ(world.refreshedFor.size(), 1u);

  // Going to the other organization and back ends at the organization the test began with, yet it
  // counts as a new context. A memory keyed by the organization id alone would skip the refresh
  // expected here.
  world.actAs("owner", fakes::kOtherOrg);
  world.actAs("owner", fakes::kOrg);
  // Two reads so far and at least one more for each of the two switches make 4. It is a lower
  // bound, so extra reads during a switch do not fail the test.
  EXPECT_GE(world.commerce->callsTo("receipt").size(), 4u);
  EXPECT_EQ(world.refreshedFor.back(), fakes::kOrg);
  // The switches fix only a minimum number of refreshes, so the count is noted here and the epoch
  // change is measured against it: exactly one more.
  const std::size_t afterSwitch = world.refreshedFor.size();
  EXPECT_GE(afterSwitch, 2u);
  world.bumpEpoch();
  EXPECT_EQ(world.refreshedFor.size(), afterSwitch + 1);
}

// The status and the payment state are separate facts. An approved payment that requires
// resolution still refreshes access, but shows its own text and does not offer to open the
// organization.
TEST(CommerceReturnPage, AReceiptReadsAsProcessingResolutionOrConfirmed) {
  struct Case {
    const char* name;
    const char* status;
    // With no value the receipt is sent without a paymentState field at all, not with a null one.
    std::optional<const char*> paymentState;
    const char* text;
    bool refreshes;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"approved", "approved", std::nullopt, "Payment confirmed; canonical access updated.", true, true},
      {"needs resolution", "approved", "requires_resolution",
       "Payment confirmed; access requires resolution by Talvaris. Do not pay again.", true, false},
      {"processing", "pending_payment", std::nullopt,
       "Payment is being verified. A return from Checkout does not activate access.", false, false}};
  // Each case gets a world of its own, so a refresh remembered in one case cannot hide a missing
  // refresh in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReturnWorld world;
    // Starts from the default receipt and replaces only the status and, where the case has one,
    // the payment state. The organization stays kOrg, so a missing open button cannot come from
    // the options list.
    kit::JsonObjectBuilder receipt(world.commerce->receiptReply);
    receipt.set("status", c.status);
    if (c.paymentState) receipt.set("paymentState", *c.paymentState);
    world.commerce->receiptReply = receipt.build();
    world.openReturn();
    // Compares the whole text of the state line, so a second message joined to the expected one
    // would fail too.
    EXPECT_EQ(world.tester->textOf(kit::ui::find::byKey(kit::ui::Key("return-state"))), c.text);
    EXPECT_EQ(world.refreshedFor.size(), c.refreshes ? 1u : 0u);
    EXPECT_EQ(world.has("return-open-organization"), c.opens);
  }
}

// The receipt is approved in every row, so the button depends on the options alone. The ready rows
// after the first each break one condition: the role, the active membership, the availability or
// the organization itself.
TEST(CommerceReturnPage, OffersToOpenOnlyAnAvailableOrganizationTheUserActivelyOwns) {
  struct Case {
    const char* name;
    Options state;
    std::vector<ActiveOrganizationSelectorOption> options;
    bool opens;
  };
  // The loading and failed rows carry an empty list because their provider never hands one out:
  // without an answer ownership is unproven and the button stays away.
  const std::vector<Case> cases = {
      {"owner", Options::ready, {option(fakes::kOrg, "owner")}, true},
      {"loading", Options::loading, {}, false},
      {"failed", Options::failed, {}, false},
      {"member", Options::ready, {option(fakes::kOrg, "member")}, false},
      {"inactive owner", Options::ready, {option(fakes::kOrg, "owner", false)}, false},
      {"unavailable", Options::ready, {option(fakes::kOrg, "owner", true, false)}, false},
      {"another organization", Options::ready, {option(fakes::kOtherOrg, "owner")}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReturnWorld world;
    world.optionsState = c.state;
    world.selectorOptions = c.options;
    world.openReturn();
    EXPECT_EQ(world.has("return-open-organization"), c.opens);
    // Where the button is offered it is also pressed, to check that the callback receives the
    // organization of the receipt and runs once.
    if (c.opens) {
      ASSERT_TRUE(world.tap("return-open-organization"));
      EXPECT_EQ(world.openedOrganizations, std::vector<std::string>{fakes::kOrg});
    }
  }
}

// The order comes with blanks around it: "  order-1 " has to reach the backend as "order-1", and
// the failed page must still know the order to offer its services.
TEST(CommerceReturnPage, AFailedReadOffersTheOrderServicesAndARetry) {
  ReturnWorld world;
  // Set before the page opens, because the first read happens as it starts. Only that read fails:
  // the retry gets the default approved receipt and the state line appears.
  world.commerce->failNext("receipt", kit::TimeoutError("no answer"));
  world.openReturn("  order-1 ");
  EXPECT_EQ(world.commerce->callsTo("receipt").front().params["orderId"], Json("order-1"));
  EXPECT_TRUE(world.has("return-load-failed"));
  EXPECT_TRUE(world.has("order-service-invoice"));
  EXPECT_TRUE(world.has("order-service-support"));
  ASSERT_TRUE(world.tap("return-retry"));
  EXPECT_TRUE(world.has("return-state"));
}

// An empty text, spaces, and a tab with a line break all count as no order. The page must then
// show the failure without calling the backend, since there is no id to send.
TEST(CommerceReturnPage, AnAddressWithoutAnOrderReadsNothing) {
  for (const char* order : {"", "   ", "\t\n"}) {
    SCOPED_TRACE(std::string("order \"") + order + "\"");
    ReturnWorld world;
    world.openReturn(order);
    EXPECT_TRUE(world.commerce->callsTo("receipt").empty());
    EXPECT_TRUE(world.has("return-load-failed"));
    // No order to ask about, and nothing a retry could read.
    EXPECT_FALSE(world.has("order-service-invoice"));
    EXPECT_FALSE(world.has("return-retry"));
    EXPECT_TRUE(world.refreshedFor.empty());
  }
}

// Runs four times, each dialog against each kind of change. The buttons are started alone, without
// the return page, so the closing is shown to be their own work.
TEST(OrderServiceActions, ADialogClosesAfterAContextChangeOrASignOut) {
  struct Case {
    const char* name;
    const char* button;
    const char* dialogControl;
    // What the orders fake records when the dialog loads: the called method and the order id.
    const char* loaded;
  };
  const std::vector<Case> cases = {
      {"invoice", "order-service-invoice", "invoice-request-cancel", "invoiceContext:o-7"},
      {"support", "order-service-support", "order-support-cancel", "supportState:o-7"}};
  for (const Case& c : cases) {
    for (const char* change : {"switch", "sign-out"}) {
      SCOPED_TRACE(std::string(c.name) + " / " + change);
      ReturnWorld world;
      world.start(make<OrderServiceActions>(SubscriptionOrderId::require("o-7")));
      ASSERT_TRUE(world.tap(c.button));
      EXPECT_TRUE(world.has(c.dialogControl));
      // Compares the whole list, so the press has caused exactly one call, for the right service
      // and the right order.
      EXPECT_EQ(world.orders->calls, std::vector<std::string>{c.loaded});
      // The switch goes through the coordinator, whose revision the dialog compares, and then
      // moves to another organization. The sign-out case changes the session epoch instead, the
      // other value the dialog compares.
      if (std::string(change) == "switch") {
        world.tester->container()
            .read(actingContextCoordinatorProvider)
            ->selectPersonalAccount(ProfileId::require("p1"));
        world.actAs("owner", fakes::kOtherOrg);
      } else {
        world.bumpEpoch();
      }
      // The first pump lets the change reach the open dialog, and settling then runs the frames
      // its closing needs. Checked earlier, the control could still be found.
      world.tester->pump();
      world.tester->pumpAndSettle();
      EXPECT_FALSE(world.has(c.dialogControl));
      // The next press opens a fresh dialog for the new context.
      ASSERT_TRUE(world.tap(c.button));
      EXPECT_TRUE(world.has(c.dialogControl));
    }
  }
}

// Adds to the return world what the public offer entry reads: a signed-in user, a published
// catalogue and the site's address. The selector options work as they do there.
struct EntryWorld : ReturnWorld {
  std::optional<AppUser> user = AppUser{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", true};
  int accountOpened = 0;
  // Publishes a single pair, price version pv-1 in preset version ps-1. A selection with any other
  // pair is not public.
  kit::Json publicCatalog = Json::parse(
      R"({"schemaVersion":1,"presets":[{"presetVersionId":"ps-1","offers":[{"priceVersionId":"pv-1"}]}]})");

  // Without arguments it opens the published pair in English; std::nullopt stands for a link that
  // could not be read. The overrides are added before start(), as in openReturn().
  void openEntry(std::optional<PublicOfferSelection> selection =
                     PublicOfferSelection{.priceVersionId = PriceVersionId::require("pv-1"),
                                          .presetVersionId = PresetVersionId::require("ps-1")},
                 const std::string& locale = "en") {
    bindOptions();
    extra.push_back(currentUserProvider.overrideWithValue(user));
    // The answer comes from the real publicOfferSelections over publicCatalog, not from a fixed
    // flag: pv-1 with ps-1 gives true, pv-9 with ps-1 gives false.
    extra.push_back(
        publicOfferAvailabilityProvider.overrideWith([this](kit::Ref&, const PublicOfferPair& pair) {
          return kit::Future<bool>::ready(publicOfferSelections(publicCatalog).contains(pair));
        }));
    extra.push_back(publicSiteUrlProvider.overrideWithValue(std::string("https://talvaris.example")));
    // The commerce screen behind the chooser needs a snapshot to load. An empty product list will
    // do, as the tests look only at its title and back action.
    commerce->snapshot = Json{{"catalog", Json{{"products", Json::array()}}}};
    start(make<PublicOfferEntry>(PublicOfferEntryOptions{.publicOfferSelection = std::move(selection),
                                                         .onOpenAccount = [this] { ++accountOpened; }}),
          locale);
  }
};

// Organizations where the user is only a member are left out of the chooser. The back action
// returns to the chooser, and the same organization can be picked again from there.
TEST(PublicOfferEntry, ChoosesAnOwnedOrganizationAndComesBackToTheChooser) {
  EntryWorld world;
  world.selectorOptions = {option(fakes::kOrg, "owner"), option("org-3", "member")};
  world.openEntry();
  EXPECT_TRUE(world.has("public-offer-organization-org-1"));
  EXPECT_FALSE(world.has("public-offer-organization-org-3"));
  ASSERT_TRUE(world.tap("public-offer-organization-org-1"));
  EXPECT_TRUE(world.shows("Firma org-1"));
  EXPECT_TRUE(world.has("commerce-back"));
  // The commerce data must be loaded for the organization just chosen, not for whichever one is
  // acting.
  EXPECT_EQ(world.commerce->callsTo("load").front().params["organizationId"], Json(fakes::kOrg));
  ASSERT_TRUE(world.tap("commerce-back"));
  EXPECT_TRUE(world.has("public-offer-organization-org-1"));
  ASSERT_TRUE(world.tap("public-offer-organization-org-1"));
  EXPECT_TRUE(world.has("commerce-back"));
  // A later change of the context epoch brings the chooser back.
  world.actAs("owner", fakes::kOtherOrg);
  world.actAs("owner", fakes::kOrg);
  EXPECT_TRUE(world.has("public-offer-organization-org-1"));
}

// Neither row may be offered: the first has the wrong role, the second has the owner's role in an
// organization that is not available. With no choice left, the entry leads to the account instead.
TEST(PublicOfferEntry, AUserWithoutAnOwnedOrganizationIsSentToCreateOne) {
  EntryWorld world;
  world.selectorOptions = {option(fakes::kOrg, "member"), option("org-3", "owner", true, false)};
  world.openEntry();
  EXPECT_TRUE(world.has("public-offer-owner"));
  ASSERT_TRUE(world.tap("public-offer-create-organization"));
  EXPECT_EQ(world.accountOpened, 1);
}

// Both ways lead to the same view. It offers no retry, because nothing failed that a second read
// could mend, but still shows the way to the public systems.
TEST(PublicOfferEntry, AnOfferNoLongerPublicOrAnInvalidLinkShowsUnavailable) {
  for (bool invalidLink : {false, true}) {
    SCOPED_TRACE(invalidLink ? "invalid link" : "not public");
    EntryWorld world;
    if (invalidLink) {
      world.openEntry(std::nullopt);
    } else {
      // Both ids are well formed, so the link itself can be read. The pair is refused because pv-9
      // is missing from publicCatalog.
      world.openEntry(PublicOfferSelection{.priceVersionId = PriceVersionId::require("pv-9"),
                                           .presetVersionId = PresetVersionId::require("ps-1")});
    }
    EXPECT_TRUE(world.has("public-offer-unavailable"));
    EXPECT_FALSE(world.has("public-offer-retry"));
    EXPECT_TRUE(world.has("public-offer-systems"));
  }
}

// Polish is served without a language segment in the path, while English and French put theirs
// before the page name.
TEST(PublicOfferEntry, OpensTheSystemsPageInTheUsersLanguage) {
  struct Case {
    const char* locale;
    const char* address;
  };
  for (const Case& c : std::vector<Case>{{"pl", "https://talvaris.example/zbuduj-system#systemy"},
                                         {"en", "https://talvaris.example/en/zbuduj-system#systemy"},
                                         {"fr", "https://talvaris.example/fr/zbuduj-system#systemy"}}) {
    SCOPED_TRACE(c.locale);
    EntryWorld world;
    // No selection is the shortest way to the view that holds the systems button.
    world.openEntry(std::nullopt, c.locale);
    ASSERT_TRUE(world.tap("public-offer-systems"));
    // Stops the test when nothing was launched, since the next line reads the first entry.
    ASSERT_EQ(world.launcher->launched().size(), 1u);
    EXPECT_EQ(world.launcher->launched().front().url, c.address);
  }
}

}  // namespace
}  // namespace talvaris::commerce
