// The catalogue, its preview and its renewal section as an owner meets them: groups collapsed or expanded,
// free products, missing dependencies, the currency shown, what a preview sends and under which request
// id, the preview's lines and answers, the renewal selection and the cancellation of renewals.
#include "src/modules/commerce/ui/organization_commerce_catalog.h"

#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/commerce/testing/commerce_screen_world.h"
#include "src/modules/commerce/ui/organization_commerce_page.h"
#include "src/testing/screen_action.h"

namespace talvaris::commerce {
namespace {

using kit::Json;
using kit::ui::make;
namespace find = kit::ui::find;

// `price` is the price version id, not an amount: "pv-1" yields the name "Product pv-1", while the
// amounts stay fixed at 2500 EUR and 9900 PLN in minor units. `definition` is laid over the inner
// definition and `extra` over the row around it, so an override has to go into the argument for
// its own level.
Json product(const std::string& price, std::optional<std::string> preset, Json definition = Json::object(),
             Json extra = Json::object()) {
  kit::JsonObjectBuilder def(
      Json{{"kind", "preset_variant"},
           {"visibility", "public"},
           {"names", Json{{"en", "Product " + price}}},
           {"prices", Json::array({Json{{"currency", "EUR"}, {"amountMinor", 2500}},
                                   Json{{"currency", "PLN"}, {"amountMinor", 9900}}})}});
  // The override comes after the defaults and works on whole members, not deep inside them:
  // passing {"kind", "module"} changes the kind and leaves names and prices as they are.
  for (const kit::JsonMember& member : definition.members()) def.set(member.key, member.value);
  // Without a preset both preset members are null. The catalogue then groups the row by its kind,
  // under keys such as "kind:module", instead of by the preset id.
  kit::JsonObjectBuilder row(
      Json{{"priceVersionId", price},
           {"presetVersionId", preset ? Json(*preset) : Json()},
           {"presetName", preset ? Json("Set " + *preset) : Json()},
           {"moduleKeys", Json::array({"devices"})},
           {"requiredModules", Json::array()},
           {"group", Json{{"regionCurrencies", Json{{"PL", "PLN"}}}, {"defaultCurrency", "EUR"}}},
           {"definition", def.build()}});
  for (const kit::JsonMember& member : extra.members()) row.set(member.key, member.value);
  return row.build();
}

// The defaults fit `product()`: the organization holds "customers" while a product brings
// "devices". The snapshot id and the renewal revision 4 are the values the request tests expect to
// find again in what is sent.
Json catalogOf(std::vector<Json> products, Json extra = Json::object()) {
  kit::JsonObjectBuilder catalog(Json{{"products", Json::array(std::move(products))},
                                      {"licensedModuleKeys", Json::array({"customers"})},
                                      {"excludedModuleKeys", Json::array()},
                                      {"organizationId", fakes::kOrg},
                                      {"currentSnapshotId", "snap-1"},
                                      {"renewalRevision", 4},
                                      {"addonAccessVersion", 1}});
  for (const kit::JsonMember& member : extra.members()) catalog.set(member.key, member.value);
  return catalog.build();
}

// A quote that adds up: net 8049 plus tax 1851 is 9900, which with exponent 2 reads 99.00. Of the
// two purchased modules "customers" is already owned, so "devices" is the new one. Keep these in
// step when changing a number, since the preview tests read the amount and the new modules.
Json prepared(Json calculation = Json::object()) {
  kit::JsonObjectBuilder calc(Json{{"currency", "PLN"},
                                   {"amountMinor", 9900},
                                   {"currencyExponent", 2},
                                   {"netAmountMinor", 8049},
                                   {"taxAmountMinor", 1851},
                                   {"priceRevision", 7},
                                   {"prorationRatio", 1},
                                   {"periodStart", "2026-12-01T00:00:00Z"},
                                   {"periodEnd", "2027-01-01T00:00:00Z"},
                                   {"purchasedModuleKeys", Json::array({"devices", "customers"})},
                                   {"ownedModuleKeys", Json::array({"customers"})},
                                   {"resultingModuleKeys", Json::array({"devices", "customers"})},
                                   {"effectiveLimits", Json{{"maxUsers", 5}}}});
  for (const kit::JsonMember& member : calculation.members()) calc.set(member.key, member.value);
  // These are the names of the backend reply. The catalogue hands them on as `id` and
  // `commerce_revision` inside `offer`, which the confirmation test checks.
  return Json{{"offerId", "offer-9"}, {"offerRevision", 2}, {"calculation", calc.build()}};
}

// The screen under test plus what it handed to `onOffer`. Set `catalog`, `contracts` and
// `addonAccess` before `open()`: they are copied into the widget's options there, so a later
// change does not reach the mounted catalogue.
struct CatalogWorld : fakes::CommerceScreenWorld {
  std::vector<Json> offered;
  Json catalog = catalogOf({product("pv-1", "ps-1")});
  Json contracts = Json::array();
  Json addonAccess = Json::array();

  void open(const std::string& locale = "en") {
    // This replaces any reply set earlier, so a test that needs another calculation assigns
    // `preparedReply` after `open()` and before pressing preview.
    commerce->preparedReply = prepared();
    OrganizationCommerceCatalogOptions options{.catalog = catalog,
                                               .recurringContracts = contracts,
                                               .independentAddonAccess = addonAccess,
                                               .onOffer = [this](Json offer) {
                                                 // Records the offer and answers at once, so the
                                                 // catalogue's wait for the buy flow ends without a
                                                 // pump for it. The callback holds `this`, so the
                                                 // world has to stay in place while the widget lives.
                                                 offered.push_back(std::move(offer));
                                                 return kit::Future<void>::ready();
                                               }};
    start(make<kit::ui::material::Scaffold>(
              kit::ui::material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(
                                                     make<OrganizationCommerceCatalog>(std::move(options)))}),
          locale);
  }
  // A fatal assertion in a helper leaves just the helper: the test itself goes on after a failed
  // tap, and the streamed key tells which one failed.
  void expand(const std::string& key) { ASSERT_TRUE(tap(key)) << key; }
  void typeCode(const std::string& id, const std::string& code) {
    // The section's header has a colon in its key and the text field inside a hyphen in its
    // semantics id. The field is reached by opening the section first, so a second code in the
    // same test is entered straight into the field rather than through another tap on the header.
    expand("catalog-discount:" + id);
    ASSERT_TRUE(tester->enterText(find::semanticsId("catalog-discount-" + id), code));
    tester->pumpAndSettle();
  }
  // Presses preview and answers the dialog; the preparation's parameters.
  Json previewAndAnswer(const std::string& id, const char* answer = "preview-cancel") {
    // These are EXPECT and not ASSERT because a fatal assertion needs a function that returns
    // void, and this one returns the parameters.
    EXPECT_TRUE(tap("catalog-preview-" + id));
    EXPECT_TRUE(has("preview-confirm"));
    EXPECT_TRUE(tap(answer));
    // Reads the last recorded call after the dialog was answered, so it relies on the answer
    // sending no commerce call of its own. It also needs at least one recorded call; tests where
    // nothing may be sent press the button directly instead.
    return commerce->calls.back().params;
  }
};

TEST(OrganizationCommerceCatalog, OneGroupStartsExpandedSeveralCollapsed) {
  CatalogWorld one;
  one.open();
  EXPECT_TRUE(one.has("catalog-preview-pv-1"));

  CatalogWorld two;
  // The second product has no preset, so it forms a group of its own, titled "Single module" after
  // its kind. Two groups are what makes both start collapsed.
  two.catalog = catalogOf({product("pv-1", "ps-1"), product("pv-2", std::nullopt, Json{{"kind", "module"}})});
  two.open();
  EXPECT_FALSE(two.has("catalog-preview-pv-1"));
  EXPECT_TRUE(two.shows("Set ps-1"));
  EXPECT_TRUE(two.shows("Single module"));
  // Expanding one group leaves the other closed, so pv-2's button stays absent.
  two.expand("catalog-group-ps-1");
  EXPECT_TRUE(two.has("catalog-preview-pv-1"));
  EXPECT_FALSE(two.has("catalog-preview-pv-2"));
}

TEST(OrganizationCommerceCatalog, FreeProductsAndMissingDependencies) {
  CatalogWorld world;
  // The organization is licensed for "customers", so of the two required modules "projects" alone
  // is missing. That is enough to show the notice and disable the preview.
  world.catalog = catalogOf({product("free", "ps-1", Json{{"chargeMode", "free"}}),
                             product("needs", "ps-1", Json::object(),
                                     Json{{"requiredModules", Json::array({"customers", "projects"})}})});
  world.open();
  // The key is the prefix "catalog-free-" followed by the product id, which here is also "free". A
  // free product has no price to choose or reduce, hence neither currency nor discount controls
  // below.
  EXPECT_TRUE(world.has("catalog-free-free"));
  EXPECT_FALSE(world.has("catalog-discount:free"));
  EXPECT_FALSE(world.tester->exists(find::semanticsId("catalog-currency-free")));
  EXPECT_TRUE(world.tester->exists(find::semanticsId("catalog-currency-needs")));
  EXPECT_TRUE(world.has("catalog-missing-needs"));
  EXPECT_FALSE(world.enabled("catalog-preview-needs"));
  EXPECT_TRUE(world.enabled("catalog-preview-free"));
}

TEST(OrganizationCommerceCatalog, ShowsTheRegionsCurrencyUntilTheOwnerChoosesAnother) {
  CatalogWorld world;
  world.open();
  // The UI is opened in "en", so the currency comes from the platform's region and not from the
  // display language. PL maps to PLN in `regionCurrencies`, which wins over the group's default
  // EUR.
  EXPECT_TRUE(world.has("catalog-currency:pv-1:PLN"));  // the platform's locale is pl-PL
  EXPECT_EQ(world.previewAndAnswer("pv-1")["currency"], Json("PLN"));
  ASSERT_TRUE(kit::ui::material::selectDropdownItem(*world.tester, find::semanticsId("catalog-currency-pv-1"),
                                                    "EUR"));
  world.tester->pumpAndSettle();
  EXPECT_EQ(world.previewAndAnswer("pv-1")["currency"], Json("EUR"));
  // Leaving the organization and coming back is a change of context even though it ends where it
  // began: the choice of EUR is dropped and the region's PLN returns.
  world.actAs("owner", fakes::kOtherOrg);
  world.actAs("owner", fakes::kOrg);
  EXPECT_TRUE(world.has("catalog-currency:pv-1:PLN"));
}

// The request id belongs to what is being asked for. The same product, currency and code reuse it,
// so a repeated preview is recognisable as the same request; a different code or a change of
// context brings a new one.
TEST(OrganizationCommercePreview, SendsTheTrimmedCodeAndKeysTheRequestByIntent) {
  CatalogWorld world;
  world.open();
  const Json plain = world.previewAndAnswer("pv-1");
  EXPECT_EQ(world.commerce->calls.back().operation, "prepareCatalogOffer");
  EXPECT_EQ(plain["snapshotId"], Json("snap-1"));
  EXPECT_EQ(plain["renewalRevision"], Json(4));
  EXPECT_EQ(world.previewAndAnswer("pv-1")["requestId"], plain["requestId"]);

  // Three spaces trim to nothing, so this counts as no code: the same operation and the same
  // request id as the plain preview.
  world.typeCode("pv-1", "   ");
  EXPECT_EQ(world.previewAndAnswer("pv-1")["requestId"], plain["requestId"]);
  EXPECT_EQ(world.commerce->calls.back().operation, "prepareCatalogOffer");

  // The discount section is still open from `typeCode`, so the new text goes directly into the
  // field. The spaces around it must not reach the backend.
  world.tester->enterText(find::semanticsId("catalog-discount-pv-1"), "  DEMO10 ");
  world.tester->pumpAndSettle();
  const Json coded = world.previewAndAnswer("pv-1");
  EXPECT_EQ(world.commerce->calls.back().operation, "prepareCatalogOfferWithDiscount");
  EXPECT_EQ(coded["code"], Json("DEMO10"));
  EXPECT_NE(coded["requestId"], plain["requestId"]);

  world.actAs("owner", fakes::kOtherOrg);
  world.actAs("owner", fakes::kOrg);
  // The input now equals that of the first preview, yet the id differs, which shows that the
  // remembered ids went with the old context as well.
  const Json after = world.previewAndAnswer("pv-1");
  EXPECT_NE(after["requestId"], plain["requestId"]);
  EXPECT_EQ(after["code"], Json());  // the typed code is gone with the context
}

TEST(OrganizationCommercePreview, AnAddonSendsItsPeriodUnit) {
  CatalogWorld world;
  // Two add-ons with opposite period rules: "inherit" leaves the unit to the owner, "own" has a
  // yearly period fixed in its definition. `independentAddonBilling` is what sends both through
  // the add-on operation.
  world.catalog = catalogOf(
      {product("inherit", std::nullopt, Json{{"kind", "module"}, {"periodPolicy", "inherit_active_plan"}}),
       product("own", std::nullopt,
               Json{{"kind", "module"}, {"period", Json{{"unit", "year"}, {"count", 1}}}})},
      Json{{"independentAddonBilling", true}});
  world.open();
  world.expand("catalog-group-kind:module");
  const Json first = world.previewAndAnswer("inherit");
  EXPECT_EQ(world.commerce->calls.back().operation, "prepareIndependentAddonOffer");
  // Month is the unit sent when the owner has not touched the dropdown.
  EXPECT_EQ(first["period"], Json("month"));
  EXPECT_EQ(first["code"], Json());
  ASSERT_TRUE(kit::ui::material::selectDropdownItem(
      *world.tester, find::semanticsId("catalog-addon-period-inherit"), "Yearly"));
  world.tester->pumpAndSettle();
  const Json yearly = world.previewAndAnswer("inherit");
  EXPECT_EQ(yearly["period"], Json("year"));
  // The period is part of the request's intent, so going from month to year must not reuse the
  // earlier id.
  EXPECT_NE(yearly["requestId"], first["requestId"]);
  EXPECT_EQ(world.previewAndAnswer("own")["period"], Json("year"));
  // A renewal selection is not offered when add-ons bill on their own.
  EXPECT_FALSE(world.has("catalog-renewal-selection"));
}

TEST(OrganizationCommercePreview, ShowsTheCalculationAndHandsAConfirmedOfferOn) {
  struct Case {
    const char* name;
    Json calculation;
    const char* confirm;
    const char* proration;
  };
  // The ratio is shown as a percentage with three decimals: 1 gives 100.000% and 0.3333 gives
  // 33.330%. An amount of 0 changes the confirm button from payment to accepting the conditions.
  const std::vector<Case> cases = {
      {"paid", Json::object(), "Continue to payment", "Remaining period proportion: 100.000%"},
      {"zero", Json{{"amountMinor", 0}, {"prorationRatio", 0.3333}},
       "Accept conditions without an additional charge", "Remaining period proportion: 33.330%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogWorld world;
    world.open();
    // Assigned after `open()`, which would otherwise put the default reply back.
    world.commerce->preparedReply = prepared(c.calculation);
    ASSERT_TRUE(world.tap("catalog-preview-pv-1"));
    // The text is looked for inside the confirm button, so the same words elsewhere on the screen
    // would not satisfy the check.
    EXPECT_TRUE(world.tester->exists(
        find::descendant(find::byKey(kit::ui::Key("preview-confirm")), find::text(c.confirm))));
    EXPECT_EQ(world.tester->textOf(find::byKey(kit::ui::Key("preview-proration"))), c.proration);
    // Purchased devices and customers, less the owned customers, leave devices, so the line about
    // new modules has something to show.
    EXPECT_TRUE(world.has("preview-new-modules"));
    ASSERT_TRUE(world.tap("preview-confirm"));
    ASSERT_EQ(world.offered.size(), 1u);
    EXPECT_EQ(world.offered[0]["offer"], (Json{{"id", "offer-9"}, {"commerce_revision", 2}}));
    // The case that overrides the amount expects 0; the other keeps the 9900 of `prepared()`.
    EXPECT_EQ(world.offered[0]["calculation"]["amountMinor"],
              c.calculation.contains("amountMinor") ? Json(0) : Json(9900));
  }
}

TEST(OrganizationCommercePreview, TheHeadingTakesTheCadenceOfTheCalculationElseOfTheProduct) {
  struct Case {
    const char* name;
    Json calculation;
    const char* heading;
  };
  const std::vector<Case> cases = {
      {"product's", Json::object(), "PLN\u00a099.00 · incl. tax · per month"},
      {"calculation's", Json{{"period", Json{{"unit", "year"}, {"count", 1}}}},
       "PLN\u00a099.00 · incl. tax · per year"},
      {"one-time", Json{{"billingModel", "one_time"}}, "PLN\u00a099.00 · incl. tax · one-time"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogWorld world;
    // `product()` sets no period by itself, so the month has to be given here for the fallback to
    // be visible.
    world.catalog =
        catalogOf({product("pv-1", "ps-1", Json{{"period", Json{{"unit", "month"}, {"count", 1}}}})});
    world.open();
    world.commerce->preparedReply = prepared(c.calculation);
    ASSERT_TRUE(world.tap("catalog-preview-pv-1"));
    EXPECT_TRUE(world.tester->exists(
        find::descendant(find::semanticsId("catalog-offer-preview"), find::text(c.heading))));
  }
}

TEST(OrganizationCommercePreview, ARefusedQuoteShowsItsTextAndDropsItsRequestId) {
  struct Case {
    const char* name;
    std::exception_ptr failure;
    const char* text;
    bool sameIdAfter;
  };
  // The two failures differ in what is known afterwards. A refusal is a definite answer, so the
  // next preview starts with a new id. After a timeout the request may still have arrived, so the
  // retry carries the same id.
  const std::vector<Case> cases = {
      {"expired",
       std::make_exception_ptr(kit::backend::BackendError(400, "P0001", "Quote expired; preview again")),
       "Conditions or context changed. Refresh the catalog and prepare a new preview.", false},
      {"no answer", std::make_exception_ptr(kit::TimeoutError("no answer")),
       "The quote could not be prepared. Refresh the catalog and try again.", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogWorld world;
    world.open();
    // One queued failure covers one call: the first preview fails and the next one gets the
    // prepared reply, so `previewAndAnswer` finds its dialog.
    world.commerce->failures["prepareCatalogOffer"].push_back(c.failure);
    ASSERT_TRUE(world.tap("catalog-preview-pv-1"));
    EXPECT_TRUE(world.shows(c.text));
    EXPECT_FALSE(world.has("preview-confirm"));
    // The failed call is recorded too, which is how its request id can be compared with that of
    // the retry.
    const Json first = world.commerce->calls.back().params;
    const Json again = world.previewAndAnswer("pv-1");
    EXPECT_EQ(again["requestId"] == first["requestId"], c.sameIdAfter);
  }
}

TEST(OrganizationCommercePreview, ABlankIdInTheCatalogueSendsNothing) {
  struct Case {
    const char* name;
    Json catalog;
    const char* preview;
  };
  // Each case blanks one of the ids a preview is built from. They hold spaces rather than nothing,
  // so a plain check for an empty string would let them through. The product's button key ends in
  // the same two spaces.
  const std::vector<Case> cases = {
      {"product", catalogOf({product("  ", "ps-1")}), "catalog-preview-  "},
      {"organization", catalogOf({product("pv-1", "ps-1")}, Json{{"organizationId", " "}}),
       "catalog-preview-pv-1"},
      {"snapshot", catalogOf({product("pv-1", "ps-1")}, Json{{"currentSnapshotId", " "}}),
       "catalog-preview-pv-1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogWorld world;
    world.catalog = c.catalog;
    world.open();
    // The button can still be pressed; the press ends before any call and without a dialog.
    ASSERT_TRUE(world.tap(c.preview));
    EXPECT_TRUE(world.commerce->calls.empty());
    EXPECT_FALSE(world.has("preview-confirm"));
  }
}

TEST(OrganizationCommercePreview, AMemberPressingPreviewSendsNothing) {
  CatalogWorld world;
  world.open();
  // The role changes after the catalogue was opened by the owner, and the button is still there to
  // tap. What counts is that the press as a member neither calls the backend nor opens the
  // preview.
  world.actAs("member");
  ASSERT_TRUE(world.tap("catalog-preview-pv-1"));
  EXPECT_TRUE(world.commerce->calls.empty());
  EXPECT_FALSE(world.has("preview-confirm"));
}

// A renewing contract at revision 5 with an active provider state. `extra` replaces whole members,
// so a case that passes `providerState` has to repeat the status if it still wants one.
Json contract(const std::string& id, Json extra = Json::object()) {
  kit::JsonObjectBuilder row(Json{{"contractId", id},
                                  {"revision", 5},
                                  {"paidThrough", "2027-01-01T00:00:00Z"},
                                  {"moduleKeys", Json::array({"devices"})},
                                  {"providerState", Json{{"status", "active"}}}});
  for (const kit::JsonMember& member : extra.members()) row.set(member.key, member.value);
  return row.build();
}

TEST(OrganizationCommerceRenewals, ProviderStatusLinesAndTheCancelButton) {
  CatalogWorld world;
  // An unfamiliar status and a missing one get different lines: the first asks for a refresh, the
  // second says nothing was verified yet. The cancel button goes once the provider has the
  // cancellation scheduled or it is confirmed. A request alone does not remove it, as the
  // "pending" contract of the resend test shows.
  world.contracts = Json::array(
      {contract("active"), contract("unknown", Json{{"providerState", Json{{"status", "brand_new_status"}}}}),
       contract("unverified", Json{{"providerState", Json::object()}}),
       contract("scheduled", Json{{"providerState", Json{{"status", "active"}, {"cancelAtPeriodEnd", true}}},
                                  {"cancelRequested", true}}),
       contract("confirmed", Json{{"cancelRequested", true}, {"cancelConfirmed", true}})});
  // Both add-ons are inactive; the held payment is what gives the first one its own line instead
  // of the history one.
  world.addonAccess =
      Json::array({Json{{"names", Json{{"en", "Held add-on"}}}, {"active", false}, {"paymentHeld", true}},
                   Json{{"names", Json{{"en", "Old add-on"}}}, {"active", false}}});
  world.open();
  EXPECT_TRUE(world.shows("Renewal active"));
  EXPECT_TRUE(world.shows("Unknown renewal status — refresh this view"));
  EXPECT_TRUE(world.shows("Renewal status has not been verified yet"));
  EXPECT_TRUE(world.shows("Renewal disabled at the provider"));
  EXPECT_TRUE(world.has("catalog-cancel-renewal-active"));
  EXPECT_FALSE(world.has("catalog-cancel-renewal-scheduled"));
  EXPECT_FALSE(world.has("catalog-cancel-renewal-confirmed"));
  EXPECT_TRUE(world.shows("Paid actions are on hold; authorized history access remains."));
  EXPECT_TRUE(world.shows("History / waiting for period start"));
  EXPECT_TRUE(world.has("catalog-renewal-selection"));
}

TEST(OrganizationCommerceRenewals, SavesTheExcludedKeysSorted) {
  CatalogWorld world;
  // The dialog offers licensed and excluded modules together, as "projects" is excluded without
  // being licensed. Starting from devices and projects excluded, unticking rentals and costs adds
  // them and ticking projects removes it. That leaves costs, devices and rentals, sorted whatever
  // the order of the taps.
  world.catalog = catalogOf({product("pv-1", "ps-1")},
                            Json{{"licensedModuleKeys", Json::array({"rentals", "costs", "devices"})},
                                 {"excludedModuleKeys", Json::array({"devices", "projects"})}});
  world.open();
  ASSERT_TRUE(world.tap("catalog-renewal-selection"));
  ASSERT_TRUE(world.tap("renewal-module-rentals"));
  ASSERT_TRUE(world.tap("renewal-module-costs"));
  ASSERT_TRUE(world.tap("renewal-module-projects"));  // ticked again: it goes into the renewal
  ASSERT_TRUE(world.tap("renewal-save"));
  ASSERT_EQ(world.commerce->callsTo("updateRenewal").size(), 1u);
  const Json sent = world.commerce->callsTo("updateRenewal").front().params;
  EXPECT_EQ(sent["excluded"], Json::array({"costs", "devices", "rentals"}));
  // The revision is the catalogue's `renewalRevision`, so the save refers to the state the owner
  // was looking at.
  EXPECT_EQ(sent["revision"], Json(4));
  EXPECT_EQ(sent["organizationId"], Json(fakes::kOrg));

  // Opening the dialog again and leaving it by cancel must not write, so the count stays at one.
  ASSERT_TRUE(world.tap("catalog-renewal-selection"));
  ASSERT_TRUE(world.tap("renewal-cancel"));
  EXPECT_EQ(world.commerce->callsTo("updateRenewal").size(), 1u);
}

TEST(OrganizationCommerceRenewals, ACancellationResendsAPendingRequest) {
  CatalogWorld world;
  // Both contracts are at revision 5, but "pending" carries a stored request made at revision 3.
  // Resending has to repeat that request exactly, id and revision, and not build a new one from
  // the current revision.
  world.contracts = Json::array(
      {contract("fresh"),
       contract("pending",
                Json{{"cancelRequested", true},
                     {"cancellationRequest", Json{{"expectedRevision", 3}, {"requestId", "stored-id"}}}})});
  world.open();
  const auto cancel = [&world](const std::string& id) {
    EXPECT_TRUE(world.tap("catalog-cancel-renewal-" + id));
    EXPECT_TRUE(world.tap("cancel-renewal-confirm"));
    return world.commerce->callsTo("cancelRenewal").back().params;
  };
  const Json pending = cancel("pending");
  EXPECT_EQ(pending["requestId"], Json("stored-id"));
  EXPECT_EQ(pending["revision"], Json(3));
  const Json fresh = cancel("fresh");
  EXPECT_EQ(fresh["revision"], Json(5));
  // The id for "fresh" stays the same after an answered call, after a timeout and on the retry
  // that follows, because contract and revision do not change in between.
  world.commerce->failNext("cancelRenewal", kit::TimeoutError("no answer"));
  EXPECT_EQ(cancel("fresh")["requestId"], fresh["requestId"]);
  EXPECT_EQ(cancel("fresh")["requestId"], fresh["requestId"]);
  // Declining sends nothing.
  const std::size_t sent = world.commerce->callsTo("cancelRenewal").size();
  ASSERT_TRUE(world.tap("catalog-cancel-renewal-fresh"));
  ASSERT_TRUE(world.tap("cancel-renewal-keep"));
  EXPECT_EQ(world.commerce->callsTo("cancelRenewal").size(), sent);
}

TEST(OrganizationCommerceRenewals, EachWriteSendsOneCallWhileItIsUnanswered) {
  struct Case {
    const char* button;
    const char* operation;
    std::vector<const char*> taps;  // after the button, to send
    const char* member;
    Json sent;
    const char* waiting;  // another write of the catalogue, which waits meanwhile
    const char* after;    // what the answer asks next, if anything
  };
  // Every row names a second button that has to wait, so the rows together show that the lock is
  // shared between the writes and not kept per button. In the first row "customers" is the
  // licensed module, so unticking it makes it the one excluded key.
  const std::vector<Case> cases = {
      {"catalog-renewal-selection",
       "updateRenewal",
       {"renewal-module-customers", "renewal-save"},
       "excluded",
       Json::array({"customers"}),
       "catalog-cancel-renewal-active",
       nullptr},
      {"catalog-cancel-renewal-active",
       "cancelRenewal",
       {"cancel-renewal-confirm"},
       "contractId",
       Json("active"),
       "catalog-renewal-selection",
       nullptr},
      {"catalog-preview-pv-1",
       "prepareCatalogOffer",
       {},
       "priceVersionId",
       Json("pv-1"),
       "catalog-renewal-selection",
       "preview-cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    CatalogWorld world;
    world.contracts = Json::array({contract("active")});
    // The hold is set before the press, so the call is recorded but stays unanswered until
    // `complete()`. That gap is where a second press could send a second call.
    kit::Completer<void> held = world.commerce->holdNext(c.operation);
    world.open();
    ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
        *world.tester, {.button = find::byKey(kit::ui::Key(c.button)),
                        .calls = [&] { return world.commerce->callsTo(c.operation).size(); },
                        .press =
                            [&] {
                              // ASSERT leaves this lambda alone, not the test, so a failed tap
                              // skips the remaining taps of this press.
                              ASSERT_TRUE(world.tap(c.button));
                              for (const char* tap : c.taps) ASSERT_TRUE(world.tap(tap)) << tap;
                            }}));
    EXPECT_EQ(world.commerce->callsTo(c.operation).front().params[c.member], c.sent);
    // One catalogue action at a time.
    EXPECT_FALSE(world.enabled(c.waiting));
    // From here the answer arrives and the pump lets the catalogue finish its action. The checks
    // that follow depend on that.
    held.complete();
    world.tester->pumpAndSettle();
    // A prepared offer opens the preview dialog, which has to be closed before the button behind
    // it is free again. The other two writes ask nothing further.
    if (c.after) ASSERT_TRUE(world.tap(c.after));
    EXPECT_TRUE(world.enabled(c.button));
    // Counted again at the end, so a press that was merely queued during the wait would show up
    // here.
    EXPECT_EQ(world.commerce->callsTo(c.operation).size(), 1u);
  }
}

TEST(OrganizationCommerceRenewals, AContractWithoutAnIdIsNotCancelled) {
  CatalogWorld world;
  // The blank id does not stop the confirmation dialog from opening; the cancellation is dropped
  // after the owner confirms, before any call is made.
  world.contracts = Json::array({contract("  ")});
  world.open();
  ASSERT_TRUE(world.tap("catalog-cancel-renewal-  "));
  ASSERT_TRUE(world.tap("cancel-renewal-confirm"));
  EXPECT_TRUE(world.commerce->callsTo("cancelRenewal").empty());
}

}  // namespace
}  // namespace talvaris::commerce
