// Offscreen screenshots of a personal account's tools commerce in the light theme, written into the build
// folder for a look by eye (build/<preset>/src/screenshots/): the compact balance and shortcuts above the
// catalogue (Polish, English and German), the commerce dialog at the offers, the orders, the recurring
// purchases and the history, the purchase confirmation after a tap on an offer, and the invoice request
// dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/render_box.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/ui_root.h"
#include "src/modules/personal_commerce/testing/personal_commerce_fakes.h"
#include "src/modules/personal_commerce/ui/order_request_dialogs.h"
#include "src/modules/personal_commerce/ui/personal_tools_panel.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::personal_commerce {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::Key;
using kit::ui::make;
using testing::ScriptedCommerceStore;
namespace material = kit::ui::material;
namespace find = kit::ui::find;
namespace qtest = kit::qt::testing;

// Amounts are in minor units and the exponent gives the number of decimals, so price("PLN", 1900)
// stands for 19.00 and price("EUR", 450) for 4.50. A currency without decimals, such as JPY, has
// to pass exponent 0, as the default of 2 would make its amount a hundred times too small.
Json price(const char* currency, int minor, int exponent = 2) {
  return Json{{"currency", currency}, {"amountMinor", minor}, {"exponent", exponent}};
}

// Builds one catalogue row. Fields that every row here shares are fixed inside, while those that
// depend on the kind or billing model, such as unitsPerPack or period, come in through `extra` and
// land in the definition beside the common ones.
Json sku(const char* id, const char* kind, const char* billing, Json names, Json prices,
         std::vector<std::pair<std::string, Json>> extra) {
  kit::JsonObjectBuilder definition(Json{{"kind", kind},
                                         {"billingModel", billing},
                                         {"names", std::move(names)},
                                         {"prices", std::move(prices)},
                                         {"creditCost", 5}});
  // The binding must stay non-const: with const auto& the std::move would still compile but could
  // no longer move the value out.
  for (auto& [key, value] : extra) definition.set(key, std::move(value));
  return Json{{"skuVersionId", id},
              {"toolKey", "demo_text_report"},
              {"definition", definition.build()},
              {"group", Json{{"defaultCurrency", "PLN"}, {"regionCurrencies", Json{{"DE", "EUR"}}}}}};
}

// Each reply the panel and dialog read is scripted here. The ids and amounts are also part of the
// tests: "sku-units" reappears in the key personal-offer-sku-units, "order-2" in
// personal-order-review-order-2 and "c-1" in personal-renewal-c-1, so renaming one here makes the
// matching wait fail.
std::shared_ptr<ScriptedCommerceStore> demoStore() {
  auto store = std::make_shared<ScriptedCommerceStore>();
  store->session->signIn("0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d", 1);
  // One pack sold once in two currencies and one monthly plan priced in PLN only, so the offers
  // picture covers both billing models. Names exist in Polish and English only; the German run
  // gets no German product name from this data.
  store->catalogReply = ScriptedCommerceStore::value(Json{
      {"providerMode", "test"},
      {"skus",
       Json::array(
           {sku("sku-units", "capability_units", "one_time",
                Json{{"pl", "Raport tekstowy: 10 uruchomień"}, {"en", "Text report: 10 runs"}},
                Json::array({price("PLN", 1900), price("EUR", 450)}), {{"unitsPerPack", Json(10)}}),
            sku("sku-plan", "capability_units", "recurring",
                Json{{"pl", "Raport tekstowy: abonament miesięczny"}, {"en", "Text report: monthly plan"}},
                Json::array({price("PLN", 4900)}),
                {{"unitsPerPack", Json(100)}, {"period", Json{{"count", 1}, {"unit", "month"}}}})})}});
  // The tests wait for the text "240" as proof that the balance has arrived, so the available
  // amount can't change without changing those finders.
  store->walletReply = ScriptedCommerceStore::value(
      Json{{"assets",
            Json::array({Json{{"assetKey", "credits"}, {"available", 240}, {"reserved", 5}, {"held", 0}}})}});
  // Rows differ only in id, status, amount and currency. No exponent is sent with an order, unlike
  // a catalogue price, so 500 JPY and 1900 PLN both arrive as bare minor units.
  const auto order = [](const char* id, const char* status, int minor, const char* currency) {
    return Json{{"orderId", id},
                {"status", status},
                {"amountMinor", minor},
                {"currency", currency},
                {"createdAt", "2026-11-20T10:15:00Z"},
                {"terms", Json{{"sku", Json{{"names", Json{{"pl", "Raport tekstowy: 10 uruchomień"},
                                                           {"en", "Text report: 10 runs"}}}}}}}};
  };
  // Four different statuses, to get a paid, an expired, an open and a held-for-review row into one
  // picture.
  store->ordersReply = ScriptedCommerceStore::rows(
      {order("order-1", "paid", 1900, "PLN"), order("order-2", "expired", 450, "EUR"),
       order("order-3", "checkout_open", 500, "JPY"), order("order-4", "review_required", 1900, "PLN")});
  // The first contract is active and paid to a date. The second has a cancellation requested but
  // not yet confirmed, and leaves out providerState and paidThrough, so the list is also drawn
  // from a row without them.
  store->subscriptionsReply = ScriptedCommerceStore::rows(
      {Json{{"contractId", "c-1"},
            {"revision", 2},
            {"names",
             Json{{"pl", "Raport tekstowy: abonament miesięczny"}, {"en", "Text report: monthly plan"}}},
            {"providerState", Json{{"status", "active"}, {"providerStatus", "active"}}},
            {"paidThrough", "2026-12-31T23:59:59Z"}},
       Json{{"contractId", "c-2"},
            {"revision", 5},
            {"names", Json{{"pl", "Raport tekstowy: abonament roczny"}, {"en", "Text report: yearly plan"}}},
            {"cancelRequested", true},
            {"cancelConfirmed", false}}});
  // The argument is ignored: every call gets the same single row, whatever result id it passes.
  store->historyReply = [](std::optional<ToolResultId>) {
    return kit::Future<std::vector<Json>>::ready({Json{
        {"resultId", "00000000-0000-4000-8000-000000000001"},
        {"toolKey", "demo_text_report"},
        {"createdAt", "2026-11-20T10:15:00Z"},
        {"manifest", Json{{"artifacts", Json::array({Json{{"artifactId", "report"},
                                                          {"safeFileName", "raport-tekstu.json"}}})}}}}});
  };
  // Nearly empty on both counts: 1 of 50 records, and about 51 KiB of 100 MiB (104857600 = 100 *
  // 1024 * 1024).
  store->quotaReply = ScriptedCommerceStore::value(
      Json{{"records", 1}, {"maxRecords", 50}, {"bytes", 52428}, {"maxBytes", 104857600}});
  // Computed from the request rather than fixed, so the confirmation follows from the offer that
  // was tapped.
  store->previewReply = [](const PersonalOrderRequest& r) {
    return kit::Future<Json>::ready(testing::previewJsonOf(r));
  };
  return store;
}

// Whether what `finder` finds is laid out on the shown surface.
bool shown(kit::qt::QtHostApplication& app, const kit::ui::Finder& finder) {
  // No root yet counts as not shown instead of failing, which lets callers poll from the very
  // start.
  kit::ui::Element* root = app.root().rootElement();
  if (root == nullptr) return false;
  // An element can be in the tree before its render box has a size, so being found is not enough.
  // One laid-out match will do; the check says nothing about whether it is scrolled into view.
  for (kit::ui::Element* found : finder.evaluate(*root)) {
    kit::ui::RenderBox* box = found->findRenderBox();
    if (box != nullptr && box->hasSize()) return true;
  }
  return false;
}

// Runs until `finder` shows (however loaded the machine), then lets the animations end.
bool settleOn(kit::qt::QtHostApplication& app, const kit::ui::Finder& finder) {
  const bool ok = qtest::runUntil([&] { return shown(app, finder); });
  // Layout can be complete while a transition is still running, and a picture taken then would
  // catch it halfway. The pause runs even when the wait failed, and the result returned is that of
  // the wait alone.
  qtest::runFor(std::chrono::milliseconds(400));
  return ok;
}

// Drops the dialog's result so that the call can be spawned as a Future<void>. The options are
// taken by value and so live in the coroutine frame, but the context is a reference and must stay
// valid while the dialog is open.
kit::Future<void> openInvoice(BuildContext& context, OrderRequestDialogOptions options) {
  (void)co_await showInvoiceRequestDialog(context, std::move(options));
}

// GoogleTest makes a new fixture for each test, so no test sees store changes left by another.
// Within one test, all hosts and panels share the one store.
class PersonalCommerceScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // The panel and the dialog get the same store and session whichever layout is asked for.
  // Checkout completes at once without opening anything.
  PersonalToolsPanelOptions options(bool compact) {
    return PersonalToolsPanelOptions{.store = store,
                                     .sessionPort = store->session,
                                     .exportPort = std::make_shared<talvaris::testing::RecordingExportPort>(),
                                     .onOpenCheckout = [](std::string) { return kit::Future<void>::ready(); },
                                     .compact = compact};
  }
  // The compact panel over a catalogue-wide page in `language`; `home` is its context.
  void showCompact(talvaris::testing::ScreenshotHost& app, const std::string& language, BuildContext** home) {
    // Captured by value in the builder below, because the tree may be rebuilt after this function
    // has returned.
    PersonalToolsPanelOptions o = options(true);
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [o] {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                                            kit::ui::EdgeInsets::all(24), make<PersonalToolsPanel>(o)))});
        },
        home, language));
    app.show();
    // `home` is filled in while the tree is built, so callers may read it only after this wait. A
    // timeout here is recorded but doesn't stop the test, hence the null check before `home` is
    // dereferenced.
    EXPECT_TRUE(qtest::runUntil([&app] { return app.hasPaintedFrame(); }));
  }

  std::shared_ptr<ScriptedCommerceStore> store = demoStore();
};

TEST_F(PersonalCommerceScreenshots, TheCompactBalanceAndShortcutsInPolishEnglishAndGerman) {
  // The element type is std::string on purpose: the file name is joined with +, which doesn't work
  // between two string literals or char pointers.
  for (const std::string language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    // A new host for each language, gone at the end of the pass; `home` points into its tree and
    // is therefore declared inside the loop too.
    talvaris::testing::ScreenshotHost app("personal-commerce", {1280, 520});
    BuildContext* home = nullptr;
    showCompact(app, language, &home);
    EXPECT_TRUE(settleOn(app, find::text("240")));
    EXPECT_TRUE(qtest::savedShowing(
        qtest::grabPicture(app, {find::byKey(Key("personal-wallet-card")), find::text("240"),
                                 find::byKey(Key("personal-shortcut-orders"))}),
        path("personal-commerce-compact-" + language + ".png")));
  }
  // With 24 of padding on each side, the panel has 420 - 48 = 372 to lay itself out in, against
  // 1232 in the wide pictures.
  talvaris::testing::ScreenshotHost narrow("personal-commerce", {420, 760});  // two columns
  BuildContext* home = nullptr;
  showCompact(narrow, "pl", &home);
  EXPECT_TRUE(settleOn(narrow, find::text("240")));
  EXPECT_TRUE(qtest::savedShowing(qtest::grabPicture(narrow, {find::byKey(Key("personal-wallet-card"))}),
                                  path("personal-commerce-compact-narrow-pl.png")));
}

// One dialog is walked through in sequence, each step starting from the state the last one left.
// Taps are asserted, since nothing after a missed tap would make sense; waits and pictures are
// only expected, so one bad picture doesn't cost the rest.
TEST_F(PersonalCommerceScreenshots, TheDialogAtTheOffersWithAConfirmationTheOrdersRenewalsAndHistory) {
  talvaris::testing::ScreenshotHost app("personal-commerce", {1280, 860});
  BuildContext* home = nullptr;
  showCompact(app, "pl", &home);
  ASSERT_NE(home, nullptr);
  const PersonalToolsPanelOptions o = options(false);
  // Spawned, not waited for: the test body has to go on running the event loop and tapping while
  // the dialog is open.
  kit::spawn(showPersonalToolCommerce(*home, o, PersonalToolCommerceSection::offers));
  EXPECT_TRUE(settleOn(app, find::byKey(Key("personal-offer-sku-units"))));
  EXPECT_TRUE(qtest::savedShowing(qtest::grabPicture(app, {find::byKey(Key("personal-commerce-dialog")),
                                                           find::byKey(Key("personal-offer-sku-units"))}),
                                  path("personal-commerce-offers-pl.png")));

  ASSERT_TRUE(talvaris::testing::tapOnScreen(app, find::byKey(Key("personal-offer-buy-sku-units")),
                                             std::chrono::milliseconds(0)));
  EXPECT_TRUE(settleOn(app, find::byKey(Key("personal-preview-confirm"))));
  EXPECT_TRUE(qtest::savedShowing(qtest::grabPicture(app, {find::byKey(Key("personal-preview-confirm"))}),
                                  path("personal-commerce-confirmation-pl.png")));
  ASSERT_TRUE(talvaris::testing::tapOnScreen(app, find::byKey(Key("personal-preview-cancel")),
                                             std::chrono::milliseconds(0)));
  // The confirmation has to be gone before the next tap, or it could still cover the section
  // buttons. settleOn waits only for something to appear, so the wait for absence and the
  // animation pause are written out here.
  EXPECT_TRUE(qtest::runUntil([&] { return !shown(app, find::byKey(Key("personal-preview-confirm"))); }));
  qtest::runFor(std::chrono::milliseconds(400));

  ASSERT_TRUE(talvaris::testing::tapOnScreen(app, find::byKey(Key("personal-section-orders")),
                                             std::chrono::milliseconds(0)));
  EXPECT_TRUE(settleOn(app, find::byKey(Key("personal-order-review-order-2"))));
  EXPECT_TRUE(
      qtest::savedShowing(qtest::grabPicture(app, {find::byKey(Key("personal-order-review-order-2")),
                                                   find::byKey(Key("personal-section-content-orders"))}),
                          path("personal-commerce-orders-pl.png")));

  ASSERT_TRUE(talvaris::testing::tapOnScreen(app, find::byKey(Key("personal-section-subscriptions")),
                                             std::chrono::milliseconds(0)));
  EXPECT_TRUE(settleOn(app, find::byKey(Key("personal-renewal-c-1"))));
  EXPECT_TRUE(qtest::savedShowing(qtest::grabPicture(app, {find::byKey(Key("personal-renewal-c-1"))}),
                                  path("personal-commerce-subscriptions-pl.png")));
  ASSERT_TRUE(talvaris::testing::tapOnScreen(app, find::byKey(Key("personal-section-history")),
                                             std::chrono::milliseconds(0)));
  // The key ends in the resultId of the scripted history row.
  EXPECT_TRUE(settleOn(app, find::byKey(Key("personal-history-00000000-0000-4000-8000-000000000001"))));
  EXPECT_TRUE(qtest::savedShowing(
      qtest::grabPicture(app, {find::byKey(Key("personal-history-00000000-0000-4000-8000-000000000001"))}),
      path("personal-commerce-history-pl.png")));
}

TEST_F(PersonalCommerceScreenshots, TheInvoiceRequestInEnglish) {
  talvaris::testing::ScreenshotHost app("personal-commerce", {1280, 860});
  BuildContext* home = nullptr;
  showCompact(app, "en", &home);
  ASSERT_NE(home, nullptr);
  // Every callback answers at once: the form is prefilled from `load`, `submit` discards what it
  // is given, and `isCurrent` stays true throughout.
  OrderRequestDialogOptions dialog{
      .load = []() -> kit::Future<std::optional<Json>> {
        return kit::Future<std::optional<Json>>::ready(Json{
            {"buyer",
             Json{{"kind", "organization"},
                  {"partyId", nullptr},
                  {"fields",
                   Json{{"displayName", "Serwis Termo sp. z o.o."},
                        {"identifiers", Json::array({Json{{"namespace", "tax"}, {"value", "5260001246"}}})},
                        {"countryCode", "PL"},
                        {"registeredAddress",
                         Json{{"line1", "Portowa 4"}, {"postalCode", "80-001"}, {"city", "Gdańsk"}}}}}}},
            {"contactEmail", "anna@serwis-termo.pl"}});
      },
      .submit = [](Json) { return kit::Future<void>::ready(); },
      .isCurrent = [] { return true; }};
  kit::spawn(openInvoice(*home, dialog));
  // This name comes only from the `load` reply, so finding it shows that the form has been filled
  // and not just opened.
  EXPECT_TRUE(settleOn(app, find::text("Serwis Termo sp. z o.o.")));
  EXPECT_TRUE(qtest::savedShowing(qtest::grabPicture(app, {find::text("Serwis Termo sp. z o.o.")}),
                                  path("personal-commerce-invoice-en.png")));
}

}  // namespace
}  // namespace talvaris::personal_commerce
