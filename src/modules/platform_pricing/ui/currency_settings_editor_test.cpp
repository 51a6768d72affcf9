// The currency card and the currency policy dialog on screen: what the card shows (no settings, no
// market time, a broken row), the market refresh, a saved policy as loaded, a refused text, the add select,
// previews whose late replies are hidden, a broken preview reply and settings without a revision.
#include "src/modules/platform_pricing/ui/currency_settings_editor.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/material/dropdown.h"
#include "src/modules/platform_pricing/testing/price_families.h"
#include "src/modules/platform_pricing/testing/pricing_screen_world.h"
#include "src/modules/platform_pricing/ui/personal_commerce_configuration_section.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using kit::ui::make;
using testing::administrationWith;
using testing::PricingScreenWorld;

// Drives the currency card and its dialog through the whole pricing section against a fake
// backend. CurrencyWorld loads the given settings, records preview requests and counts market
// refreshes; the tests then tap, type and pick like a user and check both the screen and the
// commands sent. Replies are read from the world's fields at call time, so a test can change them
// between two taps. Saving also needs the step-up to be answered before a command goes out.
constexpr const char* kPreviewPath = "/rest/v1/rpc/preview_commerce_currency_price_v1";

Json currency(const char* code, int exponent) {
  return Json::object({{"code", code}, {"exponent", exponent}});
}

// The stored policy has deliberate gaps: "invoice" has no chip in the dialog, and JPY has no
// basisPoints. The save test checks what becomes of both. A revision that is not an integer can be
// passed to test the refusal to save.
Json settings(Json market, Json revision = Json(4)) {
  return Json::object(
      {{"revision", std::move(revision)},
       {"definition",
        Json::object({{"baseCurrency", "PLN"},
                      {"paymentMethods", Json::array({"card", "invoice"})},
                      {"proration", Json::object({{"mode", "remaining_time"}})},
                      {"adjustments",
                       Json::object({{"EUR", Json::object({{"basisPoints", -250}, {"fixedMinor", 199}})},
                                     {"JPY", Json::object({{"fixedMinor", 300}})}})}})},
       {"market", std::move(market)}});
}

// PLN is the base and EUR and JPY already have corrections, which leaves USD as the one currency
// that can be added. JPY has exponent 0, so its amounts take no decimals. There is no time, so the
// card shows a dash.
Json market() {
  return Json::object({{"currencies", Json::array({currency("PLN", 2), currency("EUR", 2), currency("USD", 2),
                                                   currency("JPY", 0)})},
                       {"rates", Json::array({Json::object({{"currency", "EUR"}})})}});
}

struct CurrencyWorld : PricingScreenWorld {
  // The price reply and the handlers are set before show, because showing the section already
  // loads the administration data.
  explicit CurrencyWorld(Json currencySettings) : PricingScreenWorld("en") {
    *priceReply = administrationWith({}, Json::object({{"currencySettings", std::move(currencySettings)}}));
    backend->onRpc("preview_commerce_currency_price_v1", [this](const Json& params, const auto&) {
      previews.push_back(params);
      return previewReply;
    });
    backend->onFunction("commerce-currencies", [this](const kit::http::Request&, const auto&) {
      ++refreshes;
      return kit::backend::testing::FakeBackend::jsonResponse(refreshStatus, Json::object());
    });
    show(make<PersonalCommerceConfigurationSection>(
        PricingSectionOptions{.surface = "currencyConfiguration"}));
  }
  // The text of an input (after its label; the texts here hold no blank).
  std::string input(const std::string& key) {
    const std::string shown = tester->textOf(kit::ui::find::byKey(kit::ui::Key("editor-input-" + key)));
    // Takes what follows the last blank, so a shown "Label -2.50" gives "-2.50". Without a blank,
    // rfind returns npos, and adding 1 wraps to 0, which gives the whole text.
    return shown.substr(shown.rfind(' ') + 1);
  }
  std::vector<std::string> options(const std::string& key) {
    const auto* picker = tester->widget<kit::ui::material::DropdownButton<std::string>>(
        kit::ui::find::byKey(kit::ui::Key(key)));
    std::vector<std::string> values;
    // A select that is not on screen gives an empty list, the same as one without choices.
    if (picker != nullptr) {
      for (const auto& item : picker->options.items) values.push_back(item.value);
    }
    return values;
  }
  // The definition of the one command sent.
  Json sentDefinition() {
    // EXPECT is used because ASSERT cannot return from a function with a result; the next line
    // therefore guards the empty case itself.
    EXPECT_EQ(commands.size(), 1u);
    return commands.empty() ? Json() : commands[0]["parameters_input"]["definition_input"];
  }

  std::vector<Json> previews;
  // 2345 minor units with exponent 2 are shown as "23.45 EUR".
  Json previewReply =
      Json::object({{"amountMinor", 2345},
                    {"currency", "EUR"},
                    {"exponent", 2},
                    {"currencyConversion", Json::object({{"date", "2026-12-28"}, {"rate", 0.2345}})}});
  int refreshes = 0;
  int refreshStatus = 200;
};

TEST(CurrencyCard, ShowsTheSettingsOrWhyNot) {
  {
    CurrencyWorld world(settings(market()));
    EXPECT_TRUE(world.shows("Base currency: PLN"));
    EXPECT_TRUE(world.shows("Last data refresh: —"));  // market data without its time
    EXPECT_TRUE(world.enabled("currency-edit"));
  }
  {
    // An empty market object counts as rates not fetched yet, not as broken data.
    CurrencyWorld world(settings(Json::object()));
    EXPECT_TRUE(world.shows("Currencies and rates have not been fetched yet. PLN remains available."));
  }
  {
    // Settings without any content are taken as unsupported by the backend, so neither button is
    // offered.
    CurrencyWorld world(Json::object());
    EXPECT_TRUE(world.has("currency-backend-required"));
    EXPECT_FALSE(world.has("currency-edit"));
    EXPECT_FALSE(world.has("currency-refresh"));
  }
  // A numeric currency code and a market that is an array are values of the wrong type. Each fails
  // the whole section instead of only the card.
  for (const Json& broken :
       {settings(Json::object({{"currencies", Json::array({Json::object({{"code", 978}})})}})),
        settings(Json::array())}) {
    CurrencyWorld world(broken);
    EXPECT_TRUE(world.has("owner-commerce-load-failure"));
  }
}

TEST(CurrencyCard, RefreshFetchesTheMarketAndReloadsOrSaysItFailed) {
  CurrencyWorld world(settings(market()));
  ASSERT_TRUE(world.tap("currency-refresh"));
  EXPECT_EQ(world.refreshes, 1);
  // One read for opening the section and one for the reload after the refresh.
  EXPECT_EQ(*world.priceReads, 2);
  EXPECT_TRUE(world.enabled("currency-refresh"));
  world.refreshStatus = 502;
  ASSERT_TRUE(world.tap("currency-refresh"));
  EXPECT_EQ(world.refreshes, 2);
  // The failed refresh reached the backend but caused no reload, so the count stays at 2 and the
  // card remains usable.
  EXPECT_EQ(*world.priceReads, 2);
  EXPECT_TRUE(world.showsPart("Data refresh failed."));
  EXPECT_TRUE(world.enabled("currency-edit"));
}

TEST(CurrencyEditor, OpensTheStoredPolicyAndSavesItAsLoaded) {
  CurrencyWorld world(settings(market()));
  ASSERT_TRUE(world.tap("currency-edit"));
  // -250 basis points are -2.50 percent, and 199 minor units with exponent 2 are 1.99. JPY has no
  // decimals, so 300 stays 300.
  EXPECT_EQ(world.input("percent_EUR"), "-2.50");
  EXPECT_EQ(world.input("fixed_EUR"), "1.99");
  EXPECT_EQ(world.input("fixed_JPY"), "300");
  // Choosing BLIK keeps the stored method without a chip; the list goes out sorted.
  ASSERT_TRUE(world.tap("currency-method-blik"));
  ASSERT_TRUE(world.tap("editor-save"));
  world.answerStepUp(true);
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.commands[0]["command_input"], Json("commerce.currency_policy"));
  EXPECT_EQ(world.commands[0]["target_input"], Json("global"));
  // The revision that was loaded goes out as the expected one, so the command names the version it
  // replaces.
  EXPECT_EQ(world.commands[0]["expected_revision_input"], Json(4));
  const Json definition = world.sentDefinition();
  EXPECT_EQ(definition["adjustments"]["EUR"], Json::object({{"basisPoints", -250}, {"fixedMinor", 199}}));
  // The stored JPY correction had no basisPoints; the save writes the missing value as 0.
  EXPECT_EQ(definition["adjustments"]["JPY"], Json::object({{"basisPoints", 0}, {"fixedMinor", 300}}));
  EXPECT_EQ(definition["paymentMethods"], Json::array({"blik", "card", "invoice"}));
  EXPECT_EQ(definition["proration"], Json::object({{"mode", "remaining_time"}}));
  EXPECT_FALSE(world.has("pricing-editor"));
}

TEST(CurrencyEditor, AnUnreadableAmountIsRefusedAndNothingIsSent) {
  CurrencyWorld world(settings(market()));
  ASSERT_TRUE(world.tap("currency-edit"));
  // JPY has exponent 0, so a fraction is refused. The refusal comes before the step-up, and the
  // dialog stays open for the corrected text.
  ASSERT_TRUE(world.type("editor-input-fixed_JPY", "3.5"));
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(world.shows("Amount: enter a positive value with valid decimal places."));
  EXPECT_TRUE(world.stepUps.empty());
  EXPECT_TRUE(world.commands.empty());
  ASSERT_TRUE(world.type("editor-input-fixed_JPY", "4"));
  // A comma works as the decimal sign: "12,34" percent becomes 1234 basis points.
  ASSERT_TRUE(world.type("editor-input-percent_EUR", "12,34"));
  ASSERT_TRUE(world.tap("editor-save"));
  world.answerStepUp(true);
  EXPECT_EQ(world.sentDefinition()["adjustments"]["EUR"]["basisPoints"], Json(1234));
  EXPECT_EQ(world.sentDefinition()["adjustments"]["JPY"]["fixedMinor"], Json(4));
}

TEST(CurrencyEditor, TheAddSelectOffersOnlyUncardedMarketCurrencies) {
  CurrencyWorld world(settings(market()));
  ASSERT_TRUE(world.tap("currency-edit"));
  const std::string select = "Choose a currency to adjust:";
  EXPECT_EQ(world.options(select), (std::vector<std::string>{"USD"}));
  EXPECT_FALSE(world.enabled("currency-add-adjustment"));
  world.pick(select, std::string("USD"));
  ASSERT_TRUE(world.tap("currency-add-adjustment"));
  EXPECT_EQ(world.input("percent_USD"), "0");
  EXPECT_EQ(world.input("fixed_USD"), "0");
  // With USD carded no currency is left, and adding it has also cleared the pending choice, so the
  // button is disabled again.
  EXPECT_TRUE(world.options(select).empty());
  EXPECT_FALSE(world.enabled("currency-add-adjustment"));
}

TEST(CurrencyEditor, APreviewShowsTheReplyUnlessTheFormMovedOn) {
  CurrencyWorld world(settings(market()));
  ASSERT_TRUE(world.tap("currency-edit"));
  ASSERT_TRUE(world.tap("currency-preview"));
  ASSERT_EQ(world.previews.size(), 1u);
  // No currency was picked, so the dialog has chosen EUR itself on opening.
  EXPECT_EQ(world.previews[0]["currency_input"], Json("EUR"));
  EXPECT_EQ(world.previews[0]["price_input"]["priceInput"]["enteredMinor"], Json(10000));
  EXPECT_EQ(world.previews[0]["policy_input"]["adjustments"]["EUR"]["basisPoints"], Json(-250));
  EXPECT_TRUE(world.shows("23.45 EUR"));

  // Another currency chosen while the preview runs: the late reply is not shown.
  world.backend->inject("POST", kPreviewPath, kit::backend::testing::InjectedFailure::timeout());
  // The injected failure keeps the call pending until releasePending, which gives the test time to
  // change the form during the run.
  ASSERT_TRUE(world.tap("currency-preview"));
  EXPECT_TRUE(world.has("currency-previewing"));
  EXPECT_FALSE(world.shows("23.45 EUR"));
  world.pick("Published currencies:EUR", std::string("USD"));
  world.backend->releasePending();
  world.settle();
  EXPECT_FALSE(world.has("currency-previewing"));
  EXPECT_FALSE(world.shows("23.45 EUR"));

  // A correction changed while it runs: not shown either, and the running state ends.
  world.backend->inject("POST", kPreviewPath, kit::backend::testing::InjectedFailure::timeout());
  ASSERT_TRUE(world.tap("currency-preview"));
  // USD is the preview currency by now, yet changing the EUR correction still hides the reply,
  // because the ticket compares the whole policy definition.
  ASSERT_TRUE(world.type("editor-input-percent_EUR", "1"));
  world.backend->releasePending();
  world.settle();
  EXPECT_FALSE(world.has("currency-previewing"));
  EXPECT_FALSE(world.shows("23.45 EUR"));
  // The button works again, which shows that an outdated reply also ends the running state.
  EXPECT_TRUE(world.enabled("currency-preview"));

  // A reply without an amount: the dialog's failure text.
  world.previewReply = Json::object({{"currency", "USD"}});
  ASSERT_TRUE(world.tap("currency-preview"));
  EXPECT_TRUE(world.showsPart("Conversion unavailable."));
  EXPECT_TRUE(world.has("pricing-editor"));
  // A reply of three digits keeps its own.
  world.previewReply = Json::object({{"amountMinor", 1234}, {"currency", "USD"}, {"exponent", 3}});
  ASSERT_TRUE(world.tap("currency-preview"));
  // The reply's exponent wins over the market's: USD has 2 there, but 1234 with exponent 3 is
  // shown as 1.234.
  EXPECT_TRUE(world.shows("1.234 USD"));
}

TEST(CurrencyEditor, SettingsWithoutARevisionCannotBeSaved) {
  // The revision is the text "4" and not an integer. The dialog still opens, and the save fails
  // with an error before the step-up is asked for.
  CurrencyWorld world(settings(market(), Json("4")));
  ASSERT_TRUE(world.tap("currency-edit"));
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(world.has("editor-error"));
  EXPECT_TRUE(world.stepUps.empty());
  EXPECT_TRUE(world.commands.empty());
}

}  // namespace
}  // namespace talvaris::platform_pricing
