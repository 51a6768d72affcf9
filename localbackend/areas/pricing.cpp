// The operator's organization prices: the pricing administration read (price families of every kind and
// state, in PLN and JPY, the linked intakes, the preset base prices, the organizations' commercial
// contexts, the global currency settings with market data in PLN, EUR, USD and JPY), the command
// authentication read, the commands `organization.price_version` (a new version, or its publication;
// 40001 when the family moved on), `organization.price_withdraw`, `organization.offer_prepare` (an
// individual offer in a chosen currency, against the organization's renewal revision and snapshot),
// `commerce.preset_base_price` and `commerce.currency_policy` (both against their revision), the
// conversion preview `preview_commerce_currency_price_v1` and the market refresh of `commerce-currencies`.
// The operator only. (The server answers the preview late, as the hosted service does: its answer delay.)
#include <string>

#include "kit/json/readers.h"
#include "kit/money/decimal.h"

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/commerce_commands.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kFamilies = "organization_price_families";
constexpr const char* kPresetBasePrices = "commerce_preset_base_prices";
constexpr const char* kLinkedIntakes = "system_design_intake_links";
// The plan variant and the preset base price seeded below both refer to this id, so the two rows
// belong to the same preset version.
constexpr const char* kServicePresetVersion = "e1000000-0000-4000-8000-000000000011";
constexpr const char* kServicePlan = "b1000000-0000-4000-8000-000000000001";
constexpr const char* kCurrencyPolicy = "commerce_currency_policy";
constexpr const char* kRenewals = "organization_renewal_contexts";
constexpr const char* kPreparations = "organization_offer_preparations";

// PLN to the currency, as the market's rates state them.
Json marketCurrencies() {
  // The exponent is the number of decimal places in the minor unit: 1500 means 15.00 in EUR but
  // 1500 whole yen in JPY.
  return Json::array({Json{{"code", "PLN"}, {"exponent", 2}}, Json{{"code", "EUR"}, {"exponent", 2}},
                      Json{{"code", "USD"}, {"exponent", 2}}, Json{{"code", "JPY"}, {"exponent", 0}}});
}
Json marketRates(const char* date) {
  // Rates are kept as decimal text so that they can be parsed into exact decimals. PLN has no
  // entry: conversion returns PLN amounts before it looks up a rate.
  return Json::array({Json{{"currency", "EUR"}, {"rate", "0.2345"}, {"date", date}},
                      Json{{"currency", "USD"}, {"rate", "0.2512"}, {"date", date}},
                      Json{{"currency", "JPY"}, {"rate", "38.41"}, {"date", date}}});
}

Json names(const char* pl, const char* en, const char* de) {
  return Json{{"pl", pl}, {"en", en}, {"de", de}};
}

// Takes gross before net, both in minor units, and derives the tax as their difference, so the
// three always add up. The net is not computed from the 23% rate: the caller must pass a matching
// pair, such as 4900 and 3984.
Json price(const char* currency, std::int64_t gross, std::int64_t net) {
  return Json{
      {"currency", currency},
      {"amountMinor", gross},
      {"netAmountMinor", net},
      {"taxAmountMinor", gross - net},
      {"taxBehavior", "inclusive"},
      {"taxFacts", "VAT 23%"},
      {"taxCalculation",
       Json{
           {"enteredMinor", gross}, {"basis", "gross"}, {"rateBasisPoints", 2300}, {"rounding", "half_up"}}}};
}

// The builder starts from extra, which carries the links that some versions have, such as the
// organization and intake of an individual offer.
Json version(const char* id, int revision, Json definition, Json extra = Json::object()) {
  return kit::JsonObjectBuilder(extra)
      .set("id", id)
      .set("revision", revision)
      .set("definition", std::move(definition))
      .build();
}

// Builds a monthly recurring definition; extra brings the fields that only some kinds have, such
// as limits or periodPolicy.
Json definition(const char* kind, Json moduleKeys, Json namesOf, Json prices, Json extra = Json::object()) {
  return kit::JsonObjectBuilder(extra)
      .set("kind", kind)
      .set("names", std::move(namesOf))
      .set("descriptions", names("", "", ""))
      .set("billingModel", "recurring")
      .set("period", Json{{"unit", "month"}, {"count", 1}})
      .set("moduleKeys", std::move(moduleKeys))
      .set("visibility", "public")
      .set("providerModes", Json::array({"test"}))
      .set("prices", std::move(prices))
      .build();
}

// Versions must be passed newest first, because saveFamilyVersion takes element 0 as the latest
// draft. A null publishedVersionId marks a family that was never published. The family's revision
// counts changes to the family and is separate from the revision of a version.
Json family(const char* id, int revision, bool listed, Json publishedVersionId, Json versions) {
  return Json{{"id", id},
              {"code", std::string("organization_") + id},
              {"revision", revision},
              {"listed", listed},
              {"publishedVersionId", std::move(publishedVersionId)},
              {"versions", std::move(versions)}};
}

void seedPricing(FakeBackend& backend) {
  // This is the published version 1 of the first family. The newer draft there has other prices,
  // so publishing that draft moves publishedVersionId to another version.
  const Json moduleDefinition =
      definition("module", Json::array({"devices"}), names("Urządzenia", "Devices", "Geräte"),
                 Json::array({price("PLN", 4900, 3984)}),
                 Json{{"periodPolicy", "inherit_active_plan"}, {"limitsPolicy", "inherit_plan"}});
  backend.setTable(
      kFamilies,
      Json::array(
          {// On sale with a newer draft, in PLN and JPY.
           family("c1000000-0000-4000-8000-000000000001", 3, true,
                  Json("c1100000-0000-4000-8000-000000000001"),
                  Json::array(
                      {version("c1100000-0000-4000-8000-000000000002", 2,
                               definition("module", Json::array({"devices"}),
                                          names("Urządzenia", "Devices", "Geräte"),
                                          Json::array({price("PLN", 5900, 4797), price("JPY", 1500, 1220)}))),
                       version("c1100000-0000-4000-8000-000000000001", 1, moduleDefinition)})),
           // Withdrawn.
           family("c1000000-0000-4000-8000-000000000002", 2, false,
                  Json("c1100000-0000-4000-8000-000000000003"),
                  Json::array({version("c1100000-0000-4000-8000-000000000003", 1,
                                       definition("module", Json::array({"maintenance"}),
                                                  names("Przeglądy", "Maintenance", "Wartung"),
                                                  Json::array({price("PLN", 12345, 10037)})))})),
           // Never published: a bundle.
           family("c1000000-0000-4000-8000-000000000003", 1, false, Json(nullptr),
                  Json::array({version("c1100000-0000-4000-8000-000000000004", 1,
                                       definition("bundle", Json::array({"devices", "maintenance"}),
                                                  names("Pakiet serwisowy", "Service bundle", "Servicepaket"),
                                                  Json::array({price("PLN", 9900, 8049)})))})),
           // An extension's add-on (an integration of the commercial catalogue), free.
           family(
               "c1000000-0000-4000-8000-000000000004", 2, true, Json("c1100000-0000-4000-8000-000000000005"),
               Json::array({version(
                   "c1100000-0000-4000-8000-000000000005", 1,
                   definition("module", Json::array({"accounting_sync"}),
                              names("Synchronizacja księgowości", "Accounting sync", "Buchhaltungsabgleich"),
                              Json::array(), Json{{"chargeMode", "free"}}))})),
           // A plan variant of the service preset.
           family("c1000000-0000-4000-8000-000000000005", 2, true,
                  Json("c1100000-0000-4000-8000-000000000006"),
                  Json::array({version(
                      "c1100000-0000-4000-8000-000000000006", 1,
                      definition("preset_variant", Json::array({"customers", "devices"}),
                                 names("Serwis Pro", "Service Pro", "Service Pro"),
                                 Json::array({price("PLN", 24900, 20244)}),
                                 Json{{"limits", Json{{"maxUsers", 10},
                                                      {"maxEmployees", nullptr},
                                                      {"maxCustomers", 500},
                                                      {"maxDevices", nullptr}}}}),
                      Json{{"presetVersionId", kServicePresetVersion}, {"basePlanId", kServicePlan}})})),
           // An individual offer from an intake.
           family(
               "c1000000-0000-4000-8000-000000000006", 1, true, Json("c1100000-0000-4000-8000-000000000007"),
               Json::array({version(
                   "c1100000-0000-4000-8000-000000000007", 1,
                   definition("individual", Json::array({"customers"}),
                              names("Oferta dla Termo", "Offer for Termo", "Angebot für Termo"),
                              Json::array({price("PLN", 150000, 121951)}), Json{{"visibility", "private"}}),
                   Json{{"organizationId", demo::kOrganizationId},
                        {"intakeId", "c2000000-0000-4000-8000-000000000001"}})}))}));
  // The row's revision is what savePresetBasePrice expects for the next change. The amounts follow
  // the same rounding as storedPlnPrice: 19900 gross at 23% gives 16179 net.
  backend.setTable(kPresetBasePrices, Json::array({Json{{"presetVersionId", kServicePresetVersion},
                                                        {"versionId", "c3000000-0000-4000-8000-000000000001"},
                                                        {"revision", 1},
                                                        {"price", price("PLN", 19900, 16179)},
                                                        {"annualPrice", price("PLN", 199000, 161789)}}}));
  // Market data fetched once, its time not recorded (the card reads "—" until a refresh).
  backend.setTable(
      kCurrencyPolicy,
      Json::array({Json{
          {"id", "global"},
          {"revision", 1},
          {"definition",
           Json{{"baseCurrency", "PLN"},
                {"paymentMethods", Json::array({"blik", "card"})},
                {"proration", Json{{"mode", "remaining_time"}}},
                {"adjustments", Json{{"EUR", Json{{"basisPoints", -250}, {"fixedMinor", 199}}}}}}},
          {"market", Json{{"currencies", marketCurrencies()}, {"rates", marketRates("2026-12-28")}}}}}));
  // The first offer prepared for this organization must name revision 3 and this snapshot, and it
  // moves the row to revision 4 with a new snapshot.
  backend.setTable(kRenewals,
                   Json::array({Json{{"organizationId", demo::kOrganizationId},
                                     {"renewalRevision", 3},
                                     {"currentSnapshotId", "c4000000-0000-4000-8000-000000000001"}}}),
                   {"organizationId"});
  backend.setTable(kPreparations, Json::array());
  seedToolPricing(backend);
  // This intake has the id that the seeded individual offer names as its intakeId, and the same
  // organization.
  backend.setTable(kLinkedIntakes, Json::array({Json{{"id", "c2000000-0000-4000-8000-000000000001"},
                                                     {"organizationId", demo::kOrganizationId},
                                                     {"companyName", "Serwis Termo"},
                                                     {"contactName", "Anna Nowak"}}}));
}

// An organization without a renewal row has had no renewal yet: revision 0, no snapshot.
Json renewalOf(const FakeBackend& backend, const std::string& organizationId) {
  // The default below lets a first offer go through the same comparison as later ones: the caller
  // expects revision 0 and a null snapshot, and prepareOffer then appends the missing row.
  const auto rows = selectRows(backend, kRenewals,
                               [&](const Json& r) { return textOf(r, "organizationId") == organizationId; });
  if (!rows.empty()) return rows.front();
  return Json{{"organizationId", organizationId}, {"renewalRevision", 0}, {"currentSnapshotId", nullptr}};
}

Json policyRow(const FakeBackend& backend) {
  const Json& rows = backend.rows(kCurrencyPolicy);
  // Callers go on to use the row without checking it, so a missing policy has to end the command
  // here.
  if (rows.empty()) refuse("PGRST202", "currency policy not configured");
  return rows[0];
}

Json currencySettings(const FakeBackend& backend) {
  // The administration read must still answer when no policy exists, so the empty table is caught
  // before policyRow would refuse.
  if (backend.rows(kCurrencyPolicy).empty()) return Json::object();
  const Json row = policyRow(backend);
  return Json{{"revision", row["revision"]}, {"definition", row["definition"]}, {"market", row["market"]}};
}

Json administration(const FakeBackend& backend, const CallContext& context, const Json&) {
  // The owner check comes before any table is read.
  requirePlatformOwner(backend, context);
  kit::JsonArrayBuilder contexts;
  // The list is driven by the companies and not by the renewal rows, so an organization that never
  // had a renewal is still listed, with revision 0.
  for (const Json& row : backend.rows("service_companies").elements()) {
    const Json renewal = renewalOf(backend, textOf(row, "id"));
    contexts.push(Json{{"organizationId", row["id"]},
                       {"name", row["name"]},
                       {"renewalRevision", renewal["renewalRevision"]},
                       {"currentSnapshotId", renewal["currentSnapshotId"]}});
  }
  // The fields of the tool commerce are the base object, and the organization price fields are
  // added to it in the same reply.
  return kit::JsonObjectBuilder(toolCommerceFields(backend))
      .set("organizationPriceFamilies", backend.rows(kFamilies))
      .set("organizationCommercialContexts", std::move(contexts).build())
      .set("presetBasePrices", backend.rows(kPresetBasePrices))
      .set("linkedIndividualIntakes", backend.rows(kLinkedIntakes))
      .set("currencySettings", currencySettings(backend))
      .build();
}

Json authentication(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  // This answers whether the named command needs a second factor; it does not run the command.
  return Json{{"requiresMfa", commandRequiresSecondFactor(requiredTextParam(params, "command_input"))}};
}

// Works on any family table, since the name is a parameter. The row is returned by value, so
// changes reach the table only through replaceFamily.
Json familyRow(const FakeBackend& backend, const char* table, const std::string& id) {
  const auto rows = selectRows(backend, table, [&](const Json& r) { return textOf(r, "id") == id; });
  if (rows.empty()) refuse("P0002", "price family not found");
  return rows.front();
}

// The caller sends the revision it last read. If another command has raised it since, the change
// is refused instead of overwriting that command's result.
void requireRevision(const Json& family, const Json& expected) {
  if (family["revision"] != expected) refuse("40001", "the price family changed");
}

void replaceFamily(FakeBackend& backend, const char* table, const Json& family) {
  // The whole row is replaced and its old content ignored, so the caller must build the new family
  // from the complete old one or fields are lost.
  updateRows(
      backend, table, [&](const Json& r) { return r["id"] == family["id"]; }, [&](Json) { return family; });
}

// An organization price's definition as stored: its price inputs become stored prices.
Json storedOrganizationDefinition(const Json& definition) {
  // A definition without a price list is stored as it came.
  if (!definition["prices"].isArray()) return definition;
  kit::JsonArrayBuilder prices;
  // An entry with a priceInput object is computed by storedPlnPrice, which takes PLN alone and
  // here refuses zero. An entry without one passes through unchanged, which is how an already
  // stored price, for example in JPY, survives when a draft is sent again.
  for (const Json& price : definition["prices"].elements())
    prices.push(price["priceInput"].isObject() ? storedPlnPrice(price, false) : price);
  return kit::JsonObjectBuilder(definition).set("prices", std::move(prices).build()).build();
}

}  // namespace

// Saves a draft or publishes, for a new family or an existing one. The table and the stored
// function are parameters, so other kinds of price families can share the steps. A target of "new"
// creates a family, any other target is a family id.
Json saveFamilyVersion(FakeBackend& backend, const char* table, const Json& p, const Json& target,
                       const Json& expected, const std::function<Json(const Json&)>& stored) {
  if (!p["definition_input"].isObject()) refuse("22023", "definition_input must be an object");
  // The input is converted before anything is written, so a refused price leaves the table
  // unchanged. The later comparison with the newest draft also needs this converted form, because
  // that is what the versions hold.
  const Json definitionInput = stored(p["definition_input"]);
  // Publishing needs an explicit true; any other value saves a draft.
  const bool publish = p["publish_input"] == Json(true);
  Json family;
  if (target == Json("new")) {
    if (expected != Json(0)) refuse("40001", "a new family starts at revision 0");
    if (!p["code_input"].isString()) refuse("22023", "code_input must be a text");
    family = Json{{"id", kit::uuidV4()}, {"code", p["code_input"]},       {"revision", 0},
                  {"listed", false},     {"publishedVersionId", nullptr}, {"versions", Json::array()}};
    // The family is first added empty, at revision 0, because replaceFamily at the end can only
    // replace a row that exists. The common path below then raises it to revision 1.
    appendRow(backend, table, family);
  } else {
    family = familyRow(backend, table, std::string(target.asString()));
    requireRevision(family, expected);
  }
  // This refers into family, so family must not be assigned again while versions is in use.
  const Json& versions = family["versions"];
  Json versionId;
  kit::JsonArrayBuilder next;
  // Only the newest version is compared. Publishing the first seeded family's draft unchanged
  // takes the family from revision 3 to 4, points publishedVersionId at that draft and adds no
  // version. Sending an older definition again creates a new version with that content.
  if (publish && !versions.empty() && versions[0]["definition"] == definitionInput) {
    versionId = versions[0]["id"];  // the saved draft is published as it is
    for (const Json& v : versions.elements()) next.push(v);
  } else {
    versionId = Json(kit::uuidV4());
    // The new version goes in front to keep the newest-first order. Its number is the old count
    // plus one, so a family with two versions gets version 3; this holds as long as versions are
    // never removed.
    next.push(Json{{"id", versionId},
                   {"revision", static_cast<std::int64_t>(versions.size()) + 1},
                   {"definition", definitionInput},
                   {"presetVersionId", nullptr},
                   {"basePlanId", p["base_plan_id_input"]},
                   {"organizationId", p["organization_id_input"]},
                   {"intakeId", p["intake_id_input"]}});
    for (const Json& v : versions.elements()) next.push(v);
  }
  kit::JsonObjectBuilder updated(family);
  updated.set("versions", std::move(next).build());
  // Drafts raise the family's revision too, so two operators editing the same family cannot both
  // save from one reading.
  updated.set("revision", family["revision"].asInt() + 1);
  // A draft leaves listed and publishedVersionId alone, so the version on sale stays on sale while
  // the draft waits.
  if (publish) {
    updated.set("listed", true);
    updated.set("publishedVersionId", versionId);
  }
  const Json saved = updated.build();
  replaceFamily(backend, table, saved);
  // The reply carries the new revision, which the caller needs as the expected revision of its
  // next command, and the definition in its stored form.
  return Json{{"familyId", saved["id"]},
              {"revision", saved["revision"]},
              {"versionId", versionId},
              {"definition", definitionInput}};
}

// Withdrawal only clears listed and raises the revision. The versions and publishedVersionId stay,
// and a later publication through saveFamilyVersion lists the family again. The family comes from
// the parameters, not from the command's target.
Json withdrawFamily(FakeBackend& backend, const char* table, const Json& p, const Json& expected) {
  const Json family = familyRow(backend, table, requiredTextParam(p, "family_id_input"));
  requireRevision(family, expected);
  const Json saved = kit::JsonObjectBuilder(family)
                         .set("listed", false)
                         .set("revision", family["revision"].asInt() + 1)
                         .build();
  replaceFamily(backend, table, saved);
  return Json{{"familyId", saved["id"]}, {"revision", saved["revision"]}};
}

namespace {

// 2300 → "23", 850 → "8.5", 1025 → "10.25": the rate as the demo's tax facts write it.
std::string ratePercentText(std::int64_t basisPoints) {
  std::string text = std::to_string(basisPoints / 100);
  if (const std::int64_t cents = basisPoints % 100; cents != 0) {
    text += '.';
    // The tens digit is written even when it is 0, or 805 would read "8.5" instead of "8.05". The
    // last digit is dropped only when it is 0.
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

}  // namespace

// Turns a typed amount, net or gross, into the stored net, tax and gross in PLN minor units. The
// saves and the preview share it, so a previewed price is computed as it will be stored. With
// allowZero false the smallest amount is 1 minor unit.
Json storedPlnPrice(const Json& input, bool allowZero) {
  if (!input.isObject() || input["currency"] != Json("PLN"))
    refuse("commerce.base_price_pln_required", "commerce.base_price_pln_required");
  const Json& typed = input["priceInput"];
  if (!typed.isObject()) refuse("22023", "priceInput must be an object");
  // With this upper bound and a rate of at most 10,000 basis points, the products below stay near
  // 10^12, far inside 64 bits.
  const std::int64_t entered = integerParam(typed, "enteredMinor", allowZero ? 0 : 1, 99'999'999);
  const bool exempt = typed["taxExempt"] == Json(true);
  // For an exempt price the typed rate is not read at all, so it may be absent.
  const std::int64_t rate = exempt ? 0 : integerParam(typed, "rateBasisPoints", 0, 10'000);
  const bool net = typed["basis"] == Json("net");
  if (!net && typed["basis"] != Json("gross")) refuse("22023", "basis must be net or gross");
  // Gross input is divided by 1 + rate with half of the divisor added, which rounds half up in
  // integers: 4900 at 2300 gives (49,000,000 + 6,150) / 12,300 = 3984.
  const std::int64_t netMinor = net ? entered : (entered * 10'000 + (10'000 + rate) / 2) / (10'000 + rate);
  // From gross input the tax is the remainder, 4900 - 3984 = 916, so net plus tax gives back
  // exactly what was typed; rounding both separately could miss by one. From net input the tax is
  // rounded half up: 3984 at 2300 gives 916.
  const std::int64_t taxMinor = net ? (entered * rate + 5'000) / 10'000 : entered - netMinor;
  // The typed amount, basis and rate are kept beside the results, so the entry can be shown again
  // as it was made.
  return Json{{"currency", "PLN"},
              {"amountMinor", netMinor + taxMinor},
              {"netAmountMinor", netMinor},
              {"taxAmountMinor", taxMinor},
              {"taxBehavior", exempt ? "not_applicable" : (net ? "exclusive" : "inclusive")},
              {"taxFacts", exempt ? std::string("VAT n/a") : "VAT " + ratePercentText(rate) + "%"},
              {"taxCalculation", Json{{"enteredMinor", entered},
                                      {"basis", net ? "net" : "gross"},
                                      {"rateBasisPoints", rate},
                                      {"rounding", "half_up"}}}};
}

namespace {

Json savePresetBasePrice(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  const std::string presetVersionId = requiredTextParam(p, "preset_version_id_input");
  // The preset version is named twice, as target and as parameter, and the two must agree.
  if (target != Json(presetVersionId)) refuse("22023", "the target is the preset version");
  // There is no default for free: a missing flag must not be read as paid or as free.
  if (!p["free_input"].isBool()) refuse("22023", "free_input must be a truth value");
  const bool free = p["free_input"].asBool();
  const auto rows = selectRows(backend, kPresetBasePrices, [&](const Json& r) {
    return textOf(r, "presetVersionId") == presetVersionId;
  });
  // A preset without a base price counts as revision 0, so its first price is saved with an
  // expected revision of 0.
  const std::int64_t revision = rows.empty() ? 0 : rows.front()["revision"].asInt();
  if (expected != Json(revision)) refuse("40001", "the preset base price changed");
  // The row is built from nothing rather than from the old one. An annual price that is not sent
  // again, or a change to free, therefore removes the earlier annualPrice.
  kit::JsonObjectBuilder row;
  row.set("presetVersionId", presetVersionId);
  row.set("versionId", kit::uuidV4());
  row.set("revision", revision + 1);
  if (free) {
    // A free price goes through the same function as a paid one, as an exempt zero amount, so its
    // stored form has the same fields. This is the call that needs allowZero; any price_input sent
    // along is ignored.
    row.set("price", storedPlnPrice(Json{{"currency", "PLN"},
                                         {"priceInput", Json{{"enteredMinor", 0},
                                                             {"basis", "gross"},
                                                             {"rateBasisPoints", 0},
                                                             {"taxExempt", true}}}},
                                    true));
  } else {
    row.set("price", storedPlnPrice(p["price_input"], false));
    if (!p["annual_price_input"].isNull())
      row.set("annualPrice", storedPlnPrice(p["annual_price_input"], false));
  }
  const Json saved = row.build();
  // The first save adds the row and later ones replace it, which keeps one row per preset version.
  if (rows.empty()) {
    appendRow(backend, kPresetBasePrices, saved);
  } else {
    updateRows(
        backend, kPresetBasePrices,
        [&](const Json& r) { return textOf(r, "presetVersionId") == presetVersionId; },
        [&](Json) { return saved; });
  }
  return Json{{"presetVersionId", presetVersionId}, {"revision", saved["revision"]}};
}

// The market rate of PLN to `currency`, none when the market has none.
std::optional<kit::Decimal> rateOf(const Json& market, const std::string& currency) {
  // PLN is not among the rates, so it gives no value here; callers must treat it as the base
  // currency beforehand.
  for (const Json& rate : market["rates"].elements()) {
    if (textOf(rate, "currency") == currency) return kit::Decimal::parse(textOf(rate, "rate"));
  }
  return std::nullopt;
}

// Returns the number of decimal places, or -1 for a currency the market does not list, so callers
// must test for a negative result. A listed currency whose exponent cannot be read as an integer
// counts as 2.
int exponentOf(const Json& market, const std::string& currency) {
  for (const Json& row : market["currencies"].elements()) {
    if (textOf(row, "code") == currency)
      return static_cast<int>(kit::json::intIfWithin(row["exponent"]).value_or(2));
  }
  return -1;
}

// Checks a policy against the market it will be used with. The save and the preview both call it,
// so a policy that previews is also one that can be saved against the same market.
void checkPolicy(const Json& definition, const Json& market) {
  if (!definition.isObject() || definition["baseCurrency"] != Json("PLN") ||
      !definition["paymentMethods"].isArray() || !definition["adjustments"].isObject()) {
    refuse("22023", "commerce.currency_policy_invalid");
  }
  for (const Json& method : definition["paymentMethods"].elements()) {
    if (!method.isString()) refuse("22023", "commerce.currency_policy_invalid");
  }
  for (const kit::JsonMember& member : definition["adjustments"].members()) {
    const std::string code(member.key);
    const Json& adjustment = member.value;
    // PLN is the base and takes no adjustment, and other codes must be listed by the market. The
    // ranges are tested by whether a value comes back, so 0 is accepted. The lower limit of -9,999
    // basis points keeps the factor above zero, at 0.0001.
    if (code == "PLN" || exponentOf(market, code) < 0 || !adjustment.isObject() ||
        !kit::json::intIfWithin(adjustment["basisPoints"], -9'999, 100'000) ||
        !kit::json::intIfWithin(adjustment["fixedMinor"], -99'999'999, 99'999'999)) {
      refuse("22023", "commerce.currency_adjustment_invalid");
    }
  }
}

// PLN minor units in `currency` by the market's rate, the percentage first, then the fixed amount.
std::int64_t converted(std::int64_t plnMinor, const std::string& currency, const Json& definition,
                       const Json& market) {
  // PLN amounts return unchanged, without a rate or an adjustment.
  if (currency == "PLN") return plnMinor;
  const std::optional<kit::Decimal> rate = rateOf(market, currency);
  const int exponent = exponentOf(market, currency);
  if (!rate || exponent < 0) refuse("22023", "commerce.currency_rates_unavailable");
  const Json& adjustment = definition["adjustments"][currency];
  // A currency without an adjustment gets 0 and 0, which is the plain market rate.
  const std::int64_t basisPoints = kit::json::intIfWithin(adjustment["basisPoints"]).value_or(0);
  const std::int64_t fixedMinor = kit::json::intIfWithin(adjustment["fixedMinor"]).value_or(0);
  kit::Decimal scale(1);
  // The scale is 10 to the power of the exponent: 100 for EUR and 1 for JPY.
  for (int i = 0; i < exponent; ++i) scale = scale * kit::Decimal(10);
  // With the seeded policy, 4900 becomes 49.00 * 0.2345 = 11.4905 EUR, then * 0.9750 * 100 =
  // 1120.32375. That rounds to 1120, and the fixed 199 makes 1319. For JPY, without an adjustment,
  // 49.00 * 38.41 = 1882.09 gives 1882.
  const kit::Decimal major = kit::Decimal::fromUnits(plnMinor, 2) * *rate;
  const kit::Decimal adjusted = major * kit::Decimal::fromUnits(10'000 + basisPoints, 4) * scale;
  // Rounding happens once, after all factors; rounding between steps would shift the result. The
  // fixed amount is already in minor units of the target currency, so it is added afterwards and
  // is not scaled.
  return adjusted.rounded(0, kit::RoundingMode::halfUp).toInt64().value_or(0) + fixedMinor;
}

Json saveCurrencyPolicy(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  if (target != Json("global")) refuse("22023", "the currency policy is global");
  const Json row = policyRow(backend);
  if (row["revision"] != expected) refuse("40001", "the currency policy changed");
  // The check uses the stored market, so an adjustment is refused for a currency the market does
  // not list.
  checkPolicy(p["definition_input"], row["market"]);
  // Starting from the old row keeps its id and market; the definition is replaced as a whole, not
  // merged.
  const Json saved = kit::JsonObjectBuilder(row)
                         .set("definition", p["definition_input"])
                         .set("revision", row["revision"].asInt() + 1)
                         .build();
  updateRows(
      backend, kCurrencyPolicy, [](const Json&) { return true; }, [&](Json) { return saved; });
  return Json{{"revision", saved["revision"]}};
}

Json previewCurrencyPrice(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const Json row = policyRow(backend);
  const std::string currency = requiredTextParam(params, "currency_input");
  // The policy comes from the request and not from the table, so an unsaved policy can be tried
  // out. The rates are the stored ones, and nothing is written.
  const Json& policy = params["policy_input"];
  checkPolicy(policy, row["market"]);
  const Json price = storedPlnPrice(params["price_input"], false);
  const std::int64_t amount = converted(price["amountMinor"].asInt(), currency, policy, row["market"]);
  std::string date;
  // PLN keeps these defaults, an empty date and a rate of 1. Another currency without a rate has
  // already been refused by converted above.
  std::string rate = "1";
  for (const Json& r : row["market"]["rates"].elements()) {
    if (textOf(r, "currency") == currency) {
      date = textOf(r, "date");
      rate = textOf(r, "rate");
    }
  }
  return Json{{"amountMinor", amount},
              {"currency", currency},
              {"exponent", exponentOf(row["market"], currency)},
              {"currencyConversion", Json{{"date", date}, {"rate", kit::Decimal::parse(rate).toDouble()}}}};
}

// An individual offer prepared for the organization's owner: the published version of its own family, in
// a currency it is priced in or the market converts to.
Json prepareOffer(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  const std::string organizationId = requiredTextParam(p, "organization_id_input");
  const std::string versionId = requiredTextParam(p, "price_version_id_input");
  const std::string currency = requiredTextParam(p, "currency_input");
  const std::string requestId = requiredTextParam(p, "request_id_input");
  if (target != Json(organizationId)) refuse("22023", "the target is the organization");
  // This must come before the revision check: the first run raised the renewal revision, so a
  // repeat with the old expected values would be refused. The stored reply is returned and no
  // second snapshot is made.
  for (const Json& done : backend.rows(kPreparations).elements()) {
    if (textOf(done, "requestId") == requestId) return done["reply"];  // the same request again
  }
  const Json renewal = renewalOf(backend, organizationId);
  // Both the revision and the snapshot must match what the caller saw; together they show that no
  // other offer was prepared in between.
  if (renewal["renewalRevision"] != expected ||
      renewal["currentSnapshotId"] != p["expected_snapshot_id_input"])
    refuse("40001", "the organization's renewal changed");
  Json definition;
  for (const Json& family : backend.rows(kFamilies).elements()) {
    // A withdrawn family, or a version that is not the one currently published, cannot be offered.
    if (family["listed"] != Json(true) || family["publishedVersionId"] != Json(versionId)) continue;
    for (const Json& v : family["versions"].elements()) {
      // The version must also belong to this organization and be of the individual kind, so an id
      // from another organization's offer ends in the same refusal as an unknown one.
      if (v["id"] == Json(versionId) && textOf(v, "organizationId") == organizationId &&
          textOf(v["definition"], "kind") == "individual") {
        definition = v["definition"];
      }
    }
  }
  if (!definition.isObject()) refuse("P0002", "no published individual offer of this organization");
  const Json row = policyRow(backend);
  std::optional<std::int64_t> amount;
  // A price set directly in the requested currency wins and is used as it is, without the policy's
  // adjustment.
  for (const Json& price : definition["prices"].elements()) {
    if (textOf(price, "currency") == currency) amount = price["amountMinor"].asInt();
  }
  if (!amount) {
    // Otherwise the PLN price is converted. The seeded offer of 150000 in EUR is 1500.00 * 0.2345
    // * 0.9750 * 100 = 34295.625, rounded to 34296, plus 199 = 34495. Without a PLN price the
    // amount stays empty and the command is refused below.
    for (const Json& price : definition["prices"].elements()) {
      if (textOf(price, "currency") == "PLN")
        amount = converted(price["amountMinor"].asInt(), currency, row["definition"], row["market"]);
    }
  }
  if (!amount) refuse("22023", "commerce.currency_rates_unavailable");
  const Json snapshot(kit::uuidV4());
  const Json next{{"organizationId", organizationId},
                  {"renewalRevision", renewal["renewalRevision"].asInt() + 1},
                  {"currentSnapshotId", snapshot}};
  // An update count of 0 means the organization had no renewal row, only the default from
  // renewalOf, so the row is added now with revision 1.
  if (updateRows(
          backend, kRenewals, [&](const Json& r) { return textOf(r, "organizationId") == organizationId; },
          [&](Json) { return next; }) == 0) {
    appendRow(backend, kRenewals, next);
  }
  const Json reply{{"snapshotId", snapshot},
                   {"renewalRevision", next["renewalRevision"]},
                   {"calculation", Json{{"amountMinor", *amount}, {"currency", currency}}}};
  // The reply is stored under the request id, and this record is what the repeat check at the
  // start finds.
  appendRow(backend, kPreparations,
            Json{{"id", kit::uuidV4()},
                 {"requestId", requestId},
                 {"organizationId", organizationId},
                 {"reply", reply}});
  return reply;
}

// The market data fetched again: the currencies and rates of today, with their time.
void refreshMarket(FakeBackend& backend) {
  // Only the market is replaced. The definition and the revision stay, so a refresh does not make
  // an operator's open policy edit fail its revision check.
  updateRows(
      backend, kCurrencyPolicy, [](const Json&) { return true; },
      [](Json row) {
        // The time is read once, so observedAt and the rates' date, its first ten characters, come
        // from the same moment even around midnight.
        const std::string now = nowIso();
        return kit::JsonObjectBuilder(row)
            .set("market", Json{{"observedAt", now},
                                {"currencies", marketCurrencies()},
                                {"rates", marketRates(now.substr(0, 10).c_str())}})
            .build();
      });
}

void installPricing(FakeBackend& backend) {
  onAreaRpc(backend, "get_tool_commerce_administration", administration);
  onAreaRpc(backend, "get_commerce_command_authentication", authentication);
  onAreaRpc(backend, "preview_commerce_currency_price_v1", previewCurrencyPrice);
  // The operator's call also refreshes the market data of the currency policy; others are answered as
  // before.
  FakeBackend* b = &backend;
  // The earlier handler must be fetched before onFunction registers the new one; fetched
  // afterwards, the lookup could return the new handler and it would call itself.
  FakeBackend::FunctionHandler earlier = backend.functionHandler("commerce-currencies");
  backend.onFunction("commerce-currencies", [b, earlier](const kit::http::Request& request,
                                                         const CallContext& context) {
    // The user id is tested first because a call may have none. Callers who are not the platform
    // owner skip the refresh but still get an answer, and so does a backend without a policy row.
    if (context.userId && isPlatformOwner(*b, *context.userId) && !b->rows(kCurrencyPolicy).empty()) {
      refreshMarket(*b);
    }
    // The refresh comes first, so the earlier handler already answers from the new market data.
    // The fixed list of codes is the reply when no handler was registered before.
    if (earlier) return earlier(request, context);
    return FakeBackend::jsonResponse(200, Json{{"currencies", Json::array({"PLN", "EUR", "USD", "JPY"})}});
  });
}

}  // namespace

// Picks the handler by command name. The organization commands work on the organization family
// table, and a name not matched here goes on to toolPriceCommand, whose result is returned as it
// is, including an empty one.
std::optional<Json> organizationPriceCommand(FakeBackend& backend, const std::string& command,
                                             const Json& parameters, const Json& target,
                                             const Json& expectedRevision) {
  if (command == "organization.price_version")
    return saveFamilyVersion(backend, kFamilies, parameters, target, expectedRevision,
                             storedOrganizationDefinition);
  if (command == "organization.price_withdraw")
    return withdrawFamily(backend, kFamilies, parameters, expectedRevision);
  if (command == "organization.offer_prepare")
    return prepareOffer(backend, parameters, target, expectedRevision);
  if (command == "commerce.preset_base_price")
    return savePresetBasePrice(backend, parameters, target, expectedRevision);
  if (command == "commerce.currency_policy")
    return saveCurrencyPolicy(backend, parameters, target, expectedRevision);
  return toolPriceCommand(backend, command, parameters, target, expectedRevision);
}

LocalArea pricingArea() {
  return {.name = "pricing", .seed = seedPricing, .install = installPricing};
}

}  // namespace talvaris::localbackend
