// Offscreen screenshots of the organization commerce page (offers and orders, the catalogue with its
// renewals), the catalogue's preview dialog, the renewal selection and the return page after a payment in
// the light theme, in Polish and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "src/core/app_settings_providers.h"
#include "src/core/app_user.h"
#include "src/identity/session_providers.h"
#include "src/modules/commerce/logic/public_offer_providers.h"
#include "src/modules/commerce/testing/commerce_screen_world.h"
#include "src/modules/commerce/ui/catalog_offer_preview.h"
#include "src/modules/commerce/ui/catalog_renewal_section.h"
#include "src/modules/commerce/ui/commerce_return_page.h"
#include "src/modules/commerce/ui/organization_commerce_page.h"
#include "src/modules/commerce/ui/public_offer_entry.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::commerce {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
namespace find = kit::ui::find;

// Holds both languages in one value, so the Polish and the English pictures are made from the same
// fixture.
Json names(const char* pl, const char* en) {
  return Json{{"pl", pl}, {"en", en}};
}

// A catalogue product sold by the month. The id becomes the price version and shows up again in
// widget keys such as "catalog-preview-pv-start". The amounts are in minor units, so 19900 stands
// for 199.00 PLN. The preset name is the same for each product, and the catalogue picture looks
// for it as text.
Json shotProduct(const char* id, Json title, Json description, std::int64_t pln, std::int64_t eur,
                 std::vector<std::string> modules, Json limits) {
  return Json{
      {"priceVersionId", id},
      {"presetVersionId", "ps-serwis"},
      {"presetName", "Serwis maszyn"},
      {"moduleKeys", Json::array(std::vector<Json>(modules.begin(), modules.end()))},
      {"requiredModules", Json::array()},
      {"group", Json{{"regionCurrencies", Json{{"PL", "PLN"}}}, {"defaultCurrency", "EUR"}}},
      {"definition", Json{{"kind", "preset_variant"},
                          {"visibility", "public"},
                          {"names", std::move(title)},
                          {"descriptions", std::move(description)},
                          {"period", Json{{"unit", "month"}, {"count", 1}}},
                          {"limits", std::move(limits)},
                          {"prices", Json::array({Json{{"currency", "PLN"}, {"amountMinor", pln}},
                                                  Json{{"currency", "EUR"}, {"amountMinor", eur}}})}}}};
}

// Two products for an organization that already has customers, devices and maintenance. "pv-start"
// covers exactly these modules, while "pv-pro" adds projects and costs, so the pictures have one
// product with nothing new and one with something to buy. The order matters, because the preview
// dialog takes the second product by its index. "pv-pro" also has null for two limits, where
// "pv-start" has the numbers 200 and 500.
Json shotCatalog() {
  return Json{
      {"products",
       Json::array(
           {shotProduct(
                "pv-start", names("Start", "Start"),
                names("Dla małego serwisu: klienci, urządzenia i przeglądy.",
                      "For a small service: customers, devices and maintenance."),
                19900, 4900, {"customers", "devices", "maintenance"},
                Json{{"maxUsers", 3}, {"maxEmployees", 5}, {"maxCustomers", 200}, {"maxDevices", 500}}),
            shotProduct("pv-pro", names("Profesjonalny", "Professional"),
                        names("Zlecenia serwisowe, projekty i koszty dla rosnącego zespołu.",
                              "Service orders, projects and costs for a growing team."),
                        49900, 11900, {"customers", "devices", "maintenance", "projects", "costs"},
                        Json{{"maxUsers", 10},
                             {"maxEmployees", 25},
                             {"maxCustomers", nullptr},
                             {"maxDevices", nullptr}})})},
      {"licensedModuleKeys", Json::array({"customers", "devices", "maintenance"})},
      {"excludedModuleKeys", Json::array({"rentals"})},
      {"organizationId", fakes::kOrg},
      {"currentSnapshotId", "snap-1"},
      {"renewalRevision", 4},
      {"addonAccessVersion", 1}};
}

// Offers and orders are there in each case; the catalogue and the recurring contract are added on
// request. The ids "pilotaz" and "zam-0977" are part of the widget keys the first picture looks
// for, so a change here has to be made there too.
Json shotSnapshot(bool withCatalog) {
  // The first offer has a price, a billing period and an end of validity, with both amounts in
  // step: 214800 / 100 = 2148. The second costs 0 and has neither a period nor an end date, so the
  // picture also shows an offer with those fields missing.
  Json offers = Json::array(
      {fakes::offerEntry("oferta-roczna",
                         Json{{"amountMinor", 214800}, {"finalPrice", 2148}, {"billingPeriod", "year"}},
                         Json{{"offer", Json{{"id", "oferta-roczna"},
                                             {"commerce_revision", 3},
                                             {"plan_name_snapshot", "Serwis maszyn — pakiet roczny"},
                                             {"valid_until", "2027-01-31T23:59:59Z"}}},
                              {"modules", Json::array({Json{{"module_key_snapshot", "devices"}},
                                                       Json{{"module_key_snapshot", "maintenance"}},
                                                       Json{{"module_key_snapshot", "customers"}}})}}),
       fakes::offerEntry("pilotaz", Json{{"amountMinor", 0}, {"finalPrice", 0}},
                         Json{{"offer", Json{{"id", "pilotaz"},
                                             {"commerce_revision", 1},
                                             {"plan_name_snapshot", "Pilotaż modułu projektów"}}},
                              {"modules", Json::array({Json{{"module_key_snapshot", "projects"}}})}})});
  // One order still waits for payment and one is approved, so two states appear in one picture.
  // The amounts follow the other fixtures: 2148 is the price of the yearly offer, and 199 is the
  // 19900 minor units of "pv-start".
  Json orders = Json::array(
      {fakes::orderRow("zam-1042", "pending_payment",
                       Json{{"plan_name_snapshot", "Serwis maszyn — pakiet roczny"}, {"gross_total", 2148}}),
       fakes::orderRow(
           "zam-0977", "approved",
           Json{{"plan_name_snapshot", "Start"}, {"gross_total", 199}, {"email_state", "sent"}})});
  kit::JsonObjectBuilder snapshot(Json{{"offers", std::move(offers)}, {"orders", std::move(orders)}});
  // Without the catalogue both keys are absent, rather than present with null or an empty list.
  if (withCatalog) {
    snapshot.set("catalog", shotCatalog());
    // The contract renews the same three modules that the catalogue lists as licensed, so the two
    // parts describe one organization.
    snapshot.set("recurringContracts",
                 Json::array({Json{{"contractId", "umowa-7"},
                                   {"revision", 5},
                                   {"paidThrough", "2027-01-01T00:00:00Z"},
                                   {"moduleKeys", Json::array({"customers", "devices", "maintenance"})},
                                   {"providerState", Json{{"status", "active"}}}}}));
  }
  return snapshot.build();
}

// The reply behind the preview dialog, written to fit "pv-pro". Nothing here is calculated, so
// related values must be changed together: net and tax add up to the price, 40569 + 9331 = 49900;
// the two purchased and three owned modules make the five resulting ones; and the limits 10 and 25
// are the two that "pv-pro" gives as numbers.
Json shotPrepared() {
  return Json{
      {"currency", "PLN"},
      {"amountMinor", 49900},
      {"currencyExponent", 2},
      {"netAmountMinor", 40569},
      {"taxAmountMinor", 9331},
      {"priceRevision", 7},
      {"prorationRatio", 0.5},
      {"periodStart", "2026-12-16T00:00:00Z"},
      {"periodEnd", "2027-01-01T00:00:00Z"},
      {"purchasedModuleKeys", Json::array({"projects", "costs"})},
      {"ownedModuleKeys", Json::array({"customers", "devices", "maintenance"})},
      {"resultingModuleKeys", Json::array({"customers", "devices", "maintenance", "projects", "costs"})},
      {"effectiveLimits", Json{{"maxUsers", 10}, {"maxEmployees", 25}}}};
}

class CommerceScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Makes one picture from start to end: it fills a new world, starts the host with the world's
  // overrides, waits for a painted frame, opens the dialog if there is one and grabs the window.
  // World and host are local, so replies and page state do not pass from one picture to the next.
  // The host is declared after the world and is therefore destroyed before it.
  static kit::qt::testing::Picture render(const std::string& language,
                                          std::function<kit::ui::WidgetPtr()> body,
                                          const std::vector<kit::ui::Finder>& shows,
                                          const std::function<void(BuildContext&)>& openDialog = {},
                                          bool withCatalog = false, kit::ui::Size size = {1280, 900},
                                          std::vector<kit::Override> extra = {}) {
    fakes::CommerceScreenWorld world;
    // extra is a parameter by value, so its elements can be moved out without touching anything
    // the caller still holds.
    for (kit::Override& o : extra) world.extra.push_back(std::move(o));
    // The replies are set before the host exists, so the page's first request already finds them.
    world.commerce->snapshot = shotSnapshot(withCatalog);
    // Set for each picture, though it is meant for the return page. Plan name and amount repeat
    // those of the order "zam-1042", which that picture opens.
    world.commerce->receiptReply = Json{{"status", "approved"},
                                        {"organizationId", fakes::kOrg},
                                        {"planName", "Serwis maszyn — pakiet roczny"},
                                        {"amount", 2148},
                                        {"currency", "PLN"},
                                        {"accessStartsAt", "2026-12-01T00:00:00Z"},
                                        {"accessEndsAt", "2027-12-01T00:00:00Z"}};
    // One organization with an active owner membership that is available, which is what
    // PublicOfferEntry requires before it draws a card. The future is ready from the start, so the
    // list does not keep a page in its loading state.
    world.extra.push_back(currentActiveOrganizationSelectorOptionsProvider.overrideWith(
        [](kit::Ref&) -> kit::Future<std::vector<ActiveOrganizationSelectorOption>> {
          return kit::Future<std::vector<ActiveOrganizationSelectorOption>>::ready(
              {ActiveOrganizationSelectorOption{
                  .organization =
                      OrganizationPublicIdentity{.organizationId = OrganizationId::require(fakes::kOrg),
                                                 .organizationName = "Serwis Maszyn Nowak",
                                                 .isAvailable = true},
                  .membership =
                      OrganizationMembership{.serviceCompanyId = OrganizationId::require(fakes::kOrg),
                                             .role = MembershipRole::owner,
                                             .isActive = true}}});
        }));
    // All overrides have to be in world.extra by now, because this call hands them to the host.
    talvaris::testing::ScreenshotHost app("commerce", size, world.screenOverrides());
    // Filled through the pointer given to themedApp. It is tested for null before use, since a
    // dialog needs the context of an app that has been built.
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(false, std::move(body), &home, language));
    app.show();
    // An EXPECT, because the ASSERT macros of GoogleTest need a function that returns void. If no
    // frame is painted, the test is marked as failed and the function still goes on to return a
    // picture.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // Lets the page settle before a dialog opens over it. With the wait below, each picture takes
    // 400 + 600 = 1000 ms on top of the first frame, so the ten pictures of the first test spend
    // about 10 seconds waiting.
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    if (openDialog && home != nullptr) openDialog(*home);
    kit::qt::testing::runFor(std::chrono::milliseconds(600));  // frames and animations
    // The finders are applied after the dialog has opened, so they can name a widget inside it,
    // such as "preview-confirm".
    return kit::qt::testing::grabPicture(app, shows);
  }
  // Returns a function rather than a widget, because render passes the body on to the app, which
  // builds it there.
  static std::function<kit::ui::WidgetPtr()> page() {
    return [] { return make<OrganizationCommercePage>(); };
  }
};

TEST_F(CommerceScreenshots, OffersOrdersCatalogueDialogsAndTheReturnPageInPolishAndEnglish) {
  // The loop variable is a std::string and not a const char*, since the file names below are
  // joined with +.
  for (const std::string language : {"pl", "en"}) {
    // Adds the language to the message of a failure in this pass, including failures inside
    // render.
    SCOPED_TRACE(language);
    // Looks for the second offer and the second order, the last entry of each list. The window is
    // 1400 high instead of the default 900 to hold both lists.
    EXPECT_TRUE(kit::qt::testing::savedShowing(render(language, page(),
                                                      {find::byKey(kit::ui::Key("commerce-offer-pilotaz")),
                                                       find::byKey(kit::ui::Key("commerce-order-zam-0977"))},
                                                      {}, false, {1280, 1400}),
                                               path("commerce-offers-orders-" + language + ".png")));
    // The one picture that asks for the catalogue in the snapshot. "Serwis maszyn" is a plain
    // preset name without a translation, so the same text is looked for in both languages.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, [] { return make<OrganizationCommercePage>(OrganizationCommercePageOptions{}); },
               {find::byKey(kit::ui::Key("catalog-preview-pv-start")), find::text("Serwis maszyn")}, {}, true,
               {1280, 1500}),
        path("commerce-catalogue-" + language + ".png")));
    // The dialog gets its product and prepared price as arguments, so the page beneath it needs no
    // catalogue. Index 1 is "pv-pro", the product that shotPrepared was written for.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, page(), {find::byKey(kit::ui::Key("preview-confirm"))},
               [](BuildContext& home) {
                 // Spawned, because openDialog returns void and cannot await the dialog; render
                 // has to go on and take the picture while it is open.
                 kit::spawn(
                     showCatalogOfferPreview(home, shotCatalog()["products"][1], shotPrepared(), "PLN"));
               }),
        path("commerce-preview-dialog-" + language + ".png")));
    // This dialog takes the whole catalogue, not one product, and is also opened over a page whose
    // snapshot has none.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, page(), {find::byKey(kit::ui::Key("renewal-save"))},
               [](BuildContext& home) { kit::spawn(showRenewalSelection(home, shotCatalog())); }),
        path("commerce-renewal-dialog-" + language + ".png")));
    // Opens the order that shotSnapshot lists as "pending_payment", while the receipt set in
    // render says "approved". The callback is empty because the picture involves no tap.
    EXPECT_TRUE(kit::qt::testing::savedShowing(render(language,
                                                      [] {
                                                        return make<CommerceReturnPage>(
                                                            SubscriptionOrderId::from("zam-1042"),
                                                            [](const OrganizationId&) {});
                                                      },
                                                      {find::byKey(kit::ui::Key("return-state"))}),
                                               path("commerce-return-" + language + ".png")));
  }
}

// The public offer entry of a signed-in person: the organizations they own to take the offer for.
TEST_F(CommerceScreenshots, ThePublicOfferEntryInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    // Built again in each pass because it is moved into render; a list made before the loop would
    // be empty for the second language. Without the user, PublicOfferEntry would show its
    // "unavailable" message, and the availability answer is true for any pair, so the ids below
    // need no match in shotCatalog.
    std::vector<kit::Override> extra{
        currentUserProvider.overrideWithValue(std::optional<AppUser>(
            AppUser{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", true})),
        publicOfferAvailabilityProvider.overrideWith(
            [](kit::Ref&, const PublicOfferPair&) { return kit::Future<bool>::ready(true); }),
        publicSiteUrlProvider.overrideWithValue(std::string("https://talvaris.example"))};
    // The card with this key appears after the offer is found available and the organization list
    // is loaded, so the finder also shows that neither a progress circle nor a message was drawn
    // instead.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(
            language,
            [] {
              // The two callbacks stay empty, since nothing is tapped; the card is drawn without
              // them.
              return make<PublicOfferEntry>(
                  PublicOfferEntryOptions{.publicOfferSelection = PublicOfferSelection{
                                              .priceVersionId = PriceVersionId::require("pv-1"),
                                              .presetVersionId = PresetVersionId::require("ps-1")}});
            },
            {find::byKey(kit::ui::Key(std::string("public-offer-organization-") + fakes::kOrg))}, {}, false,
            {1280, 900}, std::move(extra)),
        path("commerce-public-offer-entry-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::commerce
