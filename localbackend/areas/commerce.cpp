// The commerce area: an organization owner's commerce snapshot (the operator's offers, one of them
// zero-charge; the organization's orders; the catalogue of products in PLN and EUR with limits, modules
// and groups; the renewal data), the three offer preparations with the demo discount code, orders and
// zero-charge acceptance replayed per request id, the checkout address on the checkout host, the receipt
// and its mail, the renewal selection and cancellation, the invoice and support requests of an order, and
// the anonymous public system catalogue. Only
// the organization's owner reaches its commerce (42501 for anyone else); refusals the owner can act on
// carry the exact messages of the application's refusal table.
#include <algorithm>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/commerce/data/commerce_refusal_messages.h"

namespace talvaris::localbackend {
// Its own namespace: the area's names stay apart from the other areas' in a unity batch.
namespace commerce_area {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Offers made by the operator. They are seeded here and listed in the snapshot; the offers an
// owner prepares go to the next table and are not listed, though both kinds can be ordered by id.
constexpr const char* kOffers = "commerce_offers";
// Filled by prepareOffer() alone. Its rows have fewer columns than the operator's offers but keep
// what placeOrder() reads: organization, revision, plan name and calculation.
constexpr const char* kPrepared = "commerce_prepared_offers";
constexpr const char* kProducts = "commerce_catalog_products";
// One row per organization, with the organization's id as the row id. An organization without a
// row gets defaults from renewalOf().
constexpr const char* kRenewals = "commerce_renewal_selections";
constexpr const char* kContracts = "commerce_recurring_contracts";
constexpr const char* kAddonAccess = "commerce_addon_access";
// The memory behind replayed commands: the row id is the request id, and the row keeps the call,
// its parameters and the reply that was given.
constexpr const char* kRequests = "commerce_requests";
constexpr const char* kOrders = "subscription_orders";  // the operator's payment ledger keeps them
constexpr const char* kOrderInvoiceRequests = "commerce_order_invoice_requests";  // by order id
constexpr const char* kOrderSupportRequests = "commerce_order_support_requests";  // by order id

// The checkout host the build names by default; its test sessions carry "cs_test_".
constexpr const char* kCheckoutAddress = "https://checkout.stripe.com/c/pay/cs_test_";
// Compared letter by letter, so "demo10" is an unknown code.
constexpr const char* kDemoDiscountCode = "DEMO10";  // 10 % off
// A fixed time, so seeded rows read the same in each run. Orders placed later take the current
// time instead.
constexpr const char* kSeededAt = "2026-12-01T08:00:00Z";

// Products (price versions) of the catalogue and the preset versions they belong to.
constexpr const char* kStartMonthly = "c5000000-0000-4000-8000-000000000101";
constexpr const char* kStartYearly = "c5000000-0000-4000-8000-000000000102";
constexpr const char* kServiceRequestsAddon = "c5000000-0000-4000-8000-000000000103";
constexpr const char* kCalendarBundle = "c5000000-0000-4000-8000-000000000104";
constexpr const char* kIndividual = "c5000000-0000-4000-8000-000000000105";
// Shared by the monthly and the yearly Start product, which is why the public catalogue shows them
// as two offers of one preset.
constexpr const char* kServicePreset = "c5000000-0000-4000-8000-000000000201";
constexpr const char* kIndividualPreset = "c5000000-0000-4000-8000-000000000202";
// Handed out in the snapshot and expected back by prepareOffer(). It is constant here, so after a
// change of the renewal selection it is the renewal revision that tells a stale preview.
constexpr const char* kSnapshotId = "c5000000-0000-4000-8000-000000000401";
constexpr const char* kPaidOffer = "c5000000-0000-4000-8000-000000000501";
// The offer whose amount is 0. It can only be accepted, never sent to checkout; kPaidOffer above
// is the reverse.
constexpr const char* kZeroOffer = "c5000000-0000-4000-8000-000000000502";
constexpr const char* kContract = "c5000000-0000-4000-8000-000000000301";

// A refusal with one of the messages the application shows a text for.
template <std::size_t N>
[[noreturn]] void refuseCommerce(const char (&message)[N]) {
  // The code P0001 marks a refusal whose message the application looks up. The parameter is a
  // character array and not a string, so callers pass literals, best through the macro below,
  // which also checks them.
  refuse("P0001", message);
}
// Checks the message against the application's table while compiling, so a misspelt or unlisted
// text does not build. The check needs a constant, which is why this is a macro and not a
// function. The do-while makes it one statement, so it can follow an if without braces.
#define TALVARIS_COMMERCE_REFUSAL(message)                                                    \
  do {                                                                                        \
    static_assert(talvaris::commerce::isCommerceRefusalMessage(message), "not in the table"); \
    refuseCommerce(message);                                                                  \
  } while (false)

// An amount in the main unit as a JSON number read from its digits (never through a double sum).
Json mainUnit(std::int64_t minor, int exponent) {
  // Without decimals the amount is already in the main unit. The callers in this area all pass 2
  // and take the path below.
  if (exponent == 0) return Json(minor);
  const std::string digits = std::to_string(minor);
  // Pads to at least three digits so that one is left in front of the point: 5 becomes "005",
  // 36777 stays as it is.
  const std::string padded = std::string(digits.size() <= 2 ? 3 - digits.size() : 0, '0') + digits;
  // Puts the point before the last two digits and parses the text, so 36777 gives 367.77, 5 gives
  // 0.05 and 0 gives 0.00, with no division that could leave a rounding trace in a value that is
  // compared later.
  return Json::parse(padded.substr(0, padded.size() - 2) + "." + padded.substr(padded.size() - 2));
}

// Prices are kept in minor units with their exponent beside them: 24900 with exponent 2 is 249.00.
// Both currencies in use, PLN and EUR, have two decimals.
Json priceRow(const char* currency, std::int64_t minor, const char* taxFacts) {
  return Json{
      {"currency", currency}, {"amountMinor", minor}, {"currencyExponent", 2}, {"taxFacts", taxFacts}};
}

// A text in the three catalogue languages; it serves descriptions as well as names.
Json names(const char* pl, const char* en, const char* de) {
  return Json{{"pl", pl}, {"en", en}, {"de", de}};
}

// The currency by region, with PLN for regions not listed. Each product carries the same group.
Json group() {
  return Json{{"regionCurrencies", Json{{"PL", "PLN"}, {"DE", "EUR"}, {"AT", "EUR"}}},
              {"defaultCurrency", "PLN"}};
}

// The product's id doubles as its price version, which is what callers name when they prepare an
// offer. Without a preset name the field is written as null and not left out. The public flag is
// for this backend's own use: it selects products for the anonymous catalogue and is taken out of
// the snapshot.
Json productRow(const char* id, Json preset, const char* presetName, Json moduleKeys, Json requiredModules,
                Json definition, bool isPublic) {
  return Json{{"id", id},
              {"priceVersionId", id},
              {"presetVersionId", std::move(preset)},
              {"presetName", presetName ? Json(presetName) : Json(nullptr)},
              {"moduleKeys", std::move(moduleKeys)},
              {"requiredModules", std::move(requiredModules)},
              {"group", group()},
              {"definition", std::move(definition)},
              {"public", isPublic}};
}

// Five products that between them reach the branches of prepareOffer(): a monthly and a yearly
// plan, a paid module for the add-on path, a free bundle that refuses discounts, and an individual
// offer kept for the demo organization.
Json seededProducts() {
  // The same five modules that the seeded renewal row lists as licensed, since the demo
  // organization is on the Start plan.
  const Json serviceModules =
      Json::array({"customers", "locations", "devices", "service_history", "maintenance"});
  // Shared by the monthly and the yearly variant, so the two differ in period and price but not in
  // what they allow.
  const Json startLimits{{"maxUsers", 5},     {"maxEmployees", nullptr}, {"maxCustomers", 200},
                         {"maxDevices", 500}, {"maxResources", 20},      {"includedUsers", 3}};
  // The yearly prices are ten monthly ones: 24900 becomes 249000 in PLN and 5900 becomes 59000 in
  // EUR. The monthly product repeats the PLN figure under annualPrices, so a change of either
  // price has to be made in both products.
  return Json::array({
      productRow(
          kStartMonthly, Json(kServicePreset), "Serwis CMMS", serviceModules, Json::array(),
          Json{{"kind", "preset_variant"},
               {"visibility", "public"},
               {"chargeMode", "paid"},
               {"billingModel", "recurring"},
               {"period", Json{{"unit", "month"}, {"count", 1}}},
               {"names", names("Serwis CMMS Start", "Service CMMS Start", "Service CMMS Start")},
               {"descriptions", names("Do 5 kont.", "Up to 5 accounts.", "Bis zu 5 Konten.")},
               {"prices", Json::array({priceRow("PLN", 24900, "VAT 23%"), priceRow("EUR", 5900, "VAT 23%")})},
               {"annualPrices",
                Json::array({Json{{"currency", "PLN"}, {"amountMinor", 249000}, {"exponent", 2}}})},
               {"limits", startLimits}},
          true),
      productRow(kStartYearly, Json(kServicePreset), "Serwis CMMS", serviceModules, Json::array(),
                 Json{{"kind", "preset_variant"},
                      {"visibility", "public"},
                      {"chargeMode", "paid"},
                      {"billingModel", "recurring"},
                      {"period", Json{{"unit", "year"}, {"count", 1}}},
                      {"names", names("Serwis CMMS Start (rok)", "Service CMMS Start (year)",
                                      "Service CMMS Start (Jahr)")},
                      {"prices",
                       Json::array({priceRow("PLN", 249000, "VAT 23%"), priceRow("EUR", 59000, "VAT 23%")})},
                      {"limits", startLimits}},
                 true),
      productRow(
          kServiceRequestsAddon, Json(nullptr), nullptr, Json::array({"service_requests"}),
          Json::array({"customers", "devices"}),
          Json{{"kind", "module"},
               {"visibility", "public"},
               {"chargeMode", "paid"},
               {"periodPolicy", "inherit_active_plan"},
               {"billingModel", "recurring"},
               {"period", Json{{"unit", "month"}, {"count", 1}}},
               {"names", names("Zgłoszenia serwisowe", "Service requests", "Serviceanfragen")},
               {"prices", Json::array({priceRow("PLN", 4900, "Preset: VAT 23%; Usage level: VAT 23%"),
                                       priceRow("EUR", 1200, "Preset: VAT 23%; Usage level: VAT 8%")})},
               {"limits", Json{{"maxProjects", nullptr}}}},
          false),
      productRow(kCalendarBundle, Json(nullptr), nullptr, Json::array({"calendar"}), Json::array(),
                 Json{{"kind", "bundle"},
                      {"visibility", "public"},
                      {"chargeMode", "free"},
                      {"billingModel", "one_time"},
                      {"names", names("Kalendarz", "Calendar", "Kalender")},
                      {"prices", Json::array({priceRow("PLN", 0, "VAT not applicable"),
                                              priceRow("EUR", 0, "VAT not applicable")})},
                      {"limits", Json::object()}},
                 false),
      productRow(kIndividual, Json(kIndividualPreset), "Serwis Termo: zestaw indywidualny",
                 Json::array({"customers", "devices", "rentals"}), Json::array(),
                 Json{{"kind", "individual"},
                      {"visibility", "owner_only"},
                      {"chargeMode", "paid"},
                      {"billingModel", "recurring"},
                      {"period", Json{{"unit", "month"}, {"count", 3}}},
                      {"names", names("Oferta indywidualna", "Individual offer", "Individuelles Angebot")},
                      {"prices", Json::array({priceRow("PLN", 89900, "VAT 23%"),
                                              priceRow("EUR", 21000, "reverse charge")})},
                      {"limits", Json{{"maxUsers", 15},
                                      {"maxEmployees", 40},
                                      {"maxCustomers", nullptr},
                                      {"maxDevices", nullptr},
                                      {"includedUsers", 15}}}},
                 false),
  });
}

// The minor amount is the price after the discount, and the base price is found by adding the
// discount back. For 22410 with a discount of 2490 the final price is 224.10, the base price
// 249.00 and the discount 24.90. The result is stored with the offer and compared as a whole when
// an order is placed, so any change of a field makes older previews stale.
Json calculationOf(std::int64_t minor, const char* currency, const char* period, const char* model,
                   std::int64_t discountMinor = 0) {
  return Json{{"amountMinor", minor},           {"finalPrice", mainUnit(minor, 2)},
              {"oneTimePrice", nullptr},        {"currency", currency},
              {"currencyExponent", 2},          {"billingPeriod", period ? Json(period) : Json(nullptr)},
              {"billingModel", model},          {"renewalNeedsConfirmation", false},
              {"pricingIncomplete", false},     {"basePrice", mainUnit(minor + discountMinor, 2)},
              {"modulesPrice", mainUnit(0, 2)}, {"discountAmount", mainUnit(discountMinor, 2)}};
}

// An operator's offer at revision 2, whereas prepared offers start at 1. The block is null for an
// offer that can be paid and a text for one that cannot go to checkout. The organization,
// calculation, block and modules sit in the same row but are taken apart again by
// commerceSnapshot().
Json offerRow(const char* id, const char* organization, const char* plan, Json calculation, Json block,
              Json modules) {
  return Json{{"id", id},
              {"organization_id", organization},
              {"commerce_revision", 2},
              {"plan_name_snapshot", plan},
              {"valid_from", kSeededAt},
              {"valid_until", "2027-01-31T23:59:59Z"},
              {"override_max_active_organization_users", 10},
              {"override_max_active_employees", nullptr},
              {"override_max_active_customers", nullptr},
              {"override_max_active_devices", 1000},
              {"plan_max_active_organization_users_snapshot", 5},
              {"plan_max_active_employees_snapshot", nullptr},
              {"plan_max_active_customers_snapshot", 200},
              {"plan_max_active_devices_snapshot", 500},
              {"calculation", std::move(calculation)},
              {"checkoutBlock", std::move(block)},
              {"modules", std::move(modules)}};
}

// The total is given as text and parsed, so 367.77 keeps its digits and agrees with the 36777
// minor units of the paid offer. The payment state is passed as Json because it may be null.
Json orderRow(const char* id, const char* number, const char* offer, const char* status, Json paymentState,
              const char* total, const char* emailState) {
  return Json{{"id", id},
              {"order_number", number},
              {"service_company_id", demo::kOrganizationId},
              {"commercial_offer_id", offer},
              {"status", status},
              {"payment_state", std::move(paymentState)},
              {"payment_method", "card"},
              {"commerce_revision", 1},
              {"currency", "PLN"},
              {"gross_total", Json::parse(total)},
              {"plan_name_snapshot", "Pakiet Serwis Pro"},
              {"billing_period", "monthly"},
              {"created_at", kSeededAt},
              {"access_starts_at", "2026-12-01T00:00:00Z"},
              {"access_ends_at", "2026-12-31T23:59:59Z"},
              {"email_state", emailState},
              {"provider_adjustments", Json::array()}};
}

// Fills the tables this area owns from scratch, but only adds to the orders table, which the
// payment ledger shares. Setting that table here would wipe the ledger's own demo orders.
void seedCommerce(FakeBackend& backend) {
  backend.setTable(kProducts, seededProducts());
  const Json proModules = Json::array(
      {Json{{"module_key_snapshot", "service_requests"}, {"module_name_snapshot", "Zgłoszenia serwisowe"}},
       Json{{"module_key_snapshot", "machine_service_work_orders"},
            {"module_name_snapshot", "Zlecenia serwisowe"}}});
  // One offer for each way of ordering: 367.77 PLN a month for checkout, and a zero amount with no
  // billing period for acceptance.
  backend.setTable(kOffers,
                   Json::array({offerRow(kPaidOffer, demo::kOrganizationId, "Pakiet Serwis Pro",
                                         calculationOf(36777, "PLN", "priceCycleMonthly", "recurring"),
                                         Json(nullptr), proModules),
                                offerRow(kZeroOffer, demo::kOrganizationId, "Program partnerski",
                                         calculationOf(0, "PLN", nullptr, "one_time"),
                                         Json("zeroChargeAcceptance"), Json::array())}));
  // Both tables start empty but have to exist: ownedOffer() and replayOf() read them without
  // asking first whether they are there.
  backend.setTable(kPrepared, Json::array());
  backend.setTable(kRequests, Json::array());
  // Neither "calendar" nor "service_requests" is among the licensed modules. That keeps the
  // service requests add-on available, since prepareOffer() refuses an add-on whose module is
  // already licensed.
  backend.setTable(
      kRenewals,
      Json::array({Json{{"id", demo::kOrganizationId},
                        {"organization_id", demo::kOrganizationId},
                        {"renewal_revision", 1},
                        {"excluded_module_keys", Json::array()},
                        {"licensed_module_keys", Json::array({"customers", "locations", "devices",
                                                              "service_history", "maintenance"})}}}));
  // The active contract that cancelRenewal() works on. It starts at revision 1 with cancellation
  // off, so the first cancellation must expect 1.
  backend.setTable(kContracts, Json::array({Json{{"id", kContract},
                                                 {"organization_id", demo::kOrganizationId},
                                                 {"priceVersionId", kStartMonthly},
                                                 {"planName", "Serwis CMMS Start"},
                                                 {"status", "active"},
                                                 {"revision", 1},
                                                 {"cancelAtPeriodEnd", false},
                                                 {"currentPeriodEnd", "2026-12-31T23:59:59Z"}}}));
  // The calendar is held as a separate add-on with its own dates, which is why it appears here and
  // not among the licensed modules.
  backend.setTable(kAddonAccess, Json::array({Json{{"id", "c5000000-0000-4000-8000-000000000601"},
                                                   {"organization_id", demo::kOrganizationId},
                                                   {"moduleKey", "calendar"},
                                                   {"state", "active"},
                                                   {"startsAt", kSeededAt},
                                                   {"endsAt", "2026-12-31T23:59:59Z"}}}));
  // Beside the ledger's own demo orders: a paid one and one whose payment needs the operator.
  appendRow(backend, kOrders,
            orderRow("c5000000-0000-4000-8000-000000000701", "ZAM/2026/0003", kPaidOffer, "approved",
                     Json(nullptr), "367.77", "sent"));
  // Approved like the one before, but its payment state and mail state both ask for the operator.
  // Because neither seeded order is pending, the paid offer can still be ordered: placeOrder() is
  // blocked only by an order awaiting payment.
  appendRow(backend, kOrders,
            orderRow("c5000000-0000-4000-8000-000000000702", "ZAM/2026/0004", kPaidOffer, "approved",
                     Json("requires_resolution"), "367.77", "requires_resolution"));
}

// --- reads ---

std::string requireOwnerOf(const FakeBackend& backend, const CallContext& context,
                           const std::string& organization) {
  // Refuses unless the caller holds the owner role in this organization. The id is then returned
  // unchanged, so a caller can check and name the organization in one expression.
  requireMember(backend, context, organization, {"owner"});
  return organization;
}

// The stored selection, or the starting values for an organization that has none: revision 1 and
// no modules. Nothing is written here; updateRenewal() adds the row on the first change.
Json renewalOf(const FakeBackend& backend, const std::string& organization) {
  const std::vector<Json> rows =
      selectRows(backend, kRenewals, [&](const Json& r) { return textOf(r, "id") == organization; });
  if (!rows.empty()) return rows.front();
  return Json{{"id", organization},
              {"organization_id", organization},
              {"renewal_revision", 1},
              {"excluded_module_keys", Json::array()},
              {"licensed_module_keys", Json::array()}};
}

// Finds a product whether or not it is public. Whether the caller may have it is decided by
// prepareOffer(), because only the individual offer is restricted.
Json productOf(const FakeBackend& backend, const std::string& priceVersion) {
  const std::vector<Json> rows = selectRows(
      backend, kProducts, [&](const Json& r) { return textOf(r, "priceVersionId") == priceVersion; });
  if (rows.empty()) refuse("22023", "no such price version");
  return rows.front();
}

// Cuts an order down to the eleven columns the snapshot shows. Rows in this table also come from
// the payment ledger, so a column that is absent is written as null and the reader finds the same
// fields in each order.
Json orderShape(const Json& row) {
  kit::JsonObjectBuilder order;
  for (const char* column :
       {"id", "commercial_offer_id", "plan_name_snapshot", "gross_total", "currency", "status",
        "payment_state", "access_starts_at", "access_ends_at", "email_state", "provider_adjustments"}) {
    order.set(column, row.contains(column) ? row[column] : Json(nullptr));
  }
  return order.build();
}

// Copies a row without the named columns and keeps the order of the others. A name the row does
// not have is simply without effect.
Json withoutColumns(const Json& row, std::initializer_list<const char*> columns) {
  kit::JsonObjectBuilder kept;
  for (const kit::JsonMember& m : row.members()) {
    if (std::find_if(columns.begin(), columns.end(), [&](const char* c) { return m.key == c; }) ==
        columns.end()) {
      kept.set(m.key, m.value);
    }
  }
  return kept.build();
}

// Only reads, and does not check the caller itself; the handler does that before calling it. The
// renewal revision and snapshot id in the catalogue part are the ones a client must send back when
// it prepares an offer from what it saw here.
Json commerceSnapshot(const FakeBackend& backend, const std::string& organization) {
  std::vector<Json> offers;
  for (const Json& row : selectRows(
           backend, kOffers, [&](const Json& r) { return textOf(r, "organization_id") == organization; })) {
    // The row is split: terms go under "offer", while the calculation, block and modules stand
    // beside it. The calculation goes out exactly as stored, because placing an order later
    // compares it field by field.
    offers.push_back(
        Json{{"offer", withoutColumns(row, {"organization_id", "calculation", "checkoutBlock", "modules"})},
             {"calculation", row["calculation"]},
             {"checkoutBlock", row["checkoutBlock"]},
             {"modules", row["modules"]}});
  }
  std::vector<Json> orders;
  // The orders table can be missing when the payment ledger is not set up, and the snapshot then
  // has an empty list of orders.
  if (backend.hasTable(kOrders)) {
    for (const Json& row : selectRows(backend, kOrders, [&](const Json& r) {
           return textOf(r, "service_company_id") == organization;
         })) {
      orders.push_back(orderShape(row));
    }
  }
  std::vector<Json> products;
  for (const Json& row : backend.rows(kProducts).elements()) {
    const bool individual = row["definition"]["kind"] == Json("individual");
    // The individual product was made for the demo organization, so others do not see it.
    // prepareOffer() repeats the rule for a caller who knows the id anyway.
    if (individual && organization != demo::kOrganizationId) continue;
    // The id repeats the price version and the public flag is internal, so both are dropped.
    products.push_back(withoutColumns(row, {"id", "public"}));
  }
  const Json renewal = renewalOf(backend, organization);
  // Contracts and add-on access are both stored with an organization id, which selects the rows
  // and is then left out because the snapshot already names it once.
  const auto ofOrganization = [&](const char* table) {
    std::vector<Json> rows;
    for (const Json& row : selectRows(
             backend, table, [&](const Json& r) { return textOf(r, "organization_id") == organization; })) {
      rows.push_back(withoutColumns(row, {"organization_id"}));
    }
    return Json::array(std::move(rows));
  };
  return Json{{"organizationId", organization},
              {"offers", Json::array(std::move(offers))},
              {"orders", Json::array(std::move(orders))},
              {"catalog", Json{{"organizationId", organization},
                               {"currentSnapshotId", kSnapshotId},
                               {"renewalRevision", renewal["renewal_revision"]},
                               {"licensedModuleKeys", renewal["licensed_module_keys"]},
                               {"excludedModuleKeys", renewal["excluded_module_keys"]},
                               {"independentAddonBilling", true},
                               {"addonAccessVersion", 1},
                               {"products", Json::array(std::move(products))}}},
              {"recurringContracts", ofOrganization(kContracts)},
              {"independentAddonAccess", ofOrganization(kAddonAccess)}};
}

// Works in two passes: first the presets that have a public product, then the public products of
// each. With the seed this gives one preset with two offers, the month and the year. Only names
// and price version ids go out, no prices or limits.
Json publicSystemCatalog(const FakeBackend& backend) {
  std::vector<std::string> presets;
  for (const Json& row : backend.rows(kProducts).elements()) {
    // Add-ons and bundles have a null preset, so the type is tested before the value is read as
    // text.
    if (row["public"] != Json(true) || !row["presetVersionId"].isString()) continue;
    const std::string preset(row["presetVersionId"].asString());
    // A search in the list instead of a sorted set keeps the presets in the order in which the
    // products are stored.
    if (std::find(presets.begin(), presets.end(), preset) == presets.end()) presets.push_back(preset);
  }
  std::vector<Json> entries;
  for (const std::string& preset : presets) {
    std::vector<Json> offers;
    std::string name;
    for (const Json& row : backend.rows(kProducts).elements()) {
      if (row["public"] != Json(true) || textOf(row, "presetVersionId") != preset) continue;
      offers.push_back(
          Json{{"priceVersionId", row["priceVersionId"]}, {"names", row["definition"]["names"]}});
      // Set again for each product of the preset. Products of one preset carry the same preset
      // name, so it does not matter which comes last.
      name = textOf(row, "presetName");
    }
    entries.push_back(
        Json{{"presetVersionId", preset}, {"name", name}, {"offers", Json::array(std::move(offers))}});
  }
  return Json{{"schemaVersion", 1}, {"presets", Json::array(std::move(entries))}};
}

// --- replayed commands ---

// The reply a request id already carries for the same call, or none; the id used for another call is 22023.
std::optional<Json> replayOf(const FakeBackend& backend, const std::string& requestId,
                             const std::string& call, const Json& params) {
  // An empty id would let unrelated commands share one entry, so it is refused before the lookup.
  // The lookup goes by id alone and does not look at the organization; each command therefore
  // checks ownership before it calls this.
  if (requestId.empty()) refuse("22023", "request_id_input is required");
  const std::vector<Json> rows =
      selectRows(backend, kRequests, [&](const Json& r) { return textOf(r, "id") == requestId; });
  if (rows.empty()) return std::nullopt;
  // The parameters are compared as a whole. Sending the same id with, say, a newer expected
  // revision is another request and is refused, not replayed.
  if (textOf(rows.front(), "call") != call || rows.front()["params"] != params) {
    refuse("22023", "the request id belongs to another request");
  }
  // The reply as it was given the first time, even if the stored data has changed since.
  return rows.front()["reply"];
}

Json remember(FakeBackend& backend, const std::string& requestId, const std::string& call, const Json& params,
              const std::string& organization, Json reply) {
  // Called last in each command, once its change is stored. A command that was refused on the way
  // leaves no entry, so the same request id can be sent again after the cause is gone.
  appendRow(backend, kRequests,
            Json{{"id", requestId},
                 {"organization_id", organization},
                 {"call", call},
                 {"params", params},
                 {"reply", reply}});
  return reply;
}

// How much of prepareOffer() applies: plain ignores a discount code, discount honours one, and
// addon honours one and also checks the module and the requested period.
enum class Preparation { plain, discount, addon };

// Prices one product for an organization and stores the result as an offer that can be ordered.
// The checks run from the caller to the product to the context to the money, and nothing is
// written until all have passed. The call name is kept with the reply, so a request id used for
// one kind of preparation cannot be replayed through another.
Json prepareOffer(FakeBackend& backend, const CallContext& context, const Json& params, Preparation kind,
                  const std::string& call) {
  const std::string organization =
      requireOwnerOf(backend, context, requiredTextParam(params, "organization_id_input"));
  // Comes before the check of the renewal revision on purpose: a repeated request has to get its
  // first answer even if the selection has moved on in between.
  if (auto replay = replayOf(backend, requiredTextParam(params, "request_id_input"), call, params))
    return *replay;
  const Json product = productOf(backend, requiredTextParam(params, "price_version_id_input"));
  const Json& definition = product["definition"];
  if (definition["kind"] == Json("individual") && organization != demo::kOrganizationId) {
    refuse("42501", "the individual offer belongs to another organization");
  }
  const Json renewal = renewalOf(backend, organization);
  // The preview the caller saw depends on both values. If updateRenewal() has raised the revision
  // from 1 to 2, a request that still expects 1 is refused and the client has to read the snapshot
  // again.
  if (params["expected_snapshot_id_input"] != Json(kSnapshotId) ||
      params["expected_renewal_revision_input"] != renewal["renewal_revision"]) {
    TALVARIS_COMMERCE_REFUSAL("Commercial context changed; preview again");
  }
  const std::string currency = requiredTextParam(params, "currency_input");
  const Json* price = nullptr;
  // The price is kept as a pointer into the product, which stays alive in the local variable
  // above. A currency the product has no price for leaves it null and is refused; there is no
  // conversion.
  for (const Json& row : definition["prices"].elements()) {
    if (textOf(row, "currency") == currency) price = &row;
  }
  if (price == nullptr) TALVARIS_COMMERCE_REFUSAL("commerce.currency_unavailable");
  std::int64_t minor = (*price)["amountMinor"].asInt();
  const bool free = definition["chargeMode"] == Json("free");
  std::int64_t discount = 0;
  if (kind != Preparation::plain) {
    const std::string code = textOf(params, "discount_code_input");
    // An empty code means the full price, so the discount call also serves a caller who has no
    // code.
    if (!code.empty()) {
      // Tested before the code itself, so a free product gives this answer for any code, known or
      // not.
      if (free) TALVARIS_COMMERCE_REFUSAL("commerce.free_no_discount");
      if (code != kDemoDiscountCode) refuse("22023", "unknown discount code");
      // Whole-number arithmetic: 24900 gives 2490 and leaves 22410, while 1005 gives 101 because
      // adding 5 lifts the half. The discount is also passed on to the calculation, which needs it
      // to show the price before.
      discount = (minor + 5) / 10;  // 10 %, a half grosz up
      minor -= discount;
    }
  }
  // Anything but a year counts as monthly. For a free product the value is not used, as the
  // calculation then gets null.
  const char* period =
      definition["period"]["unit"] == Json("year") ? "priceCycleYearly" : "priceCycleMonthly";
  if (kind == Preparation::addon) {
    // Plans, bundles and individual offers cannot be bought as add-ons; of the seeded products
    // only the service requests module passes.
    if (definition["kind"] != Json("module"))
      TALVARIS_COMMERCE_REFUSAL("commerce.independent_addon_unavailable");
    const std::string unit = requiredTextParam(params, "period_unit_input");
    if (unit != "month" && unit != "year") TALVARIS_COMMERCE_REFUSAL("commerce.addon_period_unavailable");
    // One module in common with the licence is enough to refuse, since the organization would pay
    // twice for it. With the seed "service_requests" is not licensed and passes.
    for (const Json& key : product["moduleKeys"].elements()) {
      for (const Json& licensed : renewal["licensed_module_keys"].elements()) {
        if (key == licensed) TALVARIS_COMMERCE_REFUSAL("commerce.addon_already_active");
      }
    }
    // For an add-on the billing period comes from the request and replaces the one taken from the
    // product.
    period = unit == "year" ? "priceCycleYearly" : "priceCycleMonthly";
  }
  // A new id for each preparation. Two requests for the same product therefore give two offers,
  // and only the request id keeps a retry from adding another.
  const std::string offerId = kit::uuidV4();
  Json calculation =
      calculationOf(minor, currency.c_str(), free ? nullptr : period,
                    textOf(definition, "billingModel") == "one_time" ? "one_time" : "recurring", discount);
  std::vector<Json> modules;
  for (const Json& key : product["moduleKeys"].elements()) {
    // The catalogue holds only keys for modules, so the key stands in for the name too.
    modules.push_back(Json{{"module_key_snapshot", key}, {"module_name_snapshot", key}});
  }
  appendRow(backend, kPrepared,
            Json{{"id", offerId},
                 {"organization_id", organization},
                 {"commerce_revision", 1},
                 {"plan_name_snapshot", definition["names"]["pl"]},
                 {"calculation", calculation},
                 {"modules", Json::array(std::move(modules))}});
  // The calculation in the reply is the same value that was stored. The client sends it back when
  // ordering, and placeOrder() refuses if the two differ.
  return remember(backend, requiredTextParam(params, "request_id_input"), call, params, organization,
                  Json{{"offerId", offerId}, {"offerRevision", 1}, {"calculation", calculation}});
}

// The operator's or a prepared offer the caller owns.
Json ownedOffer(const FakeBackend& backend, const CallContext& context, const std::string& offerId) {
  // The operator's offers are searched first, then the prepared ones. The organization is taken
  // from the offer found and not from the request, so a caller cannot name an organization of
  // their own to reach someone else's offer.
  for (const char* table : {kOffers, kPrepared}) {
    const std::vector<Json> rows =
        selectRows(backend, table, [&](const Json& r) { return textOf(r, "id") == offerId; });
    if (rows.empty()) continue;
    requireOwnerOf(backend, context, textOf(rows.front(), "organization_id"));
    return rows.front();
  }
  // A caller who is not signed in is refused for that reason before learning whether the id
  // exists. The refusal after it does not return, so the function needs no value at its end.
  requireCaller(context);
  refuse("22023", "no such offer");
}

std::int64_t nextOrderNumber(const FakeBackend& backend) {
  // Counts the orders of all organizations, since the number is shared between them. A missing
  // table counts as empty and gives 1.
  return backend.hasTable(kOrders) ? static_cast<std::int64_t>(backend.rows(kOrders).size()) + 1 : 1;
}

// Turns an offer into an order, either for checkout or, with zeroCharge, as accepted at once. The
// offer is found and its owner checked first, because the organization is known only from the
// offer. An order for checkout waits for payment and grants no access yet.
Json placeOrder(FakeBackend& backend, const CallContext& context, const Json& params, bool zeroCharge,
                const std::string& call) {
  const std::string offerId = requiredTextParam(params, "offer_id_input");
  const Json offer = ownedOffer(backend, context, offerId);
  const std::string organization = textOf(offer, "organization_id");
  // Has to come before the check for an unpaid order. The first call itself leaves a pending order
  // behind, so a retry with the same id would otherwise be refused because of its own success.
  if (auto replay = replayOf(backend, requiredTextParam(params, "request_id_input"), call, params))
    return *replay;
  if (params["expected_revision_input"] != offer["commerce_revision"])
    TALVARIS_COMMERCE_REFUSAL("Offer revision conflict");
  // Compares the whole calculation the caller saw, not just the total, so a change in the period
  // or the discount is noticed as well.
  if (params["expected_calculation_input"] != offer["calculation"])
    TALVARIS_COMMERCE_REFUSAL("Offer calculation changed");
  const bool isZero = offer["calculation"]["amountMinor"] == Json(0);
  // Closes both wrong ways: a paid offer cannot be accepted for free, and a zero offer cannot be
  // sent to a checkout that has nothing to charge.
  if (zeroCharge != isZero)
    refuse("22023", zeroCharge ? "the offer has a charge" : "a zero-charge offer is accepted");
  // At most one order per offer may await payment, which keeps a second checkout from being opened
  // for the same thing. An approved order does not block, so an offer can be ordered again.
  if (backend.hasTable(kOrders) && !selectRows(backend, kOrders, [&](const Json& r) {
                                      return textOf(r, "commercial_offer_id") == offerId &&
                                             textOf(r, "status") == "pending_payment";
                                    }).empty()) {
    TALVARIS_COMMERCE_REFUSAL("Existing order must be resolved first");
  }
  const std::string id = kit::uuidV4();
  // Adding 1000 keeps new numbers clear of the seeded ones: with six orders stored the next is
  // ZAM/2026/1007.
  const std::string number = "ZAM/2026/" + std::to_string(1000 + nextOrderNumber(backend));
  const Json& calculation = offer["calculation"];
  // The row has the columns of the seeded orders, with null where nothing has happened yet, so the
  // snapshot and the receipt can read both alike. A zero-charge order is approved on the spot and
  // its access starts now; a paid one stays without a start.
  appendRow(backend, kOrders,
            Json{{"id", id},
                 {"order_number", number},
                 {"service_company_id", organization},
                 {"commercial_offer_id", offerId},
                 {"status", zeroCharge ? "approved" : "pending_payment"},
                 {"payment_state", nullptr},
                 {"payment_method", zeroCharge ? "zero_charge" : "card"},
                 {"commerce_revision", 1},
                 {"currency", calculation["currency"]},
                 {"gross_total", calculation["finalPrice"]},
                 {"plan_name_snapshot", offer["plan_name_snapshot"]},
                 {"billing_period", "monthly"},
                 {"created_at", nowIso()},
                 {"access_starts_at", zeroCharge ? Json(nowIso()) : Json(nullptr)},
                 {"access_ends_at", nullptr},
                 {"email_state", nullptr},
                 {"provider_adjustments", Json::array()},
                 {"request_id", textOf(params, "request_id_input")}});
  // Remembered under the same request id that is written into the order row. The reply is short:
  // the client takes the id to the checkout or to the receipt.
  return remember(backend, textOf(params, "request_id_input"), call, params, organization,
                  Json{{"id", id}, {"status", zeroCharge ? "approved" : "pending_payment"}});
}

// The order a caller owns, by id.
Json ownedOrder(const FakeBackend& backend, const CallContext& context, const std::string& orderId) {
  // The caller is checked before the lookup, so someone signed out gets the same answer for an
  // existing and an unknown order.
  requireCaller(context);
  const std::vector<Json> rows =
      backend.hasTable(kOrders)
          ? selectRows(backend, kOrders, [&](const Json& r) { return textOf(r, "id") == orderId; })
          : std::vector<Json>{};
  if (rows.empty()) refuse("22023", "no such order");
  // The orders table names its organization in service_company_id, not in organization_id as this
  // area's own tables do.
  requireOwnerOf(backend, context, textOf(rows.front(), "service_company_id"));
  return rows.front();
}

// Renames the stored columns for the receipt page. Null values are passed on, so an order awaiting
// payment shows no start of access.
Json receiptOf(const Json& order) {
  return Json{{"organizationId", order["service_company_id"]},
              {"status", order["status"]},
              {"paymentState", order["payment_state"]},
              {"planName", order["plan_name_snapshot"]},
              {"amount", order["gross_total"]},
              {"currency", order["currency"]},
              {"accessStartsAt", order["access_starts_at"]},
              {"accessEndsAt", order["access_ends_at"]}};
}

// Replaces the list of modules that the organization does not want renewed. Each change raises the
// renewal revision, which also makes offers previewed before it stale in prepareOffer().
Json updateRenewal(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization =
      requireOwnerOf(backend, context, requiredTextParam(params, "organization_id_input"));
  const std::string call = "set_my_organization_renewal_selection";
  if (auto replay = replayOf(backend, requiredTextParam(params, "request_id_input"), call, params))
    return *replay;
  const Json renewal = renewalOf(backend, organization);
  if (params["expected_revision_input"] != renewal["renewal_revision"])
    TALVARIS_COMMERCE_REFUSAL("Commerce revision conflict");
  // The list is the complete new selection and not a change to the old one, so an empty list takes
  // back all exclusions.
  const Json& keys = params["excluded_module_keys_input"];
  if (!keys.isArray()) refuse("22023", "excluded_module_keys_input must be a list");
  for (const Json& key : keys.elements()) {
    const auto& licensed = renewal["licensed_module_keys"].elements();
    // Only a licensed module can be excluded. The keys are all checked before anything is stored,
    // so one wrong key leaves the old selection untouched.
    if (std::find(licensed.begin(), licensed.end(), key) == licensed.end())
      refuse("22023", "not a licensed module");
  }
  const std::int64_t next = renewal["renewal_revision"].asInt() + 1;
  // Starts from the current row, so the licensed modules are carried over, and replaces just the
  // revision and the exclusions.
  Json changed = withColumn(withColumn(renewal, "renewal_revision", next), "excluded_module_keys", keys);
  // No row changed means that the organization was still on the default values of renewalOf(); its
  // first change then has to add the row.
  if (updateRows(
          backend, kRenewals, [&](const Json& r) { return textOf(r, "id") == organization; },
          [&](Json) { return changed; }) == 0) {
    appendRow(backend, kRenewals, changed);
  }
  return remember(backend, textOf(params, "request_id_input"), call, params, organization,
                  Json{{"renewalRevision", next}, {"excludedModuleKeys", keys}});
}

// Switches off the renewal of a contract at the end of its period. The body names only the
// contract, so the organization whose owner must be asking is read from the contract row.
Json cancelRenewal(FakeBackend& backend, const CallContext& context, const Json& body) {
  requireCaller(context);
  const std::string contractId = textOf(body, "contractId");
  const std::vector<Json> rows =
      selectRows(backend, kContracts, [&](const Json& r) { return textOf(r, "id") == contractId; });
  if (rows.empty()) refuse("22023", "no such contract");
  const std::string organization = requireOwnerOf(backend, context, textOf(rows.front(), "organization_id"));
  const std::string call = "stripe-subscription-action";
  // The whole body is what gets compared on a repeat. An empty or absent request id is not let
  // through: replayOf() refuses it.
  if (auto replay = replayOf(backend, textOf(body, "requestId"), call, body)) return *replay;
  // Protects against a contract that changed since it was shown. Seeded at 1, it moves to 2 with
  // the cancellation, so a new request that still expects 1 is a conflict.
  if (body["expectedRevision"] != rows.front()["revision"]) refuse("40001", "the contract changed");
  const std::int64_t next = rows.front()["revision"].asInt() + 1;
  // Sets the flag and the revision and leaves the status and the end of the period alone, so the
  // contract still reads as active until it runs out.
  updateRows(
      backend, kContracts, [&](const Json& r) { return textOf(r, "id") == contractId; },
      [&](Json row) {
        return withColumn(withColumn(std::move(row), "cancelAtPeriodEnd", true), "revision", next);
      });
  return remember(backend, textOf(body, "requestId"), call, body, organization,
                  Json{{"contractId", contractId}, {"cancelAtPeriodEnd", true}, {"revision", next}});
}

// --- order services of an organization's order (its owner only) ---

Json ownedServiceOrder(const FakeBackend& backend, const CallContext& context, const Json& params) {
  // The order services take a subject so that the request says on whose behalf it is made; here
  // only an organization is accepted. The ownership check itself is that of ownedOrder().
  if (params["subject_input"] != Json("organization")) refuse("22023", "subject_input must be organization");
  return ownedOrder(backend, context, requiredTextParam(params, "order_id_input"));
}

// The row has the order's own id, so an order has at most one invoice request and one support
// request. The two tables are not seeded here, so a missing table means that nothing was sent yet.
std::optional<Json> serviceRequestOf(const FakeBackend& backend, const char* table, const Json& order) {
  if (!backend.hasTable(table)) return std::nullopt;
  const std::vector<Json> rows =
      selectRows(backend, table, [&](const Json& r) { return r["id"] == order["id"]; });
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

// Keeps the new revision of an order's request; a stale expected revision is a conflict.
Json storeServiceRequest(FakeBackend& backend, const char* table, const Json& order, const Json& params,
                         const char* call, Json content) {
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // Before the revision check, because the first call has already raised the revision that a retry
  // still names.
  if (auto replay = replayOf(backend, requestId, call, params)) return *replay;
  const std::optional<Json> row = serviceRequestOf(backend, table, order);
  // An order without a request counts as revision 0. The first send must expect 0 and is stored as
  // 1; a correction must expect 1 and is stored as 2.
  const Json current = row ? (*row)["revision"] : Json(0);
  if (params["expected_revision_input"] != current) refuse("40001", "the request changed");
  const std::int64_t next = current.asInt() + 1;
  // The new content replaces the old one completely; earlier revisions are not kept.
  const Json stored{{"id", order["id"]}, {"revision", next}, {"content", std::move(content)}};
  if (row) {
    updateRows(
        backend, table, [&](const Json& r) { return r["id"] == order["id"]; }, [&](Json) { return stored; });
  } else {
    appendRow(backend, table, stored);
  }
  return remember(backend, requestId, call, params, textOf(order, "service_company_id"),
                  Json{{"revision", next}});
}

// What the invoice form starts from. After a request was sent it gets that buyer and the request
// with its revision, which the next change has to name. Before that it gets an empty organization
// in Poland and no request field, which tells the form that revision 0 is expected.
Json orderInvoiceContext(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const Json order = ownedServiceOrder(backend, context, params);
  kit::JsonObjectBuilder out;
  out.set("contactEmail", "");
  if (const std::optional<Json> row = serviceRequestOf(backend, kOrderInvoiceRequests, order)) {
    out.set("buyer", (*row)["content"]["buyer"]);
    out.set("request", Json{{"revision", (*row)["revision"]}, {"content", (*row)["content"]}});
  } else {
    out.set("buyer", Json{{"kind", "organization"},
                          {"partyId", nullptr},
                          {"revision", 0},
                          {"fields", Json{{"displayName", ""}, {"countryCode", "PL"}}}});
  }
  return out.build();
}

Json requestOrderInvoice(FakeBackend& backend, const CallContext& context, const Json& params) {
  const Json order = ownedServiceOrder(backend, context, params);
  const Json& buyer = params["buyer_input"];
  if (!buyer.isObject()) refuse("22023", "buyer_input required");
  // A tax number is asked of organizations only; a buyer of another kind can leave it out. The
  // refusals here carry keys that the application turns into texts.
  if (buyer["kind"] == Json("organization") && textOf(buyer, "taxNumber").empty())
    refuse("P0001", "invoice.tax_number_required");
  // Only looks for an @ sign; the form is expected to do any finer check.
  if (textOf(buyer, "email").find('@') == std::string::npos) refuse("P0001", "invoice.email_required");
  // The buyer is stored under the name that orderInvoiceContext() reads back, so the two have to
  // change together.
  return storeServiceRequest(backend, kOrderInvoiceRequests, order, params, "request_my_order_invoice",
                             Json{{"buyer", buyer}, {"partyId", params["party_id_input"]}});
}

// Null means that no support request was sent for the order, which is different from a request
// with empty content.
Json orderSupportState(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const Json order = ownedServiceOrder(backend, context, params);
  if (const std::optional<Json> row = serviceRequestOf(backend, kOrderSupportRequests, order))
    return Json{{"revision", (*row)["revision"]}, {"content", (*row)["content"]}};
  return Json(nullptr);
}

Json requestOrderSupport(FakeBackend& backend, const CallContext& context, const Json& params) {
  const Json order = ownedServiceOrder(backend, context, params);
  const std::string reason = requiredTextParam(params, "reason_input");
  const std::string note = requiredTextParam(params, "note_input");
  // The length is counted in bytes of UTF-8 and not in letters, so a letter such as ż counts as
  // two.
  if (note.size() < 5) refuse("22023", "note too short");
  return storeServiceRequest(backend, kOrderSupportRequests, order, params, "request_my_order_support",
                             Json{{"reason", reason}, {"customerNote", note}});
}

// Registers the calls of this area. The handlers outlive this function, so they keep a plain
// pointer to the backend; they are stored in that same backend.
void installCommerce(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("get_my_organization_commerce", [b](const Json& params, const CallContext& context) {
    return commerceSnapshot(*b,
                            requireOwnerOf(*b, context, requiredTextParam(params, "organization_id_input")));
  });
  // This and the next two calls share prepareOffer(). Each passes its own name, which becomes part
  // of what a request id is bound to.
  backend.onRpc("prepare_my_catalog_offer", [b](const Json& params, const CallContext& context) {
    return prepareOffer(*b, context, params, Preparation::plain, "prepare_my_catalog_offer");
  });
  backend.onRpc("prepare_my_catalog_offer_with_discount", [b](const Json& params,
                                                              const CallContext& context) {
    return prepareOffer(*b, context, params, Preparation::discount, "prepare_my_catalog_offer_with_discount");
  });
  backend.onRpc("prepare_my_independent_addon_offer_v1", [b](const Json& params, const CallContext& context) {
    return prepareOffer(*b, context, params, Preparation::addon, "prepare_my_independent_addon_offer_v1");
  });
  // The flag tells the two ways of ordering apart: false here for an offer with a charge, true in
  // the next call for one without.
  backend.onRpc("create_my_checkout_order", [b](const Json& params, const CallContext& context) {
    return placeOrder(*b, context, params, false, "create_my_checkout_order");
  });
  backend.onRpc("accept_my_zero_charge_offer", [b](const Json& params, const CallContext& context) {
    return placeOrder(*b, context, params, true, "accept_my_zero_charge_offer");
  });
  backend.onRpc("get_my_subscription_order_receipt", [b](const Json& params, const CallContext& context) {
    return receiptOf(ownedOrder(*b, context, requiredTextParam(params, "order_id_input")));
  });
  // These functions already take the backend, the caller's context and the parameters, so they are
  // registered directly, without a lambda around them.
  onAreaRpc(backend, "set_my_organization_renewal_selection", updateRenewal);
  onAreaRpc(backend, "get_my_order_invoice_context", orderInvoiceContext);
  onAreaRpc(backend, "request_my_order_invoice", requestOrderInvoice);
  onAreaRpc(backend, "get_my_order_support", orderSupportState);
  onAreaRpc(backend, "request_my_order_support", requestOrderSupport);
  // Public: the maker's pages and the signed-out offer entry read it.
  backend.onRpc("get_public_system_catalog_v1",
                [b](const Json&, const CallContext&) { return publicSystemCatalog(*b); });

  // An area installed earlier (the operator's currency policy) refreshes its own data on the same call.
  const FakeBackend::FunctionHandler earlierCurrencies = backend.functionHandler("commerce-currencies");
  backend.onFunction("commerce-currencies",
                     [earlierCurrencies](const kit::http::Request& request, const CallContext& context) {
                       // Run for its effect on the other area's data; its answer is dropped and
                       // the one built below is returned. Without an earlier handler the step is
                       // skipped.
                       if (earlierCurrencies) (void)earlierCurrencies(request, context);
                       return answerFunction(request, [&](const Json&) {
                         // Any signed-in caller may read the currencies; no organization is
                         // involved.
                         requireCaller(context);
                         return Json{{"currencies", Json::array({"PLN", "EUR"})}, {"refreshedAt", kSeededAt}};
                       });
                     });
  backend.onFunction("stripe-checkout", [b](const kit::http::Request& request, const CallContext& context) {
    return answerFunction(request, [&](const Json& body) {
      const Json order = ownedOrder(*b, context, textOf(body, "orderId"));
      // Only an order awaiting payment can be opened. Zero-charge orders are approved from the
      // start, so they never get a checkout address.
      if (textOf(order, "status") != "pending_payment") refuse("40001", "the order is not awaiting payment");
      // The address is made from the order id alone and nothing is stored, so asking twice gives
      // the same address.
      return Json{{"url", std::string(kCheckoutAddress) + textOf(order, "id")}};
    });
  });
  backend.onFunction("send-subscription-order-email",
                     [b](const kit::http::Request& request, const CallContext& context) {
                       return answerFunction(request, [&](const Json& body) {
                         const Json order = ownedOrder(*b, context, textOf(body, "orderId"));
                         // Sending is represented by the mail state alone. Repeating the call
                         // leaves it at "sent", so no request id is needed here.
                         updateRows(
                             *b, kOrders, [&](const Json& r) { return r["id"] == order["id"]; },
                             [](Json row) { return withColumn(std::move(row), "email_state", "sent"); });
                         return Json{{"sent", true}};
                       });
                     });
  backend.onFunction(
      "stripe-subscription-action", [b](const kit::http::Request& request, const CallContext& context) {
        // Passes the context on, since cancelRenewal() checks the caller itself, and does so
        // before it looks at the contract.
        return answerFunction(request, [&](const Json& body) { return cancelRenewal(*b, context, body); });
      });
}

}  // namespace
}  // namespace commerce_area

// The only name this area gives to the rest of the backend. The seed creates the tables that the
// installed handlers read, several of them without checking that they exist, so a call can be
// answered only once both have run.
LocalArea commerceArea() {
  return {.name = "commerce", .seed = commerce_area::seedCommerce, .install = commerce_area::installCommerce};
}

}  // namespace talvaris::localbackend
