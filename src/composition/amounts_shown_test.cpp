// Every amount the modules show or read, pinned over the product's currencies and languages: a screen's
// amount stays byte for byte what it was, whichever code writes it.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "kit/money/big_integer.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"
#include "src/core/text_language.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/costs/model/cost_values.h"
#include "src/modules/costs/texts/costs_strings.h"
#include "src/modules/finance/model/finance_records.h"
#include "src/modules/inventory/ui/inventory_table.h"
#include "src/modules/inventory/ui/part_form.h"
#include "src/modules/module_catalog/logic/catalog_offer_terms.h"
#include "src/modules/personal_commerce/logic/personal_commerce_rules.h"
#include "src/modules/platform_admin/logic/customer_operations.h"
#include "src/modules/platform_admin/logic/organization_terms.h"
#include "src/modules/platform_admin/logic/subscription_payments.h"
#include "src/modules/platform_offer/ui/commercial_configuration_section.h"
#include "src/modules/platform_pricing/logic/currency_policy.h"
#include "src/modules/platform_pricing/logic/editor_fields.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/modules/project_finance/model/project_finance_records.h"
#include "src/modules/rentals/logic/rental_terms.h"
#include "src/modules/work_orders/logic/work_order_billing_summary.h"
#include "src/modules/workforce_costs/model/workforce_cost_records.h"

namespace talvaris {
namespace {

// Runs one table of expected texts against the amount formatters and readers of the product's
// modules. The single test hands each row of kShown to shown(), which picks a display by its name,
// builds the input that display needs and returns its text. That work runs inside attempt(), which
// turns a refusal into "! " plus the price error's key or the general error's message, so a
// refusal is compared just like an amount. Exceptions of other kinds pass through and fail the
// test.
std::string attempt(const std::function<std::string()>& f) {
  // Two error types count as refusals worth pinning. A text that std::stoll cannot read at all
  // throws a standard exception, which is caught by neither handler, so such a mistake in a row
  // ends the test with a failure and cannot turn into an expected text.
  try {
    // The display does all its work inside this call, so a refusal is caught whether it comes from
    // building the money, reading the JSON or writing the text.
    return f();
  } catch (const commerce::PriceFieldError& e) {
    // The rows hold the key of a price error, not its message: "12,5" typed as a JPY price gives
    // "! priceAmountInvalid". Handlers are tried in order, so this one has to stand ahead of any
    // that could match the same error, or the text compared would change.
    return "! " + e.key();
  } catch (const kit::Error& e) {
    // The explicit std::string is needed because what() yields a C string, and two C strings
    // cannot be joined with +. "-0,01" typed as a cost comes out here as "! Invalid cost amount".
    return std::string("! ") + e.what();
  }
}

// The pricing administration's settings with one stored correction of `minor` in `currency`, whose market
// exponent is 0 for JPY and 2 for the others.
kit::Json pricingSettings(const char* currency, std::int64_t minor) {
  using kit::Json;
  // Holds just two branches: the adjustments keyed by the currency code, and a market list with
  // one entry for the same code, so the two must name the same currency. For KWD and 1250 this
  // puts a fixedMinor of 1250 beside an exponent of 2, which is why the correction reads 12.50
  // where other displays give KWD three digits. The string_view makes == compare characters; two
  // bare C strings would be compared by address.
  return Json::object(
      {{"definition",
        Json::object({{"adjustments", Json::object({{currency, Json::object({{"fixedMinor", minor}})}})}})},
       {"market",
        Json::object({{"currencies", Json::array({Json::object(
                                         {{"code", currency},
                                          {"exponent", std::string_view(currency) == "JPY" ? 0 : 2}})})}})}});
}

// The correction form's fields as they open.
platform_pricing::EditorFields pricingCorrection(const char* currency, std::int64_t minor) {
  // Starts empty and is filled by the form. The correction's text ends up under "fixed_" plus the
  // currency code, for example fixed_PLN, and that is the key used both for showing the field and
  // for typing into it.
  platform_pricing::EditorFields fields;
  // The settings and the form are temporaries that end with this statement, so what the caller
  // reads later has to be in fields by then. A stored 1250 opens as 1250 for JPY and as 12.50 for
  // the other currencies, HUF and KWD included, in step with the exponents in the settings.
  platform_pricing::CurrencyPolicyForm::open(pricingSettings(currency, minor)).registerInputs(fields);
  return fields;
}

// What each screen shows, or reads, for the input: an amount in minor units or as a decimal, or a typed
// text; a refusal as "! " and its message.
std::string shown(const std::string& what, const std::string& in, const char* cur, const char* lang) {
  // Parsed only when a display asks for it, since the same input may be a decimal or a typed text.
  // The rows for minor-unit displays must hold whole numbers: std::stoll stops at the first
  // character it cannot use, so "12.5" would quietly become 12. The 64-bit range is needed as
  // well, because 99999999999 does not fit in 32 bits.
  const auto minor = [&] { return std::stoll(in); };
  // Also run on demand, for displays whose amount is a decimal in major units. Here "12.5" means
  // twelve and a half, where the minor-unit displays write the same PLN amount as 1250. No binary
  // floating point is involved on this side, so 999999999.99 arrives with its digits intact.
  const auto decimal = [&] { return kit::Decimal::parse(in); };
  // For displays that are fixed to one currency. They use this value and ignore the row's
  // currency, so a row for one of them that named another currency would still show PLN.
  const kit::Currency pln = kit::Currency::of("PLN");
  // The lambda captures by reference, which holds because attempt() runs it before shown()
  // returns. Its return type is spelled out so that the branches may return different things that
  // convert to a string. The names are compared one after another and the first match returns, so
  // their order does not matter as long as no name is used twice.
  return attempt([&]() -> std::string {
    // The empty language gives the form used in an input field: a decimal point, no grouping and
    // no currency. The costs module's own currency lookup decides the digits, so 1250 is 12.50 in
    // PLN, 1.250 in KWD and plain 1250 in both JPY and HUF. The large amount stays in one piece,
    // 999999999.99 in PLN, where a grouped text would put separators into the field.
    if (what == "cost field")
      return kit::intl::formatAmount(kit::Money::ofMinor(minor(), costs::costCurrency(cur)), "");
    // Passes the bare count of minor units with the currency beside it, and not a Money as the
    // cost and rental fields do. The digits come from kit's general currency table, which agrees
    // with the cost field on these rows: 99999999999 is 99999999999 in HUF, with no decimals, and
    // 99999999.999 in KWD, with three.
    if (what == "finance field")
      return kit::intl::formatAmount(kit::BigInteger(minor()), kit::Currency::of(cur), "");
    // Rentals have their own currency lookup, and HUF is where it shows: 1250 is 12.50 here but
    // 1250 in the cost and finance fields. Exchanging the lookup for kit's general one would make
    // a stored HUF rental look a hundred times larger. JPY still has no decimals and KWD still has
    // three.
    if (what == "rental field")
      return kit::intl::formatAmount(kit::Money::ofMinor(minor(), rentals::rentalCurrency(cur)), "");
    // Goes through the whole form and reads the field's text back, not through a formatter
    // directly. The digits follow the settings built above, so -1 opens as -0.01 in KWD, where the
    // finance field shows -0.001. The key must be spelled exactly as the form registers it.
    if (what == "pricing correction field")
      return pricingCorrection(cur, minor()).text("fixed_" + std::string(cur));
    // A compact list form: the language picks the decimal mark, but digits are not grouped and an
    // ordinary space stands before the code. 99999999999 in PLN is "999999999,99 PLN" in Polish
    // and "999999999.99 PLN" in English. Negative amounts keep the plain hyphen, as in "-0,01
    // PLN", unlike the finance section. The language goes through textLanguage first, which the
    // cards below do not need.
    if (what == "cost list")
      return kit::intl::formatAmount(kit::BigInteger(minor()), costs::costCurrency(cur), textLanguage(lang),
                                     costs::kCostAmountShown);
    // Differs from the cost list in two visible ways. It groups digits, even a four-digit Polish
    // amount: 1250 in JPY is written as 1 and 250 with a no-break space between them. It also
    // writes a negative amount with the typographic minus sign and not a hyphen. The two texts
    // look alike on screen, so a comparison by eye would miss a change from one sign to the other.
    if (what == "finance section")
      return kit::intl::formatAmount(kit::BigInteger(minor()), kit::Currency::of(cur), textLanguage(lang),
                                     project_finance::kProjectAmountShown);
    // Uses the currency's local sign and its local place. PLN is "zł" after the amount in Polish
    // but "PLN" before it in English, while USD is "$12.50" in English and stays "USD" in Polish.
    // The gap is a no-break space, and English signs such as the dollar's have none. HUF has two
    // digits, as in the rental field, so 1250 is 12,50 and not 1250.
    if (what == "rental card")
      return kit::intl::formatAmount(kit::Money::ofMinor(minor(), rentals::rentalCurrency(cur)), lang,
                                     rentals::kRentalAmountShown);
    // The null last argument means that the record carries no exponent, so the catalogue falls
    // back on its own digits for the currency. HUF shows the two steps apart: 1250 is taken as
    // 1250 whole units but written with two decimals, "1250,00" in Polish and "1,250.00" in
    // English. In KWD the same count is 1.250, as three digits are used both for reading and for
    // writing.
    if (what == "commerce catalogue")
      return commerce::commerceMoney(
          lang, commerce::catalogAmount(kit::Json(minor()), kit::Json(cur), kit::Json()));
    // Also runs without an exponent, but its fallback differs from the catalogue's. 1250 in HUF is
    // read as 12.50, not 1250, and in KWD it is read with two digits and then written with three,
    // giving 12.500 where the catalogue gives 1.250. JPY keeps 1250 in both. Merging the two
    // fallbacks would therefore change HUF and KWD amounts on one of the screens.
    if (what == "personal commerce")
      return personal_commerce::personalMoney(
          personal_commerce::personalAmount(kit::Json(minor()), cur, kit::Json()), lang);
    // The order amount arrives in major units, so no exponent is involved and rounding happens
    // only for display. 12.5 in JPY becomes 13, and 999999999.99 becomes 1000000000. A tiny
    // negative amount keeps its sign after rounding: -0.01 in JPY is shown as -0. "12.5" and
    // "12.50" give the same text, so the number of zeros typed does not matter.
    if (what == "commerce orders")
      return commerce::commerceMoney(lang, commerce::commerceAmount(decimal(), kit::Json(cur)));
    // With an exponent in the record, the currency's own digits no longer decide how the count is
    // read. With 2, 1250 in JPY means 12.50 and is then rounded to 13 for display, where the
    // record without an exponent shows 1250. The same count is 12.50 in HUF, not 1250.00, and
    // 12.500 in KWD, not 1.250.
    if (what == "commerce catalogue exponent")
      return commerce::commerceMoney(
          lang, commerce::catalogAmount(kit::Json(minor()), kit::Json(cur), kit::Json(2)));
    // Given an explicit exponent, this display agrees with the commerce catalogue on the rows of
    // the table: 13 for 1250 in JPY, 12.50 in HUF and 12.500 in KWD. The two part ways only in the
    // rows where the exponent is absent, which is why both cases are pinned. Note that -1 in JPY
    // is -0.01 and is shown as -0, with its sign.
    if (what == "personal commerce exponent")
      return personal_commerce::personalMoney(
          personal_commerce::personalAmount(kit::Json(minor()), cur, kit::Json(2)), lang);
    // Feeds the amount as a JSON string, the other form an order's amount can arrive in, and
    // expects what the decimal form gives: 12.50 in JPY is 13 here as well. The KWD rows also
    // check grouping: 1500.5 is "1500,500" in Polish, without a separator for four digits, but
    // "1,500.500" in English and "1.500,500" in German.
    if (what == "commerce order text")
      return commerce::commerceMoney(lang, commerce::commerceAmount(kit::Json(in), kit::Json(cur)));
    // Takes the long way through the record's parser, so the row covers how the gross total is
    // read as well as how it is written. The total is passed as text, exactly as the row spells
    // it.
    if (what == "finance document") {
      // Only the currency and the gross total vary from row to row. The remaining fields are fixed
      // values that let the document be read, so a failure in these rows points to the amount. A
      // change to what the parser requires of a document would have to be followed here, or all
      // these rows would turn into refusals.
      const finance::FinanceDocument document = finance::FinanceDocument::fromJson(
          kit::Json::object({{"schemaVersion", 1},
                             {"documentId", "6f1c2d3e-4a5b-4c6d-8e7f-0a1b2c3d4e5f"},
                             {"organizationId", "11111111-2222-4333-9444-555555555555"},
                             {"connectionId", "aaaaaaaa-bbbb-4ccc-addd-eeeeeeeeeeee"},
                             {"revision", 3},
                             {"direction", "sale"},
                             {"state", "draft"},
                             {"currency", cur},
                             {"grossTotal", in},
                             {"fields", kit::Json::object()}}));
      // Becoming money rounds the total to the currency's minor units before it is shown. HUF has
      // none after the point here, so 12.50 is 13, while the commerce order text keeps 12.50.
      // -0.01 in JPY or HUF becomes a plain 0 and loses its sign, unlike the -0 of the order text.
      // KWD keeps three digits, so -0.01 is -0.010.
      const std::optional<kit::Money> gross = document.grossAmount();
      // When there is no gross money, the raw text and the code stand in for it, joined by an
      // ordinary space. The expected texts have a no-break space between the amount and the code,
      // so a document that fell back to the raw text would fail its row and not slip through. The
      // style shows the code, "PLN", and not the local sign "zł".
      return gross ? kit::intl::formatAmount(*gross, lang, finance::kFinanceAmountShown) : in + " " + cur;
    }
    // The price is parsed as a JSON number, so its rows need a decimal point and no grouping. The
    // currency does not affect the digits: 12.50 is 12.5 even in JPY, with the closing zero
    // dropped, and 12.555 in KWD keeps all three decimals. Polish groups four digits here, so
    // 1500.5 is written as 1, a no-break space and 500,5, which the plan price below does not do.
    if (what == "admin terms")
      return platform_admin::formatTermsPrice(platform_admin::termsPriceOf(kit::Json::parse(in)),
                                              kit::Json(cur), lang);
    // The formatter is given a bare decimal without a currency, so the code is appended by hand
    // after an ordinary space and the digits are those of the amount: 12.50 in JPY reads "12,5
    // JPY" in Polish, with no rounding to whole yen. It differs from the terms price in grouping,
    // as 1500.5 in KWD is "1500,5 KWD" in Polish. English and German do group it, giving "1,500.5
    // KWD" and "1.500,5 KWD".
    if (what == "offer plan")
      return kit::intl::formatAmount(decimal(), lang, platform_offer::kPlanPriceShown) + " " + cur;
    if (what == "workforce rate" || what == "workforce rate field") {
      const workforce_costs::WorkforceCostRate rate =
          workforce_costs::workforceCostRateFromJson(kit::Json::object({{"state", "configured"},
                                                                        {"revision", 1},
                                                                        {"rateMinor", minor()},
                                                                        {"currency", cur},
                                                                        {"amountBasis", "net"}}));
      if (what == "workforce rate field") return kit::intl::formatAmount(*rate.hourly, "");
      return kit::intl::formatAmount(*rate.hourly, lang, workforce_costs::kTimeCostAmountShown);
    }
    // Pins how typed text is read, not how an amount is shown, so the currency and language of the
    // row play no part. Both a comma and a point serve as the decimal mark, and spaces around the
    // text are ignored, as " 12,5 " shows. Spaces between the digits are not accepted: "999 999
    // 999,99" is refused although it is how Polish screens group the amount.
    if (what == "typed amount") {
      // The digit limit is what separates two neighbouring rows. "1234567890123.45" has 15 digits
      // and is read, while "12345678901234.56" has 16 and is refused. Digits on both sides of the
      // point count towards the limit, not only those in front of it.
      const std::optional<kit::Decimal> typed = kit::Decimal::parseTyped(in, kit::Decimal::kJsonNumberDigits);
      // Refused text is an empty optional and not an error, so "none" has to be written here for
      // "abc", for the empty text and for the number that is too long. toString gives the shortest
      // form of the value: "12.50" comes back as 12.5 and "1e3" as 1000. The rows therefore check
      // the value read and not the spelling typed.
      return typed ? typed->toString() : "none";
    }
    // Whole numbers are shown without decimals and all others with exactly two. 12, -3 and 0 stay
    // as they are, 12.5 becomes 12.50, and 12.555 is rounded to 12.56. What counts is the value
    // before rounding: 12.001 is not whole, so it is written 12.00 and not 12. The row's currency
    // is ignored, so the rows with and without one agree.
    if (what == "module catalogue")
      return kit::intl::formatAmount(decimal(), "", module_catalog::kCatalogAmountShown);
    // An input field's text, which must not lose what was stored: 12.001 and 12.555 keep all their
    // decimals, where the module catalogue rounds them to two. At least one decimal is written, so
    // 12 opens as 12.0, 0 as 0.0 and -3 as -3.0. Surplus zeros go the other way, as 12.50 opens as
    // 12.5.
    if (what == "part field") return kit::intl::formatAmount(decimal(), "", inventory::kPartPriceInput);
    // The screen is fixed to PLN and shows the code in each language, not the Polish sign: 12.5 is
    // "12,50" and "PLN" in Polish with a no-break space between, where the commerce screens write
    // "zł". In English the code comes first, and a minus sign stands before it, as in "-PLN"
    // followed by 0.01.
    if (what == "inventory tables")
      return kit::intl::formatAmount(decimal(), pln, lang, inventory::kInventoryPriceShown);
    // Pins the same texts as the inventory tables for the same inputs, though each screen has its
    // own display constant. Both are listed so that a change to one constant is noticed on its own
    // screen. Polish digits are grouped by a no-break space from the large amount on, and German
    // ones by a point, as in 999.999.999,99.
    if (what == "work-order billing")
      return kit::intl::formatAmount(decimal(), pln, lang, work_orders::kBillingAmountShown);
    // Reads the amount through the offer's own reader, so the field name and the currency are
    // covered together with the format. The result is dereferenced, so the record must hold an
    // amount the reader accepts. 1250 opens as 12.50 in PLN, 1250 in JPY and HUF, and 1.250 in
    // KWD, which is what the finance field gives and not what the pricing correction gives.
    if (what == "offer edit")
      return kit::intl::formatAmount(
          *platform_pricing::moneyAt(kit::Json::object({{"amountMinor", minor()}}), "amountMinor", cur), "");
    // The price text is made from a whole offer definition, so this branch first builds the
    // smallest one that has a price in the row's currency. The amount is a count of minor units,
    // as in the offer's edit field.
    if (what == "offer price") {
      // The code is stored with the amount and is the only place from which the text can learn its
      // currency. With HUF the 1250 is read as 1250 whole units, so the text is "1,250 HUF" in
      // English, whereas the currency preview shows "12.50 HUF" for the same count.
      const kit::Json price = kit::Json::object({{"currency", cur}, {"amountMinor", minor()}});
      // A recurring offer with a list of one price. With a single entry, the text is that price
      // alone, so the row can compare the amount without the other words an offer may carry.
      const kit::Json definition =
          kit::Json::object({{"billingModel", "recurring"}, {"prices", kit::Json::array({price})}});
      // The definition is passed by address, so it has to be a named object that lives through the
      // call. The language enters through the texts object and not as an argument of its own. An
      // ordinary space separates the amount and the code, "12,50 PLN", where the time cost uses a
      // no-break space. Four digits are not grouped in Polish: 1250 in JPY is "1250 JPY", but
      // "1,250 JPY" in English.
      return platform_pricing::offerPriceText(&definition, platform_pricing::PricingTexts(lang));
    }
    // Fixed to PLN whatever the row says, so the table has only PLN rows for it. It uses the
    // constant of the offer amounts and pins the same form as the offer price: 1250 is "12,50 PLN"
    // in Polish and German and "12.50 PLN" in English, with an ordinary space before the code.
    // Groups in the large Polish amount are still split by no-break spaces, so one text holds both
    // kinds of space.
    if (what == "price preview")
      return kit::intl::formatAmount(kit::Money::ofMinor(minor(), pln), lang,
                                     platform_pricing::kOfferAmountShown);
    // The preview record states its own exponent, which makes this display independent of the
    // general currency table. That is visible in HUF: an exponent of 2 turns 1250 into 12.50,
    // while the offer price next to it shows 1250.
    if (what == "currency preview") {
      // Turned into a std::string so that the comparisons below look at the characters. Comparing
      // the C string itself with a literal would compare addresses and could choose the wrong
      // exponent.
      const std::string code(cur);
      // These are the digits the rows expect: 1250 becomes 1250 in JPY, 1.250 in KWD and 12.50 in
      // the rest, HUF included. KWD gets 3 here but 2 in the settings of the pricing correction,
      // so the two helpers cannot share one rule.
      const int exponent = code == "JPY" ? 0 : code == "KWD" ? 3 : 2;
      // The amount and the exponent go in together, and the reader turns them into a decimal
      // amount in major units. For -1 in KWD, the exponent of 3 gives -0.001; for -1 in HUF, the
      // exponent of 2 gives -0.01.
      const platform_pricing::CurrencyPreview preview = platform_pricing::readCurrencyPreview(
          kit::Json::object({{"amountMinor", minor()}, {"currency", cur}, {"exponent", exponent}}));
      // The number is formatted without its currency, and the code is then taken from what the
      // reader returned, not from the row. A reader that lost or changed the code would fail the
      // row even if the amount were right. The space between them is an ordinary one, as in "1,250
      // KWD".
      return kit::intl::formatAmount(preview.amount, lang, platform_pricing::kOfferNumberShown) + " " +
             preview.currency;
    }
    // Shows the code in each language and not the local sign, so EUR in English is "EUR", a
    // no-break space and 12.50, where the rental card writes the euro sign directly before the
    // amount. HUF has no decimals here, as it comes from kit's general currency table: 1250 is
    // 1250 in Polish and 1.250 in German. In English the minus sign comes ahead of the code.
    if (what == "time cost")
      return kit::intl::formatAmount(kit::Money::ofMinor(minor(), kit::Currency::of(cur)), lang,
                                     workforce_costs::kTimeCostAmountShown);
    // The amount is read from an order's JSON and written back as plain text: a decimal point, no
    // grouping, no code. The language is not passed on, so its rows leave it empty. 99999999999 is
    // 999999999.99 in PLN, 99999999999 in HUF and 99999999.999 in KWD, so the digits follow the
    // currency although the currency itself is not shown.
    if (what == "admin order")
      return platform_admin::customerOrderAmount(platform_admin::customerOrderAmountOf(
          kit::Json::object({{"amountMinor", minor()}, {"currency", cur}})));
    // Takes the count as a JSON value with the currency beside it, without an order around it, and
    // pins the same plain texts as the order: 12.50 for 1250 in USD, 1250 in HUF and 1.250 in KWD.
    // A customer's order and its payment thus read alike for equal amounts.
    if (what == "admin payment") return platform_admin::minorAmountText(kit::Json(minor()), cur);
    // Gives the minor units the typed text stands for. "12,5" and "12.50" are both 1250 in PLN and
    // 12500 in KWD. JPY and HUF have no decimals, so the same texts are refused for their
    // precision. "-0,01" is refused as an amount even in JPY, so the sign is reported ahead of the
    // surplus decimals. The result is dereferenced, so an accepted amount must fit in 64 bits, as
    // 999999999990 in KWD does.
    if (what == "cost typed") return std::to_string(*costs::costAmount(in, cur).minorInt64());
    // Has an upper limit that the other typed fields lack: 999999999,99 is refused in each
    // currency, while costs read it as 99999999999 in PLN. KWD is read with two digits, so "12,5"
    // is 1250 and not the 12500 of the cost field. All refusals share one key, so the rows cannot
    // tell a negative price from one with too many decimals.
    if (what == "price typed") return std::to_string(commerce::priceMinor(in, cur));
    // Read with the same currency lookup that the rental field is shown with, so HUF has two
    // digits both ways: "12,5" is 1250, and 1250 is shown as 12.50. Using another lookup on one
    // side would change an amount merely by opening and saving it. In JPY the text is refused as a
    // "Sub-minor amount", since half a yen cannot be stored.
    if (what == "rental typed")
      return std::to_string(*rentals::rentalMinorUnits(in, rentals::rentalCurrency(cur)));
    // Agrees with the cost field on which texts it takes and on the digits, but words its refusals
    // differently: "12,5" in HUF is "Invalid precision" and not "Invalid cost precision". Grouped
    // text is refused, so the amount as the finance section shows it, with separators, cannot be
    // pasted back into the field.
    if (what == "finance typed") return std::to_string(*project_finance::parseProjectAmount(in, cur));
    // Checks the way back from the form: text goes into the field and the stored count comes out.
    // It is the one typed field in the table that takes a negative amount, "-0,01" becoming -1,
    // since a correction may lower a price. JPY still refuses that text, as it has no decimals,
    // and 999999999,99 is over the limit in each currency.
    if (what == "pricing correction typed") {
      // Opened over a stored correction of 0, so that a count other than 0 at the end can only
      // come from the text typed below.
      platform_pricing::EditorFields fields = pricingCorrection(cur, 0);
      // Replaces the text that the form put there when it opened. The key has to match the
      // registered one, or the form would go on reading its original text and the row would get 0.
      fields.set("fixed_" + std::string(cur), in);
      // The form that filled the fields was a temporary inside the helper and is gone, so a second
      // one is opened to read them. It must be opened over the same settings, because the exponent
      // there decides what the typed decimals mean: with 2 digits, "12,5" is 1250 even in KWD.
      const platform_pricing::CurrencyPolicyForm form =
          platform_pricing::CurrencyPolicyForm::open(pricingSettings(cur, 0));
      // The form yields a whole definition, from which the one number is picked by the path that
      // the settings helper wrote it to. A refused text raises its error in this step, before
      // there is anything to index, and comes out as "! priceAmountInvalid".
      return std::to_string(form.definition(fields)["adjustments"][cur]["fixedMinor"].asInt());
    }
    // A misspelt or missing name must not look like a result. This standard exception is not among
    // those that attempt() catches, so it fails the test and names the display, where a returned
    // text would only show up as one more difference. It also means that no path leaves the lambda
    // without a value.
    throw std::logic_error("no such display: " + what);
  });
}

// One row of the table, filled by position, so the order of the fields is part of each row. All
// five are C strings, which means that swapped columns still compile and show up only as failing
// rows. The pointers refer to literals, which live as long as the program, so the constant table
// owns nothing.
struct Shown {
  // Has to equal one of the names tested in shown(), letter for letter. It also decides how the
  // next field is read and which of the others are used.
  const char* what;
  // The same digits mean different amounts under different displays: "1250" is 12.50 PLN to a cost
  // field, while "12.50" is what an order takes for it. A row must use the form that its display
  // expects.
  const char* in;  // minor units, a decimal amount or a typed text
  // Still empty for some rows of the module catalogue and the part field, which never look at it.
  // Displays fixed to PLN ignore it too, but their rows name PLN so that the trace says what is
  // shown.
  const char* currency;
  // One of pl, en or de, or empty where the display has no language, as for input fields, typed
  // texts and the administration's plain amounts. An empty value is not a default language: those
  // displays write a decimal point and no grouping.
  const char* language;
  // Compared byte for byte, so a no-break space and an ordinary one are different results. Many
  // literals are cut into pieces because a hex escape takes in all the hex digits that follow it:
  // "\xA0" directly before 999 or before EUR would swallow the 9s or the E. Before PLN no cut is
  // needed, as P is not a hex digit. Adjacent pieces are joined by the compiler, so a cut does not
  // change the text.
  const char* expected;
};

// Over every currency the product knows (PLN, EUR, USD, JPY, HUF, KWD): what each screen shows for 12.50,
// -0.01 and 999 999 999.99 in minor units (of two digits), for those decimals, and what its field reads
// from "12,5", "12.50", "-0,01", "999 999 999,99" and "999999999,99".
const Shown kShown[] = {
    {"cost field", "1250", "PLN", "", "12.50"},
    {"finance field", "1250", "PLN", "", "12.50"},
    {"rental field", "1250", "PLN", "", "12.50"},
    {"pricing correction field", "1250", "PLN", "", "12.50"},
    {"cost list", "1250", "PLN", "pl", "12,50 PLN"},
    {"finance section", "1250", "PLN", "pl", "12,50 PLN"},
    {"rental card", "1250", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce catalogue", "1250", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"personal commerce", "1250", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"cost list", "1250", "PLN", "en", "12.50 PLN"},
    {"finance section", "1250", "PLN", "en", "12.50 PLN"},
    {"rental card", "1250", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"commerce catalogue", "1250", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"personal commerce", "1250", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"cost list", "1250", "PLN", "de", "12,50 PLN"},
    {"finance section", "1250", "PLN", "de", "12,50 PLN"},
    {"rental card", "1250", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"commerce catalogue", "1250", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"personal commerce", "1250", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"cost field", "-1", "PLN", "", "-0.01"},
    {"finance field", "-1", "PLN", "", "-0.01"},
    {"rental field", "-1", "PLN", "", "-0.01"},
    {"pricing correction field", "-1", "PLN", "", "-0.01"},
    {"cost list", "-1", "PLN", "pl", "-0,01 PLN"},
    {"finance section", "-1", "PLN", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 PLN"},
    {"rental card", "-1", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce catalogue", "-1", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"personal commerce", "-1", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"cost list", "-1", "PLN", "en", "-0.01 PLN"},
    {"finance section", "-1", "PLN", "en",
     "\xE2"
     "\x88"
     "\x92"
     "0.01 PLN"},
    {"rental card", "-1", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"commerce catalogue", "-1", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"personal commerce", "-1", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"cost list", "-1", "PLN", "de", "-0,01 PLN"},
    {"finance section", "-1", "PLN", "de",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 PLN"},
    {"rental card", "-1", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"commerce catalogue", "-1", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"personal commerce", "-1", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"cost field", "99999999999", "PLN", "", "999999999.99"},
    {"finance field", "99999999999", "PLN", "", "999999999.99"},
    {"rental field", "99999999999", "PLN", "", "999999999.99"},
    {"pricing correction field", "99999999999", "PLN", "", "999999999.99"},
    {"cost list", "99999999999", "PLN", "pl", "999999999,99 PLN"},
    {"finance section", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 PLN"},
    {"rental card", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce catalogue", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"personal commerce", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"cost list", "99999999999", "PLN", "en", "999999999.99 PLN"},
    {"finance section", "99999999999", "PLN", "en", "999,999,999.99 PLN"},
    {"rental card", "99999999999", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"commerce catalogue", "99999999999", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"personal commerce", "99999999999", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"cost list", "99999999999", "PLN", "de", "999999999,99 PLN"},
    {"finance section", "99999999999", "PLN", "de", "999.999.999,99 PLN"},
    {"rental card", "99999999999", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"commerce catalogue", "99999999999", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"personal commerce", "99999999999", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"commerce orders", "12.5", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce orders", "12.5", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"commerce orders", "12.5", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"commerce orders", "12.50", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce orders", "12.50", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"commerce orders", "12.50", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"commerce orders", "-0.01", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce orders", "-0.01", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"commerce orders", "-0.01", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"commerce orders", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce orders", "999999999.99", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"commerce orders", "999999999.99", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"cost typed", "12,5", "PLN", "", "1250"},
    {"price typed", "12,5", "PLN", "", "1250"},
    {"rental typed", "12,5", "PLN", "", "1250"},
    {"finance typed", "12,5", "PLN", "", "1250"},
    {"pricing correction typed", "12,5", "PLN", "", "1250"},
    {"cost typed", "12.50", "PLN", "", "1250"},
    {"price typed", "12.50", "PLN", "", "1250"},
    {"rental typed", "12.50", "PLN", "", "1250"},
    {"finance typed", "12.50", "PLN", "", "1250"},
    {"pricing correction typed", "12.50", "PLN", "", "1250"},
    {"cost typed", "-0,01", "PLN", "", "! Invalid cost amount"},
    {"price typed", "-0,01", "PLN", "", "! priceAmountInvalid"},
    {"rental typed", "-0,01", "PLN", "", "! Invalid amount"},
    {"finance typed", "-0,01", "PLN", "", "! Invalid amount"},
    {"pricing correction typed", "-0,01", "PLN", "", "-1"},
    {"cost typed", "999 999 999,99", "PLN", "", "! Invalid cost amount"},
    {"price typed", "999 999 999,99", "PLN", "", "! priceAmountInvalid"},
    {"rental typed", "999 999 999,99", "PLN", "", "! Invalid amount"},
    {"finance typed", "999 999 999,99", "PLN", "", "! Invalid amount"},
    {"pricing correction typed", "999 999 999,99", "PLN", "", "! priceAmountInvalid"},
    {"cost typed", "999999999,99", "PLN", "", "99999999999"},
    {"price typed", "999999999,99", "PLN", "", "! priceAmountInvalid"},
    {"rental typed", "999999999,99", "PLN", "", "99999999999"},
    {"finance typed", "999999999,99", "PLN", "", "99999999999"},
    {"pricing correction typed", "999999999,99", "PLN", "", "! priceAmountInvalid"},
    {"cost field", "1250", "EUR", "", "12.50"},
    {"finance field", "1250", "EUR", "", "12.50"},
    {"rental field", "1250", "EUR", "", "12.50"},
    {"pricing correction field", "1250", "EUR", "", "12.50"},
    {"cost list", "1250", "EUR", "pl", "12,50 EUR"},
    {"finance section", "1250", "EUR", "pl", "12,50 EUR"},
    {"rental card", "1250", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue", "1250", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce", "1250", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"cost list", "1250", "EUR", "en", "12.50 EUR"},
    {"finance section", "1250", "EUR", "en", "12.50 EUR"},
    {"rental card", "1250", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"commerce catalogue", "1250", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"personal commerce", "1250", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"cost list", "1250", "EUR", "de", "12,50 EUR"},
    {"finance section", "1250", "EUR", "de", "12,50 EUR"},
    {"rental card", "1250", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue", "1250", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce", "1250", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"cost field", "-1", "EUR", "", "-0.01"},
    {"finance field", "-1", "EUR", "", "-0.01"},
    {"rental field", "-1", "EUR", "", "-0.01"},
    {"pricing correction field", "-1", "EUR", "", "-0.01"},
    {"cost list", "-1", "EUR", "pl", "-0,01 EUR"},
    {"finance section", "-1", "EUR", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 EUR"},
    {"rental card", "-1", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue", "-1", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce", "-1", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"cost list", "-1", "EUR", "en", "-0.01 EUR"},
    {"finance section", "-1", "EUR", "en",
     "\xE2"
     "\x88"
     "\x92"
     "0.01 EUR"},
    {"rental card", "-1", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"commerce catalogue", "-1", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"personal commerce", "-1", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"cost list", "-1", "EUR", "de", "-0,01 EUR"},
    {"finance section", "-1", "EUR", "de",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 EUR"},
    {"rental card", "-1", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue", "-1", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce", "-1", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"cost field", "99999999999", "EUR", "", "999999999.99"},
    {"finance field", "99999999999", "EUR", "", "999999999.99"},
    {"rental field", "99999999999", "EUR", "", "999999999.99"},
    {"pricing correction field", "99999999999", "EUR", "", "999999999.99"},
    {"cost list", "99999999999", "EUR", "pl", "999999999,99 EUR"},
    {"finance section", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 EUR"},
    {"rental card", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"cost list", "99999999999", "EUR", "en", "999999999.99 EUR"},
    {"finance section", "99999999999", "EUR", "en", "999,999,999.99 EUR"},
    {"rental card", "99999999999", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"commerce catalogue", "99999999999", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"personal commerce", "99999999999", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"cost list", "99999999999", "EUR", "de", "999999999,99 EUR"},
    {"finance section", "99999999999", "EUR", "de", "999.999.999,99 EUR"},
    {"rental card", "99999999999", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue", "99999999999", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce", "99999999999", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce orders", "12.5", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce orders", "12.5", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"commerce orders", "12.5", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce orders", "12.50", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce orders", "12.50", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"commerce orders", "12.50", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce orders", "-0.01", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce orders", "-0.01", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"commerce orders", "-0.01", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce orders", "999999999.99", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce orders", "999999999.99", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"commerce orders", "999999999.99", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"cost typed", "12,5", "EUR", "", "1250"},
    {"price typed", "12,5", "EUR", "", "1250"},
    {"rental typed", "12,5", "EUR", "", "1250"},
    {"finance typed", "12,5", "EUR", "", "1250"},
    {"pricing correction typed", "12,5", "EUR", "", "1250"},
    {"cost typed", "12.50", "EUR", "", "1250"},
    {"price typed", "12.50", "EUR", "", "1250"},
    {"rental typed", "12.50", "EUR", "", "1250"},
    {"finance typed", "12.50", "EUR", "", "1250"},
    {"pricing correction typed", "12.50", "EUR", "", "1250"},
    {"cost typed", "-0,01", "EUR", "", "! Invalid cost amount"},
    {"price typed", "-0,01", "EUR", "", "! priceAmountInvalid"},
    {"rental typed", "-0,01", "EUR", "", "! Invalid amount"},
    {"finance typed", "-0,01", "EUR", "", "! Invalid amount"},
    {"pricing correction typed", "-0,01", "EUR", "", "-1"},
    {"cost typed", "999 999 999,99", "EUR", "", "! Invalid cost amount"},
    {"price typed", "999 999 999,99", "EUR", "", "! priceAmountInvalid"},
    {"rental typed", "999 999 999,99", "EUR", "", "! Invalid amount"},
    {"finance typed", "999 999 999,99", "EUR", "", "! Invalid amount"},
    {"pricing correction typed", "999 999 999,99", "EUR", "", "! priceAmountInvalid"},
    {"cost typed", "999999999,99", "EUR", "", "99999999999"},
    {"price typed", "999999999,99", "EUR", "", "! priceAmountInvalid"},
    {"rental typed", "999999999,99", "EUR", "", "99999999999"},
    {"finance typed", "999999999,99", "EUR", "", "99999999999"},
    {"pricing correction typed", "999999999,99", "EUR", "", "! priceAmountInvalid"},
    {"cost field", "1250", "USD", "", "12.50"},
    {"finance field", "1250", "USD", "", "12.50"},
    {"rental field", "1250", "USD", "", "12.50"},
    {"pricing correction field", "1250", "USD", "", "12.50"},
    {"cost list", "1250", "USD", "pl", "12,50 USD"},
    {"finance section", "1250", "USD", "pl", "12,50 USD"},
    {"rental card", "1250", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"commerce catalogue", "1250", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"personal commerce", "1250", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"cost list", "1250", "USD", "en", "12.50 USD"},
    {"finance section", "1250", "USD", "en", "12.50 USD"},
    {"rental card", "1250", "USD", "en", "$12.50"},
    {"commerce catalogue", "1250", "USD", "en", "$12.50"},
    {"personal commerce", "1250", "USD", "en", "$12.50"},
    {"cost list", "1250", "USD", "de", "12,50 USD"},
    {"finance section", "1250", "USD", "de", "12,50 USD"},
    {"rental card", "1250", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"commerce catalogue", "1250", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"personal commerce", "1250", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"cost field", "-1", "USD", "", "-0.01"},
    {"finance field", "-1", "USD", "", "-0.01"},
    {"rental field", "-1", "USD", "", "-0.01"},
    {"pricing correction field", "-1", "USD", "", "-0.01"},
    {"cost list", "-1", "USD", "pl", "-0,01 USD"},
    {"finance section", "-1", "USD", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 USD"},
    {"rental card", "-1", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"commerce catalogue", "-1", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"personal commerce", "-1", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"cost list", "-1", "USD", "en", "-0.01 USD"},
    {"finance section", "-1", "USD", "en",
     "\xE2"
     "\x88"
     "\x92"
     "0.01 USD"},
    {"rental card", "-1", "USD", "en", "-$0.01"},
    {"commerce catalogue", "-1", "USD", "en", "-$0.01"},
    {"personal commerce", "-1", "USD", "en", "-$0.01"},
    {"cost list", "-1", "USD", "de", "-0,01 USD"},
    {"finance section", "-1", "USD", "de",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 USD"},
    {"rental card", "-1", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"commerce catalogue", "-1", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"personal commerce", "-1", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"cost field", "99999999999", "USD", "", "999999999.99"},
    {"finance field", "99999999999", "USD", "", "999999999.99"},
    {"rental field", "99999999999", "USD", "", "999999999.99"},
    {"pricing correction field", "99999999999", "USD", "", "999999999.99"},
    {"cost list", "99999999999", "USD", "pl", "999999999,99 USD"},
    {"finance section", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 USD"},
    {"rental card", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"commerce catalogue", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"personal commerce", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"cost list", "99999999999", "USD", "en", "999999999.99 USD"},
    {"finance section", "99999999999", "USD", "en", "999,999,999.99 USD"},
    {"rental card", "99999999999", "USD", "en", "$999,999,999.99"},
    {"commerce catalogue", "99999999999", "USD", "en", "$999,999,999.99"},
    {"personal commerce", "99999999999", "USD", "en", "$999,999,999.99"},
    {"cost list", "99999999999", "USD", "de", "999999999,99 USD"},
    {"finance section", "99999999999", "USD", "de", "999.999.999,99 USD"},
    {"rental card", "99999999999", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"commerce catalogue", "99999999999", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"personal commerce", "99999999999", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"commerce orders", "12.5", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"commerce orders", "12.5", "USD", "en", "$12.50"},
    {"commerce orders", "12.5", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"commerce orders", "12.50", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"commerce orders", "12.50", "USD", "en", "$12.50"},
    {"commerce orders", "12.50", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"commerce orders", "-0.01", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"commerce orders", "-0.01", "USD", "en", "-$0.01"},
    {"commerce orders", "-0.01", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"commerce orders", "999999999.99", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"commerce orders", "999999999.99", "USD", "en", "$999,999,999.99"},
    {"commerce orders", "999999999.99", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"cost typed", "12,5", "USD", "", "1250"},
    {"price typed", "12,5", "USD", "", "1250"},
    {"rental typed", "12,5", "USD", "", "1250"},
    {"finance typed", "12,5", "USD", "", "1250"},
    {"pricing correction typed", "12,5", "USD", "", "1250"},
    {"cost typed", "12.50", "USD", "", "1250"},
    {"price typed", "12.50", "USD", "", "1250"},
    {"rental typed", "12.50", "USD", "", "1250"},
    {"finance typed", "12.50", "USD", "", "1250"},
    {"pricing correction typed", "12.50", "USD", "", "1250"},
    {"cost typed", "-0,01", "USD", "", "! Invalid cost amount"},
    {"price typed", "-0,01", "USD", "", "! priceAmountInvalid"},
    {"rental typed", "-0,01", "USD", "", "! Invalid amount"},
    {"finance typed", "-0,01", "USD", "", "! Invalid amount"},
    {"pricing correction typed", "-0,01", "USD", "", "-1"},
    {"cost typed", "999 999 999,99", "USD", "", "! Invalid cost amount"},
    {"price typed", "999 999 999,99", "USD", "", "! priceAmountInvalid"},
    {"rental typed", "999 999 999,99", "USD", "", "! Invalid amount"},
    {"finance typed", "999 999 999,99", "USD", "", "! Invalid amount"},
    {"pricing correction typed", "999 999 999,99", "USD", "", "! priceAmountInvalid"},
    {"cost typed", "999999999,99", "USD", "", "99999999999"},
    {"price typed", "999999999,99", "USD", "", "! priceAmountInvalid"},
    {"rental typed", "999999999,99", "USD", "", "99999999999"},
    {"finance typed", "999999999,99", "USD", "", "99999999999"},
    {"pricing correction typed", "999999999,99", "USD", "", "! priceAmountInvalid"},
    {"cost field", "1250", "JPY", "", "1250"},
    {"finance field", "1250", "JPY", "", "1250"},
    {"rental field", "1250", "JPY", "", "1250"},
    {"pricing correction field", "1250", "JPY", "", "1250"},
    {"cost list", "1250", "JPY", "pl", "1250 JPY"},
    {"finance section", "1250", "JPY", "pl",
     "1\xC2"
     "\xA0"
     "250 JPY"},
    {"rental card", "1250", "JPY", "pl",
     "1250\xC2"
     "\xA0"
     "JPY"},
    {"commerce catalogue", "1250", "JPY", "pl",
     "1250\xC2"
     "\xA0"
     "JPY"},
    {"personal commerce", "1250", "JPY", "pl",
     "1250\xC2"
     "\xA0"
     "JPY"},
    {"cost list", "1250", "JPY", "en", "1250 JPY"},
    {"finance section", "1250", "JPY", "en", "1,250 JPY"},
    {"rental card", "1250", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,250"},
    {"commerce catalogue", "1250", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,250"},
    {"personal commerce", "1250", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,250"},
    {"cost list", "1250", "JPY", "de", "1250 JPY"},
    {"finance section", "1250", "JPY", "de", "1.250 JPY"},
    {"rental card", "1250", "JPY", "de",
     "1.250\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce catalogue", "1250", "JPY", "de",
     "1.250\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"personal commerce", "1250", "JPY", "de",
     "1.250\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"cost field", "-1", "JPY", "", "-1"},
    {"finance field", "-1", "JPY", "", "-1"},
    {"rental field", "-1", "JPY", "", "-1"},
    {"pricing correction field", "-1", "JPY", "", "-1"},
    {"cost list", "-1", "JPY", "pl", "-1 JPY"},
    {"finance section", "-1", "JPY", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "1 JPY"},
    {"rental card", "-1", "JPY", "pl",
     "-1\xC2"
     "\xA0"
     "JPY"},
    {"commerce catalogue", "-1", "JPY", "pl",
     "-1\xC2"
     "\xA0"
     "JPY"},
    {"personal commerce", "-1", "JPY", "pl",
     "-1\xC2"
     "\xA0"
     "JPY"},
    {"cost list", "-1", "JPY", "en", "-1 JPY"},
    {"finance section", "-1", "JPY", "en",
     "\xE2"
     "\x88"
     "\x92"
     "1 JPY"},
    {"rental card", "-1", "JPY", "en",
     "-\xC2"
     "\xA5"
     "1"},
    {"commerce catalogue", "-1", "JPY", "en",
     "-\xC2"
     "\xA5"
     "1"},
    {"personal commerce", "-1", "JPY", "en",
     "-\xC2"
     "\xA5"
     "1"},
    {"cost list", "-1", "JPY", "de", "-1 JPY"},
    {"finance section", "-1", "JPY", "de",
     "\xE2"
     "\x88"
     "\x92"
     "1 JPY"},
    {"rental card", "-1", "JPY", "de",
     "-1\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce catalogue", "-1", "JPY", "de",
     "-1\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"personal commerce", "-1", "JPY", "de",
     "-1\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"cost field", "99999999999", "JPY", "", "99999999999"},
    {"finance field", "99999999999", "JPY", "", "99999999999"},
    {"rental field", "99999999999", "JPY", "", "99999999999"},
    {"pricing correction field", "99999999999", "JPY", "", "99999999999"},
    {"cost list", "99999999999", "JPY", "pl", "99999999999 JPY"},
    {"finance section", "99999999999", "JPY", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999 JPY"},
    {"rental card", "99999999999", "JPY", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "JPY"},
    {"commerce catalogue", "99999999999", "JPY", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "JPY"},
    {"personal commerce", "99999999999", "JPY", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "JPY"},
    {"cost list", "99999999999", "JPY", "en", "99999999999 JPY"},
    {"finance section", "99999999999", "JPY", "en", "99,999,999,999 JPY"},
    {"rental card", "99999999999", "JPY", "en",
     "\xC2"
     "\xA5"
     "99,999,999,999"},
    {"commerce catalogue", "99999999999", "JPY", "en",
     "\xC2"
     "\xA5"
     "99,999,999,999"},
    {"personal commerce", "99999999999", "JPY", "en",
     "\xC2"
     "\xA5"
     "99,999,999,999"},
    {"cost list", "99999999999", "JPY", "de", "99999999999 JPY"},
    {"finance section", "99999999999", "JPY", "de", "99.999.999.999 JPY"},
    {"rental card", "99999999999", "JPY", "de",
     "99.999.999.999\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce catalogue", "99999999999", "JPY", "de",
     "99.999.999.999\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"personal commerce", "99999999999", "JPY", "de",
     "99.999.999.999\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce orders", "12.5", "JPY", "pl",
     "13\xC2"
     "\xA0"
     "JPY"},
    {"commerce orders", "12.5", "JPY", "en",
     "\xC2"
     "\xA5"
     "13"},
    {"commerce orders", "12.5", "JPY", "de",
     "13\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce orders", "12.50", "JPY", "pl",
     "13\xC2"
     "\xA0"
     "JPY"},
    {"commerce orders", "12.50", "JPY", "en",
     "\xC2"
     "\xA5"
     "13"},
    {"commerce orders", "12.50", "JPY", "de",
     "13\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce orders", "-0.01", "JPY", "pl",
     "-0\xC2"
     "\xA0"
     "JPY"},
    {"commerce orders", "-0.01", "JPY", "en",
     "-\xC2"
     "\xA5"
     "0"},
    {"commerce orders", "-0.01", "JPY", "de",
     "-0\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce orders", "999999999.99", "JPY", "pl",
     "1\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "JPY"},
    {"commerce orders", "999999999.99", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,000,000,000"},
    {"commerce orders", "999999999.99", "JPY", "de",
     "1.000.000.000\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"cost typed", "12,5", "JPY", "", "! Invalid cost precision"},
    {"price typed", "12,5", "JPY", "", "! priceAmountInvalid"},
    {"rental typed", "12,5", "JPY", "", "! Sub-minor amount"},
    {"finance typed", "12,5", "JPY", "", "! Invalid precision"},
    {"pricing correction typed", "12,5", "JPY", "", "! priceAmountInvalid"},
    {"cost typed", "12.50", "JPY", "", "! Invalid cost precision"},
    {"price typed", "12.50", "JPY", "", "! priceAmountInvalid"},
    {"rental typed", "12.50", "JPY", "", "! Sub-minor amount"},
    {"finance typed", "12.50", "JPY", "", "! Invalid precision"},
    {"pricing correction typed", "12.50", "JPY", "", "! priceAmountInvalid"},
    {"cost typed", "-0,01", "JPY", "", "! Invalid cost amount"},
    {"price typed", "-0,01", "JPY", "", "! priceAmountInvalid"},
    {"rental typed", "-0,01", "JPY", "", "! Invalid amount"},
    {"finance typed", "-0,01", "JPY", "", "! Invalid amount"},
    {"pricing correction typed", "-0,01", "JPY", "", "! priceAmountInvalid"},
    {"cost typed", "999 999 999,99", "JPY", "", "! Invalid cost amount"},
    {"price typed", "999 999 999,99", "JPY", "", "! priceAmountInvalid"},
    {"rental typed", "999 999 999,99", "JPY", "", "! Invalid amount"},
    {"finance typed", "999 999 999,99", "JPY", "", "! Invalid amount"},
    {"pricing correction typed", "999 999 999,99", "JPY", "", "! priceAmountInvalid"},
    {"cost typed", "999999999,99", "JPY", "", "! Invalid cost precision"},
    {"price typed", "999999999,99", "JPY", "", "! priceAmountInvalid"},
    {"rental typed", "999999999,99", "JPY", "", "! Sub-minor amount"},
    {"finance typed", "999999999,99", "JPY", "", "! Invalid precision"},
    {"pricing correction typed", "999999999,99", "JPY", "", "! priceAmountInvalid"},
    {"cost field", "1250", "HUF", "", "1250"},
    {"finance field", "1250", "HUF", "", "1250"},
    {"rental field", "1250", "HUF", "", "12.50"},
    {"pricing correction field", "1250", "HUF", "", "12.50"},
    {"cost list", "1250", "HUF", "pl", "1250 HUF"},
    {"finance section", "1250", "HUF", "pl",
     "1\xC2"
     "\xA0"
     "250 HUF"},
    {"rental card", "1250", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue", "1250", "HUF", "pl",
     "1250,00\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce", "1250", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"cost list", "1250", "HUF", "en", "1250 HUF"},
    {"finance section", "1250", "HUF", "en", "1,250 HUF"},
    {"rental card", "1250", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"commerce catalogue", "1250", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "1,250.00"},
    {"personal commerce", "1250", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"cost list", "1250", "HUF", "de", "1250 HUF"},
    {"finance section", "1250", "HUF", "de", "1.250 HUF"},
    {"rental card", "1250", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue", "1250", "HUF", "de",
     "1.250,00\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce", "1250", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"cost field", "-1", "HUF", "", "-1"},
    {"finance field", "-1", "HUF", "", "-1"},
    {"rental field", "-1", "HUF", "", "-0.01"},
    {"pricing correction field", "-1", "HUF", "", "-0.01"},
    {"cost list", "-1", "HUF", "pl", "-1 HUF"},
    {"finance section", "-1", "HUF", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "1 HUF"},
    {"rental card", "-1", "HUF", "pl",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue", "-1", "HUF", "pl",
     "-1,00\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce", "-1", "HUF", "pl",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"cost list", "-1", "HUF", "en", "-1 HUF"},
    {"finance section", "-1", "HUF", "en",
     "\xE2"
     "\x88"
     "\x92"
     "1 HUF"},
    {"rental card", "-1", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "0.01"},
    {"commerce catalogue", "-1", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "1.00"},
    {"personal commerce", "-1", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "0.01"},
    {"cost list", "-1", "HUF", "de", "-1 HUF"},
    {"finance section", "-1", "HUF", "de",
     "\xE2"
     "\x88"
     "\x92"
     "1 HUF"},
    {"rental card", "-1", "HUF", "de",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue", "-1", "HUF", "de",
     "-1,00\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce", "-1", "HUF", "de",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"cost field", "99999999999", "HUF", "", "99999999999"},
    {"finance field", "99999999999", "HUF", "", "99999999999"},
    {"rental field", "99999999999", "HUF", "", "999999999.99"},
    {"pricing correction field", "99999999999", "HUF", "", "999999999.99"},
    {"cost list", "99999999999", "HUF", "pl", "99999999999 HUF"},
    {"finance section", "99999999999", "HUF", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999 HUF"},
    {"rental card", "99999999999", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue", "99999999999", "HUF", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,00\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce", "99999999999", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "HUF"},
    {"cost list", "99999999999", "HUF", "en", "99999999999 HUF"},
    {"finance section", "99999999999", "HUF", "en", "99,999,999,999 HUF"},
    {"rental card", "99999999999", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "999,999,999.99"},
    {"commerce catalogue", "99999999999", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "99,999,999,999.00"},
    {"personal commerce", "99999999999", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "999,999,999.99"},
    {"cost list", "99999999999", "HUF", "de", "99999999999 HUF"},
    {"finance section", "99999999999", "HUF", "de", "99.999.999.999 HUF"},
    {"rental card", "99999999999", "HUF", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue", "99999999999", "HUF", "de",
     "99.999.999.999,00\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce", "99999999999", "HUF", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "HUF"},
    {"commerce orders", "12.5", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerce orders", "12.5", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"commerce orders", "12.5", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerce orders", "12.50", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerce orders", "12.50", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"commerce orders", "12.50", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerce orders", "-0.01", "HUF", "pl",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"commerce orders", "-0.01", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "0.01"},
    {"commerce orders", "-0.01", "HUF", "de",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"commerce orders", "999999999.99", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "HUF"},
    {"commerce orders", "999999999.99", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "999,999,999.99"},
    {"commerce orders", "999999999.99", "HUF", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "HUF"},
    {"cost typed", "12,5", "HUF", "", "! Invalid cost precision"},
    {"price typed", "12,5", "HUF", "", "1250"},
    {"rental typed", "12,5", "HUF", "", "1250"},
    {"finance typed", "12,5", "HUF", "", "! Invalid precision"},
    {"pricing correction typed", "12,5", "HUF", "", "1250"},
    {"cost typed", "12.50", "HUF", "", "! Invalid cost precision"},
    {"price typed", "12.50", "HUF", "", "1250"},
    {"rental typed", "12.50", "HUF", "", "1250"},
    {"finance typed", "12.50", "HUF", "", "! Invalid precision"},
    {"pricing correction typed", "12.50", "HUF", "", "1250"},
    {"cost typed", "-0,01", "HUF", "", "! Invalid cost amount"},
    {"price typed", "-0,01", "HUF", "", "! priceAmountInvalid"},
    {"rental typed", "-0,01", "HUF", "", "! Invalid amount"},
    {"finance typed", "-0,01", "HUF", "", "! Invalid amount"},
    {"pricing correction typed", "-0,01", "HUF", "", "-1"},
    {"cost typed", "999 999 999,99", "HUF", "", "! Invalid cost amount"},
    {"price typed", "999 999 999,99", "HUF", "", "! priceAmountInvalid"},
    {"rental typed", "999 999 999,99", "HUF", "", "! Invalid amount"},
    {"finance typed", "999 999 999,99", "HUF", "", "! Invalid amount"},
    {"pricing correction typed", "999 999 999,99", "HUF", "", "! priceAmountInvalid"},
    {"cost typed", "999999999,99", "HUF", "", "! Invalid cost precision"},
    {"price typed", "999999999,99", "HUF", "", "! priceAmountInvalid"},
    {"rental typed", "999999999,99", "HUF", "", "99999999999"},
    {"finance typed", "999999999,99", "HUF", "", "! Invalid precision"},
    {"pricing correction typed", "999999999,99", "HUF", "", "! priceAmountInvalid"},
    {"cost field", "1250", "KWD", "", "1.250"},
    {"finance field", "1250", "KWD", "", "1.250"},
    {"rental field", "1250", "KWD", "", "1.250"},
    {"pricing correction field", "1250", "KWD", "", "12.50"},
    {"cost list", "1250", "KWD", "pl", "1,250 KWD"},
    {"finance section", "1250", "KWD", "pl", "1,250 KWD"},
    {"rental card", "1250", "KWD", "pl",
     "1,250\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue", "1250", "KWD", "pl",
     "1,250\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce", "1250", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"cost list", "1250", "KWD", "en", "1.250 KWD"},
    {"finance section", "1250", "KWD", "en", "1.250 KWD"},
    {"rental card", "1250", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "1.250"},
    {"commerce catalogue", "1250", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "1.250"},
    {"personal commerce", "1250", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"cost list", "1250", "KWD", "de", "1,250 KWD"},
    {"finance section", "1250", "KWD", "de", "1,250 KWD"},
    {"rental card", "1250", "KWD", "de",
     "1,250\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue", "1250", "KWD", "de",
     "1,250\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce", "1250", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"cost field", "-1", "KWD", "", "-0.001"},
    {"finance field", "-1", "KWD", "", "-0.001"},
    {"rental field", "-1", "KWD", "", "-0.001"},
    {"pricing correction field", "-1", "KWD", "", "-0.01"},
    {"cost list", "-1", "KWD", "pl", "-0,001 KWD"},
    {"finance section", "-1", "KWD", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "0,001 KWD"},
    {"rental card", "-1", "KWD", "pl",
     "-0,001\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue", "-1", "KWD", "pl",
     "-0,001\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce", "-1", "KWD", "pl",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"cost list", "-1", "KWD", "en", "-0.001 KWD"},
    {"finance section", "-1", "KWD", "en",
     "\xE2"
     "\x88"
     "\x92"
     "0.001 KWD"},
    {"rental card", "-1", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.001"},
    {"commerce catalogue", "-1", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.001"},
    {"personal commerce", "-1", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.010"},
    {"cost list", "-1", "KWD", "de", "-0,001 KWD"},
    {"finance section", "-1", "KWD", "de",
     "\xE2"
     "\x88"
     "\x92"
     "0,001 KWD"},
    {"rental card", "-1", "KWD", "de",
     "-0,001\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue", "-1", "KWD", "de",
     "-0,001\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce", "-1", "KWD", "de",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"cost field", "99999999999", "KWD", "", "99999999.999"},
    {"finance field", "99999999999", "KWD", "", "99999999.999"},
    {"rental field", "99999999999", "KWD", "", "99999999.999"},
    {"pricing correction field", "99999999999", "KWD", "", "999999999.99"},
    {"cost list", "99999999999", "KWD", "pl", "99999999,999 KWD"},
    {"finance section", "99999999999", "KWD", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,999 KWD"},
    {"rental card", "99999999999", "KWD", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,999\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue", "99999999999", "KWD", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,999\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce", "99999999999", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,990\xC2"
     "\xA0"
     "KWD"},
    {"cost list", "99999999999", "KWD", "en", "99999999.999 KWD"},
    {"finance section", "99999999999", "KWD", "en", "99,999,999.999 KWD"},
    {"rental card", "99999999999", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "99,999,999.999"},
    {"commerce catalogue", "99999999999", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "99,999,999.999"},
    {"personal commerce", "99999999999", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "999,999,999.990"},
    {"cost list", "99999999999", "KWD", "de", "99999999,999 KWD"},
    {"finance section", "99999999999", "KWD", "de", "99.999.999,999 KWD"},
    {"rental card", "99999999999", "KWD", "de",
     "99.999.999,999\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue", "99999999999", "KWD", "de",
     "99.999.999,999\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce", "99999999999", "KWD", "de",
     "999.999.999,990\xC2"
     "\xA0"
     "KWD"},
    {"commerce orders", "12.5", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerce orders", "12.5", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"commerce orders", "12.5", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerce orders", "12.50", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerce orders", "12.50", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"commerce orders", "12.50", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerce orders", "-0.01", "KWD", "pl",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"commerce orders", "-0.01", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.010"},
    {"commerce orders", "-0.01", "KWD", "de",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"commerce orders", "999999999.99", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,990\xC2"
     "\xA0"
     "KWD"},
    {"commerce orders", "999999999.99", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "999,999,999.990"},
    {"commerce orders", "999999999.99", "KWD", "de",
     "999.999.999,990\xC2"
     "\xA0"
     "KWD"},
    {"cost typed", "12,5", "KWD", "", "12500"},
    {"price typed", "12,5", "KWD", "", "1250"},
    {"rental typed", "12,5", "KWD", "", "12500"},
    {"finance typed", "12,5", "KWD", "", "12500"},
    {"pricing correction typed", "12,5", "KWD", "", "1250"},
    {"cost typed", "12.50", "KWD", "", "12500"},
    {"price typed", "12.50", "KWD", "", "1250"},
    {"rental typed", "12.50", "KWD", "", "12500"},
    {"finance typed", "12.50", "KWD", "", "12500"},
    {"pricing correction typed", "12.50", "KWD", "", "1250"},
    {"cost typed", "-0,01", "KWD", "", "! Invalid cost amount"},
    {"price typed", "-0,01", "KWD", "", "! priceAmountInvalid"},
    {"rental typed", "-0,01", "KWD", "", "! Invalid amount"},
    {"finance typed", "-0,01", "KWD", "", "! Invalid amount"},
    {"pricing correction typed", "-0,01", "KWD", "", "-1"},
    {"cost typed", "999 999 999,99", "KWD", "", "! Invalid cost amount"},
    {"price typed", "999 999 999,99", "KWD", "", "! priceAmountInvalid"},
    {"rental typed", "999 999 999,99", "KWD", "", "! Invalid amount"},
    {"finance typed", "999 999 999,99", "KWD", "", "! Invalid amount"},
    {"pricing correction typed", "999 999 999,99", "KWD", "", "! priceAmountInvalid"},
    {"cost typed", "999999999,99", "KWD", "", "999999999990"},
    {"price typed", "999999999,99", "KWD", "", "! priceAmountInvalid"},
    {"rental typed", "999999999,99", "KWD", "", "999999999990"},
    {"finance typed", "999999999,99", "KWD", "", "999999999990"},
    {"pricing correction typed", "999999999,99", "KWD", "", "! priceAmountInvalid"},
    {"module catalogue", "12.5", "", "", "12.50"},
    {"part field", "12.5", "", "", "12.5"},
    {"inventory tables", "12.5", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"work-order billing", "12.5", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"inventory tables", "12.5", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"work-order billing", "12.5", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"inventory tables", "12.5", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"work-order billing", "12.5", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"module catalogue", "12.50", "", "", "12.50"},
    {"part field", "12.50", "", "", "12.5"},
    {"inventory tables", "12.50", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"work-order billing", "12.50", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"inventory tables", "12.50", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"work-order billing", "12.50", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"inventory tables", "12.50", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"work-order billing", "12.50", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"module catalogue", "-0.01", "", "", "-0.01"},
    {"part field", "-0.01", "", "", "-0.01"},
    {"inventory tables", "-0.01", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"work-order billing", "-0.01", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"inventory tables", "-0.01", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"work-order billing", "-0.01", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"inventory tables", "-0.01", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"work-order billing", "-0.01", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"module catalogue", "999999999.99", "", "", "999999999.99"},
    {"part field", "999999999.99", "", "", "999999999.99"},
    {"inventory tables", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "PLN"},
    {"work-order billing", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "PLN"},
    {"inventory tables", "999999999.99", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"work-order billing", "999999999.99", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"inventory tables", "999999999.99", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"work-order billing", "999999999.99", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    // The offers', previews', time costs' and administration's amounts (the pricing corrections' digits:
    // JPY 0, KWD 3, 2 otherwise, for the currency preview).
    {"offer edit", "1250", "PLN", "", "12.50"},
    {"admin order", "1250", "PLN", "", "12.50"},
    {"admin payment", "1250", "PLN", "", "12.50"},
    {"offer price", "1250", "PLN", "pl", "12,50 PLN"},
    {"currency preview", "1250", "PLN", "pl", "12,50 PLN"},
    {"time cost", "1250", "PLN", "pl", "12,50\xC2\xA0PLN"},
    {"price preview", "1250", "PLN", "pl", "12,50 PLN"},
    {"offer price", "1250", "PLN", "en", "12.50 PLN"},
    {"currency preview", "1250", "PLN", "en", "12.50 PLN"},
    {"time cost", "1250", "PLN", "en",
     "PLN\xC2\xA0"
     "12.50"},
    {"price preview", "1250", "PLN", "en", "12.50 PLN"},
    {"offer price", "1250", "PLN", "de", "12,50 PLN"},
    {"currency preview", "1250", "PLN", "de", "12,50 PLN"},
    {"time cost", "1250", "PLN", "de", "12,50\xC2\xA0PLN"},
    {"price preview", "1250", "PLN", "de", "12,50 PLN"},
    {"offer edit", "1250", "EUR", "", "12.50"},
    {"admin order", "1250", "EUR", "", "12.50"},
    {"admin payment", "1250", "EUR", "", "12.50"},
    {"offer price", "1250", "EUR", "pl", "12,50 EUR"},
    {"currency preview", "1250", "EUR", "pl", "12,50 EUR"},
    {"time cost", "1250", "EUR", "pl",
     "12,50\xC2\xA0"
     "EUR"},
    {"offer price", "1250", "EUR", "en", "12.50 EUR"},
    {"currency preview", "1250", "EUR", "en", "12.50 EUR"},
    {"time cost", "1250", "EUR", "en",
     "EUR\xC2\xA0"
     "12.50"},
    {"offer price", "1250", "EUR", "de", "12,50 EUR"},
    {"currency preview", "1250", "EUR", "de", "12,50 EUR"},
    {"time cost", "1250", "EUR", "de",
     "12,50\xC2\xA0"
     "EUR"},
    {"offer edit", "1250", "USD", "", "12.50"},
    {"admin order", "1250", "USD", "", "12.50"},
    {"admin payment", "1250", "USD", "", "12.50"},
    {"offer price", "1250", "USD", "pl", "12,50 USD"},
    {"currency preview", "1250", "USD", "pl", "12,50 USD"},
    {"time cost", "1250", "USD", "pl", "12,50\xC2\xA0USD"},
    {"offer price", "1250", "USD", "en", "12.50 USD"},
    {"currency preview", "1250", "USD", "en", "12.50 USD"},
    {"time cost", "1250", "USD", "en",
     "USD\xC2\xA0"
     "12.50"},
    {"offer price", "1250", "USD", "de", "12,50 USD"},
    {"currency preview", "1250", "USD", "de", "12,50 USD"},
    {"time cost", "1250", "USD", "de", "12,50\xC2\xA0USD"},
    {"offer edit", "1250", "JPY", "", "1250"},
    {"admin order", "1250", "JPY", "", "1250"},
    {"admin payment", "1250", "JPY", "", "1250"},
    {"offer price", "1250", "JPY", "pl", "1250 JPY"},
    {"currency preview", "1250", "JPY", "pl", "1250 JPY"},
    {"time cost", "1250", "JPY", "pl", "1250\xC2\xA0JPY"},
    {"offer price", "1250", "JPY", "en", "1,250 JPY"},
    {"currency preview", "1250", "JPY", "en", "1,250 JPY"},
    {"time cost", "1250", "JPY", "en",
     "JPY\xC2\xA0"
     "1,250"},
    {"offer price", "1250", "JPY", "de", "1.250 JPY"},
    {"currency preview", "1250", "JPY", "de", "1.250 JPY"},
    {"time cost", "1250", "JPY", "de", "1.250\xC2\xA0JPY"},
    {"offer edit", "1250", "HUF", "", "1250"},
    {"admin order", "1250", "HUF", "", "1250"},
    {"admin payment", "1250", "HUF", "", "1250"},
    {"offer price", "1250", "HUF", "pl", "1250 HUF"},
    {"currency preview", "1250", "HUF", "pl", "12,50 HUF"},
    {"time cost", "1250", "HUF", "pl", "1250\xC2\xA0HUF"},
    {"offer price", "1250", "HUF", "en", "1,250 HUF"},
    {"currency preview", "1250", "HUF", "en", "12.50 HUF"},
    {"time cost", "1250", "HUF", "en",
     "HUF\xC2\xA0"
     "1,250"},
    {"offer price", "1250", "HUF", "de", "1.250 HUF"},
    {"currency preview", "1250", "HUF", "de", "12,50 HUF"},
    {"time cost", "1250", "HUF", "de", "1.250\xC2\xA0HUF"},
    {"offer edit", "1250", "KWD", "", "1.250"},
    {"admin order", "1250", "KWD", "", "1.250"},
    {"admin payment", "1250", "KWD", "", "1.250"},
    {"offer price", "1250", "KWD", "pl", "1,250 KWD"},
    {"currency preview", "1250", "KWD", "pl", "1,250 KWD"},
    {"time cost", "1250", "KWD", "pl", "1,250\xC2\xA0KWD"},
    {"offer price", "1250", "KWD", "en", "1.250 KWD"},
    {"currency preview", "1250", "KWD", "en", "1.250 KWD"},
    {"time cost", "1250", "KWD", "en",
     "KWD\xC2\xA0"
     "1.250"},
    {"offer price", "1250", "KWD", "de", "1,250 KWD"},
    {"currency preview", "1250", "KWD", "de", "1,250 KWD"},
    {"time cost", "1250", "KWD", "de", "1,250\xC2\xA0KWD"},
    {"offer edit", "-1", "PLN", "", "-0.01"},
    {"admin order", "-1", "PLN", "", "-0.01"},
    {"admin payment", "-1", "PLN", "", "-0.01"},
    {"offer price", "-1", "PLN", "pl", "-0,01 PLN"},
    {"currency preview", "-1", "PLN", "pl", "-0,01 PLN"},
    {"time cost", "-1", "PLN", "pl", "-0,01\xC2\xA0PLN"},
    {"price preview", "-1", "PLN", "pl", "-0,01 PLN"},
    {"offer price", "-1", "PLN", "en", "-0.01 PLN"},
    {"currency preview", "-1", "PLN", "en", "-0.01 PLN"},
    {"time cost", "-1", "PLN", "en",
     "-PLN\xC2\xA0"
     "0.01"},
    {"price preview", "-1", "PLN", "en", "-0.01 PLN"},
    {"offer price", "-1", "PLN", "de", "-0,01 PLN"},
    {"currency preview", "-1", "PLN", "de", "-0,01 PLN"},
    {"time cost", "-1", "PLN", "de", "-0,01\xC2\xA0PLN"},
    {"price preview", "-1", "PLN", "de", "-0,01 PLN"},
    {"offer edit", "-1", "EUR", "", "-0.01"},
    {"admin order", "-1", "EUR", "", "-0.01"},
    {"admin payment", "-1", "EUR", "", "-0.01"},
    {"offer price", "-1", "EUR", "pl", "-0,01 EUR"},
    {"currency preview", "-1", "EUR", "pl", "-0,01 EUR"},
    {"time cost", "-1", "EUR", "pl",
     "-0,01\xC2\xA0"
     "EUR"},
    {"offer price", "-1", "EUR", "en", "-0.01 EUR"},
    {"currency preview", "-1", "EUR", "en", "-0.01 EUR"},
    {"time cost", "-1", "EUR", "en",
     "-EUR\xC2\xA0"
     "0.01"},
    {"offer price", "-1", "EUR", "de", "-0,01 EUR"},
    {"currency preview", "-1", "EUR", "de", "-0,01 EUR"},
    {"time cost", "-1", "EUR", "de",
     "-0,01\xC2\xA0"
     "EUR"},
    {"offer edit", "-1", "USD", "", "-0.01"},
    {"admin order", "-1", "USD", "", "-0.01"},
    {"admin payment", "-1", "USD", "", "-0.01"},
    {"offer price", "-1", "USD", "pl", "-0,01 USD"},
    {"currency preview", "-1", "USD", "pl", "-0,01 USD"},
    {"time cost", "-1", "USD", "pl", "-0,01\xC2\xA0USD"},
    {"offer price", "-1", "USD", "en", "-0.01 USD"},
    {"currency preview", "-1", "USD", "en", "-0.01 USD"},
    {"time cost", "-1", "USD", "en",
     "-USD\xC2\xA0"
     "0.01"},
    {"offer price", "-1", "USD", "de", "-0,01 USD"},
    {"currency preview", "-1", "USD", "de", "-0,01 USD"},
    {"time cost", "-1", "USD", "de", "-0,01\xC2\xA0USD"},
    {"offer edit", "-1", "JPY", "", "-1"},
    {"admin order", "-1", "JPY", "", "-1"},
    {"admin payment", "-1", "JPY", "", "-1"},
    {"offer price", "-1", "JPY", "pl", "-1 JPY"},
    {"currency preview", "-1", "JPY", "pl", "-1 JPY"},
    {"time cost", "-1", "JPY", "pl", "-1\xC2\xA0JPY"},
    {"offer price", "-1", "JPY", "en", "-1 JPY"},
    {"currency preview", "-1", "JPY", "en", "-1 JPY"},
    {"time cost", "-1", "JPY", "en",
     "-JPY\xC2\xA0"
     "1"},
    {"offer price", "-1", "JPY", "de", "-1 JPY"},
    {"currency preview", "-1", "JPY", "de", "-1 JPY"},
    {"time cost", "-1", "JPY", "de", "-1\xC2\xA0JPY"},
    {"offer edit", "-1", "HUF", "", "-1"},
    {"admin order", "-1", "HUF", "", "-1"},
    {"admin payment", "-1", "HUF", "", "-1"},
    {"offer price", "-1", "HUF", "pl", "-1 HUF"},
    {"currency preview", "-1", "HUF", "pl", "-0,01 HUF"},
    {"time cost", "-1", "HUF", "pl", "-1\xC2\xA0HUF"},
    {"offer price", "-1", "HUF", "en", "-1 HUF"},
    {"currency preview", "-1", "HUF", "en", "-0.01 HUF"},
    {"time cost", "-1", "HUF", "en",
     "-HUF\xC2\xA0"
     "1"},
    {"offer price", "-1", "HUF", "de", "-1 HUF"},
    {"currency preview", "-1", "HUF", "de", "-0,01 HUF"},
    {"time cost", "-1", "HUF", "de", "-1\xC2\xA0HUF"},
    {"offer edit", "-1", "KWD", "", "-0.001"},
    {"admin order", "-1", "KWD", "", "-0.001"},
    {"admin payment", "-1", "KWD", "", "-0.001"},
    {"offer price", "-1", "KWD", "pl", "-0,001 KWD"},
    {"currency preview", "-1", "KWD", "pl", "-0,001 KWD"},
    {"time cost", "-1", "KWD", "pl", "-0,001\xC2\xA0KWD"},
    {"offer price", "-1", "KWD", "en", "-0.001 KWD"},
    {"currency preview", "-1", "KWD", "en", "-0.001 KWD"},
    {"time cost", "-1", "KWD", "en",
     "-KWD\xC2\xA0"
     "0.001"},
    {"offer price", "-1", "KWD", "de", "-0,001 KWD"},
    {"currency preview", "-1", "KWD", "de", "-0,001 KWD"},
    {"time cost", "-1", "KWD", "de", "-0,001\xC2\xA0KWD"},
    {"offer edit", "99999999999", "PLN", "", "999999999.99"},
    {"admin order", "99999999999", "PLN", "", "999999999.99"},
    {"admin payment", "99999999999", "PLN", "", "999999999.99"},
    {"offer price", "99999999999", "PLN", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99 PLN"},
    {"currency preview", "99999999999", "PLN", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99 PLN"},
    {"time cost", "99999999999", "PLN", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99\xC2\xA0PLN"},
    {"price preview", "99999999999", "PLN", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99 PLN"},
    {"offer price", "99999999999", "PLN", "en", "999,999,999.99 PLN"},
    {"currency preview", "99999999999", "PLN", "en", "999,999,999.99 PLN"},
    {"time cost", "99999999999", "PLN", "en",
     "PLN\xC2\xA0"
     "999,999,999.99"},
    {"price preview", "99999999999", "PLN", "en", "999,999,999.99 PLN"},
    {"offer price", "99999999999", "PLN", "de", "999.999.999,99 PLN"},
    {"currency preview", "99999999999", "PLN", "de", "999.999.999,99 PLN"},
    {"time cost", "99999999999", "PLN", "de", "999.999.999,99\xC2\xA0PLN"},
    {"price preview", "99999999999", "PLN", "de", "999.999.999,99 PLN"},
    {"offer edit", "99999999999", "EUR", "", "999999999.99"},
    {"admin order", "99999999999", "EUR", "", "999999999.99"},
    {"admin payment", "99999999999", "EUR", "", "999999999.99"},
    {"offer price", "99999999999", "EUR", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99 EUR"},
    {"currency preview", "99999999999", "EUR", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99 EUR"},
    {"time cost", "99999999999", "EUR", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99\xC2\xA0"
     "EUR"},
    {"offer price", "99999999999", "EUR", "en", "999,999,999.99 EUR"},
    {"currency preview", "99999999999", "EUR", "en", "999,999,999.99 EUR"},
    {"time cost", "99999999999", "EUR", "en",
     "EUR\xC2\xA0"
     "999,999,999.99"},
    {"offer price", "99999999999", "EUR", "de", "999.999.999,99 EUR"},
    {"currency preview", "99999999999", "EUR", "de", "999.999.999,99 EUR"},
    {"time cost", "99999999999", "EUR", "de",
     "999.999.999,99\xC2\xA0"
     "EUR"},
    {"offer edit", "99999999999", "USD", "", "999999999.99"},
    {"admin order", "99999999999", "USD", "", "999999999.99"},
    {"admin payment", "99999999999", "USD", "", "999999999.99"},
    {"offer price", "99999999999", "USD", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99 USD"},
    {"currency preview", "99999999999", "USD", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99 USD"},
    {"time cost", "99999999999", "USD", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99\xC2\xA0USD"},
    {"offer price", "99999999999", "USD", "en", "999,999,999.99 USD"},
    {"currency preview", "99999999999", "USD", "en", "999,999,999.99 USD"},
    {"time cost", "99999999999", "USD", "en",
     "USD\xC2\xA0"
     "999,999,999.99"},
    {"offer price", "99999999999", "USD", "de", "999.999.999,99 USD"},
    {"currency preview", "99999999999", "USD", "de", "999.999.999,99 USD"},
    {"time cost", "99999999999", "USD", "de", "999.999.999,99\xC2\xA0USD"},
    {"offer edit", "99999999999", "JPY", "", "99999999999"},
    {"admin order", "99999999999", "JPY", "", "99999999999"},
    {"admin payment", "99999999999", "JPY", "", "99999999999"},
    {"offer price", "99999999999", "JPY", "pl",
     "99\xC2\xA0"
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999 JPY"},
    {"currency preview", "99999999999", "JPY", "pl",
     "99\xC2\xA0"
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999 JPY"},
    {"time cost", "99999999999", "JPY", "pl",
     "99\xC2\xA0"
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999\xC2\xA0JPY"},
    {"offer price", "99999999999", "JPY", "en", "99,999,999,999 JPY"},
    {"currency preview", "99999999999", "JPY", "en", "99,999,999,999 JPY"},
    {"time cost", "99999999999", "JPY", "en",
     "JPY\xC2\xA0"
     "99,999,999,999"},
    {"offer price", "99999999999", "JPY", "de", "99.999.999.999 JPY"},
    {"currency preview", "99999999999", "JPY", "de", "99.999.999.999 JPY"},
    {"time cost", "99999999999", "JPY", "de", "99.999.999.999\xC2\xA0JPY"},
    {"offer edit", "99999999999", "HUF", "", "99999999999"},
    {"admin order", "99999999999", "HUF", "", "99999999999"},
    {"admin payment", "99999999999", "HUF", "", "99999999999"},
    {"offer price", "99999999999", "HUF", "pl",
     "99\xC2\xA0"
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999 HUF"},
    {"currency preview", "99999999999", "HUF", "pl",
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999,99 HUF"},
    {"time cost", "99999999999", "HUF", "pl",
     "99\xC2\xA0"
     "999\xC2\xA0"
     "999\xC2\xA0"
     "999\xC2\xA0HUF"},
    {"offer price", "99999999999", "HUF", "en", "99,999,999,999 HUF"},
    {"currency preview", "99999999999", "HUF", "en", "999,999,999.99 HUF"},
    {"time cost", "99999999999", "HUF", "en",
     "HUF\xC2\xA0"
     "99,999,999,999"},
    {"offer price", "99999999999", "HUF", "de", "99.999.999.999 HUF"},
    {"currency preview", "99999999999", "HUF", "de", "999.999.999,99 HUF"},
    {"time cost", "99999999999", "HUF", "de", "99.999.999.999\xC2\xA0HUF"},
    {"offer edit", "99999999999", "KWD", "", "99999999.999"},
    {"admin order", "99999999999", "KWD", "", "99999999.999"},
    {"admin payment", "99999999999", "KWD", "", "99999999.999"},
    {"offer price", "99999999999", "KWD", "pl",
     "99\xC2\xA0"
     "999\xC2\xA0"
     "999,999 KWD"},
    {"currency preview", "99999999999", "KWD", "pl",
     "99\xC2\xA0"
     "999\xC2\xA0"
     "999,999 KWD"},
    {"time cost", "99999999999", "KWD", "pl",
     "99\xC2\xA0"
     "999\xC2\xA0"
     "999,999\xC2\xA0KWD"},
    {"offer price", "99999999999", "KWD", "en", "99,999,999.999 KWD"},
    {"currency preview", "99999999999", "KWD", "en", "99,999,999.999 KWD"},
    {"time cost", "99999999999", "KWD", "en",
     "KWD\xC2\xA0"
     "99,999,999.999"},
    {"offer price", "99999999999", "KWD", "de", "99.999.999,999 KWD"},
    {"currency preview", "99999999999", "KWD", "de", "99.999.999,999 KWD"},
    {"time cost", "99999999999", "KWD", "de", "99.999.999,999\xC2\xA0KWD"},
    // Printed by the commerce, personal commerce, finance document, terms, plan price, catalogue, part
    // form, typed amount and workforce rate displays before they moved onto kit's formatter.
    {"commerce catalogue exponent", "1250", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"personal commerce exponent", "1250", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce catalogue exponent", "1250", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"personal commerce exponent", "1250", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"commerce catalogue exponent", "1250", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"personal commerce exponent", "1250", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"commerce catalogue exponent", "1250", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce exponent", "1250", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue exponent", "1250", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"personal commerce exponent", "1250", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"commerce catalogue exponent", "1250", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce exponent", "1250", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue exponent", "1250", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"personal commerce exponent", "1250", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"commerce catalogue exponent", "1250", "USD", "en", "$12.50"},
    {"personal commerce exponent", "1250", "USD", "en", "$12.50"},
    {"commerce catalogue exponent", "1250", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"personal commerce exponent", "1250", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"commerce catalogue exponent", "1250", "JPY", "pl",
     "13\xC2"
     "\xA0"
     "JPY"},
    {"personal commerce exponent", "1250", "JPY", "pl",
     "13\xC2"
     "\xA0"
     "JPY"},
    {"commerce catalogue exponent", "1250", "JPY", "en",
     "\xC2"
     "\xA5"
     "13"},
    {"personal commerce exponent", "1250", "JPY", "en",
     "\xC2"
     "\xA5"
     "13"},
    {"commerce catalogue exponent", "1250", "JPY", "de",
     "13\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"personal commerce exponent", "1250", "JPY", "de",
     "13\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce catalogue exponent", "1250", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce exponent", "1250", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue exponent", "1250", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"personal commerce exponent", "1250", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"commerce catalogue exponent", "1250", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce exponent", "1250", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue exponent", "1250", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce exponent", "1250", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue exponent", "1250", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"personal commerce exponent", "1250", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"commerce catalogue exponent", "1250", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce exponent", "1250", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue exponent", "-1", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"personal commerce exponent", "-1", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce catalogue exponent", "-1", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"personal commerce exponent", "-1", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"commerce catalogue exponent", "-1", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"personal commerce exponent", "-1", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"commerce catalogue exponent", "-1", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce exponent", "-1", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue exponent", "-1", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"personal commerce exponent", "-1", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"commerce catalogue exponent", "-1", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce exponent", "-1", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue exponent", "-1", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"personal commerce exponent", "-1", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"commerce catalogue exponent", "-1", "USD", "en", "-$0.01"},
    {"personal commerce exponent", "-1", "USD", "en", "-$0.01"},
    {"commerce catalogue exponent", "-1", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"personal commerce exponent", "-1", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"commerce catalogue exponent", "-1", "JPY", "pl",
     "-0\xC2"
     "\xA0"
     "JPY"},
    {"personal commerce exponent", "-1", "JPY", "pl",
     "-0\xC2"
     "\xA0"
     "JPY"},
    {"commerce catalogue exponent", "-1", "JPY", "en",
     "-\xC2"
     "\xA5"
     "0"},
    {"personal commerce exponent", "-1", "JPY", "en",
     "-\xC2"
     "\xA5"
     "0"},
    {"commerce catalogue exponent", "-1", "JPY", "de",
     "-0\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"personal commerce exponent", "-1", "JPY", "de",
     "-0\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce catalogue exponent", "-1", "HUF", "pl",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce exponent", "-1", "HUF", "pl",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue exponent", "-1", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "0.01"},
    {"personal commerce exponent", "-1", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "0.01"},
    {"commerce catalogue exponent", "-1", "HUF", "de",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce exponent", "-1", "HUF", "de",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue exponent", "-1", "KWD", "pl",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce exponent", "-1", "KWD", "pl",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue exponent", "-1", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.010"},
    {"personal commerce exponent", "-1", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.010"},
    {"commerce catalogue exponent", "-1", "KWD", "de",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce exponent", "-1", "KWD", "de",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue exponent", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"personal commerce exponent", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerce catalogue exponent", "99999999999", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"personal commerce exponent", "99999999999", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"commerce catalogue exponent", "99999999999", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"personal commerce exponent", "99999999999", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"commerce catalogue exponent", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce exponent", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue exponent", "99999999999", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"personal commerce exponent", "99999999999", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"commerce catalogue exponent", "99999999999", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personal commerce exponent", "99999999999", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerce catalogue exponent", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"personal commerce exponent", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"commerce catalogue exponent", "99999999999", "USD", "en", "$999,999,999.99"},
    {"personal commerce exponent", "99999999999", "USD", "en", "$999,999,999.99"},
    {"commerce catalogue exponent", "99999999999", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"personal commerce exponent", "99999999999", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"commerce catalogue exponent", "99999999999", "JPY", "pl",
     "1\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "JPY"},
    {"personal commerce exponent", "99999999999", "JPY", "pl",
     "1\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "JPY"},
    {"commerce catalogue exponent", "99999999999", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,000,000,000"},
    {"personal commerce exponent", "99999999999", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,000,000,000"},
    {"commerce catalogue exponent", "99999999999", "JPY", "de",
     "1.000.000.000\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"personal commerce exponent", "99999999999", "JPY", "de",
     "1.000.000.000\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerce catalogue exponent", "99999999999", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce exponent", "99999999999", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue exponent", "99999999999", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "999,999,999.99"},
    {"personal commerce exponent", "99999999999", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "999,999,999.99"},
    {"commerce catalogue exponent", "99999999999", "HUF", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "HUF"},
    {"personal commerce exponent", "99999999999", "HUF", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "HUF"},
    {"commerce catalogue exponent", "99999999999", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,990\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce exponent", "99999999999", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,990\xC2"
     "\xA0"
     "KWD"},
    {"commerce catalogue exponent", "99999999999", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "999,999,999.990"},
    {"personal commerce exponent", "99999999999", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "999,999,999.990"},
    {"commerce catalogue exponent", "99999999999", "KWD", "de",
     "999.999.999,990\xC2"
     "\xA0"
     "KWD"},
    {"personal commerce exponent", "99999999999", "KWD", "de",
     "999.999.999,990\xC2"
     "\xA0"
     "KWD"},
    {"commerce order text", "12.50", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"finance document", "12.50", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"admin terms", "12.50", "PLN", "pl", "12,5 PLN"},
    {"offer plan", "12.50", "PLN", "pl", "12,5 PLN"},
    {"commerce order text", "12.50", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"finance document", "12.50", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"admin terms", "12.50", "PLN", "en", "12.5 PLN"},
    {"offer plan", "12.50", "PLN", "en", "12.5 PLN"},
    {"commerce order text", "12.50", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"finance document", "12.50", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"admin terms", "12.50", "PLN", "de", "12,5 PLN"},
    {"offer plan", "12.50", "PLN", "de", "12,5 PLN"},
    {"commerce order text", "12.50", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"finance document", "12.50", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "EUR"},
    {"admin terms", "12.50", "EUR", "pl", "12,5 EUR"},
    {"offer plan", "12.50", "EUR", "pl", "12,5 EUR"},
    {"commerce order text", "12.50", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"finance document", "12.50", "EUR", "en",
     "EUR\xC2"
     "\xA0"
     "12.50"},
    {"admin terms", "12.50", "EUR", "en", "12.5 EUR"},
    {"offer plan", "12.50", "EUR", "en", "12.5 EUR"},
    {"commerce order text", "12.50", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"finance document", "12.50", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "EUR"},
    {"admin terms", "12.50", "EUR", "de", "12,5 EUR"},
    {"offer plan", "12.50", "EUR", "de", "12,5 EUR"},
    {"commerce order text", "12.50", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"finance document", "12.50", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"admin terms", "12.50", "USD", "pl", "12,5 USD"},
    {"offer plan", "12.50", "USD", "pl", "12,5 USD"},
    {"commerce order text", "12.50", "USD", "en", "$12.50"},
    {"finance document", "12.50", "USD", "en",
     "USD\xC2"
     "\xA0"
     "12.50"},
    {"admin terms", "12.50", "USD", "en", "12.5 USD"},
    {"offer plan", "12.50", "USD", "en", "12.5 USD"},
    {"commerce order text", "12.50", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"finance document", "12.50", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"admin terms", "12.50", "USD", "de", "12,5 USD"},
    {"offer plan", "12.50", "USD", "de", "12,5 USD"},
    {"commerce order text", "12.50", "JPY", "pl",
     "13\xC2"
     "\xA0"
     "JPY"},
    {"finance document", "12.50", "JPY", "pl",
     "13\xC2"
     "\xA0"
     "JPY"},
    {"admin terms", "12.50", "JPY", "pl", "12,5 JPY"},
    {"offer plan", "12.50", "JPY", "pl", "12,5 JPY"},
    {"commerce order text", "12.50", "JPY", "en",
     "\xC2"
     "\xA5"
     "13"},
    {"finance document", "12.50", "JPY", "en",
     "JPY\xC2"
     "\xA0"
     "13"},
    {"admin terms", "12.50", "JPY", "en", "12.5 JPY"},
    {"offer plan", "12.50", "JPY", "en", "12.5 JPY"},
    {"commerce order text", "12.50", "JPY", "de",
     "13\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"finance document", "12.50", "JPY", "de",
     "13\xC2"
     "\xA0"
     "JPY"},
    {"admin terms", "12.50", "JPY", "de", "12,5 JPY"},
    {"offer plan", "12.50", "JPY", "de", "12,5 JPY"},
    {"commerce order text", "12.50", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"finance document", "12.50", "HUF", "pl",
     "13\xC2"
     "\xA0"
     "HUF"},
    {"admin terms", "12.50", "HUF", "pl", "12,5 HUF"},
    {"offer plan", "12.50", "HUF", "pl", "12,5 HUF"},
    {"commerce order text", "12.50", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"finance document", "12.50", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "13"},
    {"admin terms", "12.50", "HUF", "en", "12.5 HUF"},
    {"offer plan", "12.50", "HUF", "en", "12.5 HUF"},
    {"commerce order text", "12.50", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"finance document", "12.50", "HUF", "de",
     "13\xC2"
     "\xA0"
     "HUF"},
    {"admin terms", "12.50", "HUF", "de", "12,5 HUF"},
    {"offer plan", "12.50", "HUF", "de", "12,5 HUF"},
    {"commerce order text", "12.50", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "12.50", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "12.50", "KWD", "pl", "12,5 KWD"},
    {"offer plan", "12.50", "KWD", "pl", "12,5 KWD"},
    {"commerce order text", "12.50", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"finance document", "12.50", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"admin terms", "12.50", "KWD", "en", "12.5 KWD"},
    {"offer plan", "12.50", "KWD", "en", "12.5 KWD"},
    {"commerce order text", "12.50", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "12.50", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "12.50", "KWD", "de", "12,5 KWD"},
    {"offer plan", "12.50", "KWD", "de", "12,5 KWD"},
    {"commerce order text", "-0.01", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"finance document", "-0.01", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"admin terms", "-0.01", "PLN", "pl", "-0,01 PLN"},
    {"offer plan", "-0.01", "PLN", "pl", "-0,01 PLN"},
    {"commerce order text", "-0.01", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"finance document", "-0.01", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"admin terms", "-0.01", "PLN", "en", "-0.01 PLN"},
    {"offer plan", "-0.01", "PLN", "en", "-0.01 PLN"},
    {"commerce order text", "-0.01", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"finance document", "-0.01", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"admin terms", "-0.01", "PLN", "de", "-0,01 PLN"},
    {"offer plan", "-0.01", "PLN", "de", "-0,01 PLN"},
    {"commerce order text", "-0.01", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"finance document", "-0.01", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "EUR"},
    {"admin terms", "-0.01", "EUR", "pl", "-0,01 EUR"},
    {"offer plan", "-0.01", "EUR", "pl", "-0,01 EUR"},
    {"commerce order text", "-0.01", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"finance document", "-0.01", "EUR", "en",
     "-EUR\xC2"
     "\xA0"
     "0.01"},
    {"admin terms", "-0.01", "EUR", "en", "-0.01 EUR"},
    {"offer plan", "-0.01", "EUR", "en", "-0.01 EUR"},
    {"commerce order text", "-0.01", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"finance document", "-0.01", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "EUR"},
    {"admin terms", "-0.01", "EUR", "de", "-0,01 EUR"},
    {"offer plan", "-0.01", "EUR", "de", "-0,01 EUR"},
    {"commerce order text", "-0.01", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"finance document", "-0.01", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"admin terms", "-0.01", "USD", "pl", "-0,01 USD"},
    {"offer plan", "-0.01", "USD", "pl", "-0,01 USD"},
    {"commerce order text", "-0.01", "USD", "en", "-$0.01"},
    {"finance document", "-0.01", "USD", "en",
     "-USD\xC2"
     "\xA0"
     "0.01"},
    {"admin terms", "-0.01", "USD", "en", "-0.01 USD"},
    {"offer plan", "-0.01", "USD", "en", "-0.01 USD"},
    {"commerce order text", "-0.01", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"finance document", "-0.01", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"admin terms", "-0.01", "USD", "de", "-0,01 USD"},
    {"offer plan", "-0.01", "USD", "de", "-0,01 USD"},
    {"commerce order text", "-0.01", "JPY", "pl",
     "-0\xC2"
     "\xA0"
     "JPY"},
    {"finance document", "-0.01", "JPY", "pl",
     "0\xC2"
     "\xA0"
     "JPY"},
    {"admin terms", "-0.01", "JPY", "pl", "-0,01 JPY"},
    {"offer plan", "-0.01", "JPY", "pl", "-0,01 JPY"},
    {"commerce order text", "-0.01", "JPY", "en",
     "-\xC2"
     "\xA5"
     "0"},
    {"finance document", "-0.01", "JPY", "en",
     "JPY\xC2"
     "\xA0"
     "0"},
    {"admin terms", "-0.01", "JPY", "en", "-0.01 JPY"},
    {"offer plan", "-0.01", "JPY", "en", "-0.01 JPY"},
    {"commerce order text", "-0.01", "JPY", "de",
     "-0\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"finance document", "-0.01", "JPY", "de",
     "0\xC2"
     "\xA0"
     "JPY"},
    {"admin terms", "-0.01", "JPY", "de", "-0,01 JPY"},
    {"offer plan", "-0.01", "JPY", "de", "-0,01 JPY"},
    {"commerce order text", "-0.01", "HUF", "pl",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"finance document", "-0.01", "HUF", "pl",
     "0\xC2"
     "\xA0"
     "HUF"},
    {"admin terms", "-0.01", "HUF", "pl", "-0,01 HUF"},
    {"offer plan", "-0.01", "HUF", "pl", "-0,01 HUF"},
    {"commerce order text", "-0.01", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "0.01"},
    {"finance document", "-0.01", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "0"},
    {"admin terms", "-0.01", "HUF", "en", "-0.01 HUF"},
    {"offer plan", "-0.01", "HUF", "en", "-0.01 HUF"},
    {"commerce order text", "-0.01", "HUF", "de",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"finance document", "-0.01", "HUF", "de",
     "0\xC2"
     "\xA0"
     "HUF"},
    {"admin terms", "-0.01", "HUF", "de", "-0,01 HUF"},
    {"offer plan", "-0.01", "HUF", "de", "-0,01 HUF"},
    {"commerce order text", "-0.01", "KWD", "pl",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "-0.01", "KWD", "pl",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "-0.01", "KWD", "pl", "-0,01 KWD"},
    {"offer plan", "-0.01", "KWD", "pl", "-0,01 KWD"},
    {"commerce order text", "-0.01", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.010"},
    {"finance document", "-0.01", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.010"},
    {"admin terms", "-0.01", "KWD", "en", "-0.01 KWD"},
    {"offer plan", "-0.01", "KWD", "en", "-0.01 KWD"},
    {"commerce order text", "-0.01", "KWD", "de",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "-0.01", "KWD", "de",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "-0.01", "KWD", "de", "-0,01 KWD"},
    {"offer plan", "-0.01", "KWD", "de", "-0,01 KWD"},
    {"commerce order text", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"finance document", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "PLN"},
    {"admin terms", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 PLN"},
    {"offer plan", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 PLN"},
    {"commerce order text", "999999999.99", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"finance document", "999999999.99", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"admin terms", "999999999.99", "PLN", "en", "999,999,999.99 PLN"},
    {"offer plan", "999999999.99", "PLN", "en", "999,999,999.99 PLN"},
    {"commerce order text", "999999999.99", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"finance document", "999999999.99", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"admin terms", "999999999.99", "PLN", "de", "999.999.999,99 PLN"},
    {"offer plan", "999999999.99", "PLN", "de", "999.999.999,99 PLN"},
    {"commerce order text", "999999999.99", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"finance document", "999999999.99", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "EUR"},
    {"admin terms", "999999999.99", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 EUR"},
    {"offer plan", "999999999.99", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 EUR"},
    {"commerce order text", "999999999.99", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"finance document", "999999999.99", "EUR", "en",
     "EUR\xC2"
     "\xA0"
     "999,999,999.99"},
    {"admin terms", "999999999.99", "EUR", "en", "999,999,999.99 EUR"},
    {"offer plan", "999999999.99", "EUR", "en", "999,999,999.99 EUR"},
    {"commerce order text", "999999999.99", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"finance document", "999999999.99", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "EUR"},
    {"admin terms", "999999999.99", "EUR", "de", "999.999.999,99 EUR"},
    {"offer plan", "999999999.99", "EUR", "de", "999.999.999,99 EUR"},
    {"commerce order text", "999999999.99", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"finance document", "999999999.99", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"admin terms", "999999999.99", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 USD"},
    {"offer plan", "999999999.99", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 USD"},
    {"commerce order text", "999999999.99", "USD", "en", "$999,999,999.99"},
    {"finance document", "999999999.99", "USD", "en",
     "USD\xC2"
     "\xA0"
     "999,999,999.99"},
    {"admin terms", "999999999.99", "USD", "en", "999,999,999.99 USD"},
    {"offer plan", "999999999.99", "USD", "en", "999,999,999.99 USD"},
    {"commerce order text", "999999999.99", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"finance document", "999999999.99", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "USD"},
    {"admin terms", "999999999.99", "USD", "de", "999.999.999,99 USD"},
    {"offer plan", "999999999.99", "USD", "de", "999.999.999,99 USD"},
    {"commerce order text", "999999999.99", "JPY", "pl",
     "1\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "JPY"},
    {"finance document", "999999999.99", "JPY", "pl",
     "1\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "JPY"},
    {"admin terms", "999999999.99", "JPY", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 JPY"},
    {"offer plan", "999999999.99", "JPY", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 JPY"},
    {"commerce order text", "999999999.99", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,000,000,000"},
    {"finance document", "999999999.99", "JPY", "en",
     "JPY\xC2"
     "\xA0"
     "1,000,000,000"},
    {"admin terms", "999999999.99", "JPY", "en", "999,999,999.99 JPY"},
    {"offer plan", "999999999.99", "JPY", "en", "999,999,999.99 JPY"},
    {"commerce order text", "999999999.99", "JPY", "de",
     "1.000.000.000\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"finance document", "999999999.99", "JPY", "de",
     "1.000.000.000\xC2"
     "\xA0"
     "JPY"},
    {"admin terms", "999999999.99", "JPY", "de", "999.999.999,99 JPY"},
    {"offer plan", "999999999.99", "JPY", "de", "999.999.999,99 JPY"},
    {"commerce order text", "999999999.99", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "HUF"},
    {"finance document", "999999999.99", "HUF", "pl",
     "1\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "HUF"},
    {"admin terms", "999999999.99", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 HUF"},
    {"offer plan", "999999999.99", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 HUF"},
    {"commerce order text", "999999999.99", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "999,999,999.99"},
    {"finance document", "999999999.99", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "1,000,000,000"},
    {"admin terms", "999999999.99", "HUF", "en", "999,999,999.99 HUF"},
    {"offer plan", "999999999.99", "HUF", "en", "999,999,999.99 HUF"},
    {"commerce order text", "999999999.99", "HUF", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "HUF"},
    {"finance document", "999999999.99", "HUF", "de",
     "1.000.000.000\xC2"
     "\xA0"
     "HUF"},
    {"admin terms", "999999999.99", "HUF", "de", "999.999.999,99 HUF"},
    {"offer plan", "999999999.99", "HUF", "de", "999.999.999,99 HUF"},
    {"commerce order text", "999999999.99", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,990\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "999999999.99", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,990\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "999999999.99", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 KWD"},
    {"offer plan", "999999999.99", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 KWD"},
    {"commerce order text", "999999999.99", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "999,999,999.990"},
    {"finance document", "999999999.99", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "999,999,999.990"},
    {"admin terms", "999999999.99", "KWD", "en", "999,999,999.99 KWD"},
    {"offer plan", "999999999.99", "KWD", "en", "999,999,999.99 KWD"},
    {"commerce order text", "999999999.99", "KWD", "de",
     "999.999.999,990\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "999999999.99", "KWD", "de",
     "999.999.999,990\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "999999999.99", "KWD", "de", "999.999.999,99 KWD"},
    {"offer plan", "999999999.99", "KWD", "de", "999.999.999,99 KWD"},
    {"commerce order text", "1500.5", "KWD", "pl",
     "1500,500\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "1500.5", "KWD", "pl",
     "1500,500\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "1500.5", "KWD", "pl",
     "1\xC2"
     "\xA0"
     "500,5 KWD"},
    {"offer plan", "1500.5", "KWD", "pl", "1500,5 KWD"},
    {"commerce order text", "1500.5", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "1,500.500"},
    {"finance document", "1500.5", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "1,500.500"},
    {"admin terms", "1500.5", "KWD", "en", "1,500.5 KWD"},
    {"offer plan", "1500.5", "KWD", "en", "1,500.5 KWD"},
    {"commerce order text", "1500.5", "KWD", "de",
     "1.500,500\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "1500.5", "KWD", "de",
     "1.500,500\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "1500.5", "KWD", "de", "1.500,5 KWD"},
    {"offer plan", "1500.5", "KWD", "de", "1.500,5 KWD"},
    {"commerce order text", "12.555", "KWD", "pl",
     "12,555\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "12.555", "KWD", "pl",
     "12,555\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "12.555", "KWD", "pl", "12,555 KWD"},
    {"offer plan", "12.555", "KWD", "pl", "12,555 KWD"},
    {"commerce order text", "12.555", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.555"},
    {"finance document", "12.555", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.555"},
    {"admin terms", "12.555", "KWD", "en", "12.555 KWD"},
    {"offer plan", "12.555", "KWD", "en", "12.555 KWD"},
    {"commerce order text", "12.555", "KWD", "de",
     "12,555\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "12.555", "KWD", "de",
     "12,555\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "12.555", "KWD", "de", "12,555 KWD"},
    {"offer plan", "12.555", "KWD", "de", "12,555 KWD"},
    {"commerce order text", "-1234", "KWD", "pl",
     "-1234,000\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "-1234", "KWD", "pl",
     "-1234,000\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "-1234", "KWD", "pl",
     "-1\xC2"
     "\xA0"
     "234 KWD"},
    {"offer plan", "-1234", "KWD", "pl", "-1234 KWD"},
    {"commerce order text", "-1234", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "1,234.000"},
    {"finance document", "-1234", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "1,234.000"},
    {"admin terms", "-1234", "KWD", "en", "-1,234 KWD"},
    {"offer plan", "-1234", "KWD", "en", "-1,234 KWD"},
    {"commerce order text", "-1234", "KWD", "de",
     "-1.234,000\xC2"
     "\xA0"
     "KWD"},
    {"finance document", "-1234", "KWD", "de",
     "-1.234,000\xC2"
     "\xA0"
     "KWD"},
    {"admin terms", "-1234", "KWD", "de", "-1.234 KWD"},
    {"offer plan", "-1234", "KWD", "de", "-1.234 KWD"},
    {"module catalogue", "12", "PLN", "", "12"},
    {"part field", "12", "PLN", "", "12.0"},
    {"module catalogue", "12.5", "PLN", "", "12.50"},
    {"part field", "12.5", "PLN", "", "12.5"},
    {"module catalogue", "12.50", "PLN", "", "12.50"},
    {"part field", "12.50", "PLN", "", "12.5"},
    {"module catalogue", "-0.01", "PLN", "", "-0.01"},
    {"part field", "-0.01", "PLN", "", "-0.01"},
    {"module catalogue", "12.001", "PLN", "", "12.00"},
    {"part field", "12.001", "PLN", "", "12.001"},
    {"module catalogue", "12.555", "PLN", "", "12.56"},
    {"part field", "12.555", "PLN", "", "12.555"},
    {"module catalogue", "999999999.99", "PLN", "", "999999999.99"},
    {"part field", "999999999.99", "PLN", "", "999999999.99"},
    {"module catalogue", "-3", "PLN", "", "-3"},
    {"part field", "-3", "PLN", "", "-3.0"},
    {"module catalogue", "0", "PLN", "", "0"},
    {"part field", "0", "PLN", "", "0.0"},
    {"typed amount", "12,5", "PLN", "", "12.5"},
    {"typed amount", "12.50", "PLN", "", "12.5"},
    {"typed amount", " 12,5 ", "PLN", "", "12.5"},
    {"typed amount", "-0,01", "PLN", "", "-0.01"},
    {"typed amount", "999 999 999,99", "PLN", "", "none"},
    {"typed amount", "999999999,99", "PLN", "", "999999999.99"},
    {"typed amount", "12345678901234.56", "PLN", "", "none"},
    {"typed amount", "1234567890123.45", "PLN", "", "1234567890123.45"},
    {"typed amount", "1e3", "PLN", "", "1000"},
    {"typed amount", "abc", "PLN", "", "none"},
    {"typed amount", "", "PLN", "", "none"},
};

// Everything is checked in one test, so the rows share no state beyond the constant table and can
// be added in any order. A new display needs a branch in shown() as well as its rows; a row alone
// ends in the "no such display" error, which stops the loop and leaves the later rows unchecked.
TEST(AmountsShown, StayAsEachScreenShowsAndReadsThem) {
  // The reference avoids copying each row. Repeated inputs are harmless: the module catalogue has
  // 12.5 both without a currency and with PLN, and each row is checked by itself.
  for (const Shown& row : kShown) {
    // Adds the row's name, input, currency and language to a failure's message, since the line
    // reported is the same for all rows. The trace ends with the loop's body, so it names just the
    // row at hand. The leading std::string is what allows the C strings to be joined with +.
    SCOPED_TRACE(std::string(row.what) + " " + row.in + " " + row.currency + " " + row.language);
    // A std::string on the left makes this a comparison of contents, although the expected side is
    // a C string. EXPECT and not ASSERT lets the loop go on after a difference, so one run lists
    // all the rows that a changed formatter affects, for example each HUF row after a change in
    // that currency's digits.
    EXPECT_EQ(shown(row.what, row.in, row.currency, row.language), row.expected);
  }
}

}  // namespace
}  // namespace talvaris
