// The operator's organization prices: the pricing administration read (price families of every kind and
// state, in PLN and JPY, the linked intakes, the preset base prices, the currency settings), the command
// authentication read, and the commands `organization.price_version` (a new version, or its publication;
// 40001 when the family moved on) and `organization.price_withdraw`. The operator only.
#include <string>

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
constexpr const char* kServicePresetVersion = "e1000000-0000-4000-8000-000000000011";
constexpr const char* kServicePlan = "b1000000-0000-4000-8000-000000000001";

Json names(const char* pl, const char* en, const char* de) {
  return Json{{"pl", pl}, {"en", en}, {"de", de}};
}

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

Json version(const char* id, int revision, Json definition, Json extra = Json::object()) {
  return kit::JsonObjectBuilder(extra)
      .set("id", id)
      .set("revision", revision)
      .set("definition", std::move(definition))
      .build();
}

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

Json family(const char* id, int revision, bool listed, Json publishedVersionId, Json versions) {
  return Json{{"id", id},
              {"code", std::string("organization_") + id},
              {"revision", revision},
              {"listed", listed},
              {"publishedVersionId", std::move(publishedVersionId)},
              {"versions", std::move(versions)}};
}

void seedPricing(FakeBackend& backend) {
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
           // An integration add-on, free.
           family("c1000000-0000-4000-8000-000000000004", 2, true,
                  Json("c1100000-0000-4000-8000-000000000005"),
                  Json::array({version("c1100000-0000-4000-8000-000000000005", 1,
                                       definition("module", Json::array({"rentals"}),
                                                  names("Wynajem", "Rentals", "Vermietung"), Json::array(),
                                                  Json{{"chargeMode", "free"}}))})),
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
  backend.setTable(kPresetBasePrices, Json::array({Json{{"presetVersionId", kServicePresetVersion},
                                                        {"versionId", "c3000000-0000-4000-8000-000000000001"},
                                                        {"revision", 1},
                                                        {"price", price("PLN", 19900, 16179)},
                                                        {"annualPrice", price("PLN", 199000, 161789)}}}));
  backend.setTable(kLinkedIntakes, Json::array({Json{{"id", "c2000000-0000-4000-8000-000000000001"},
                                                     {"organizationId", demo::kOrganizationId},
                                                     {"companyName", "Serwis Termo"},
                                                     {"contactName", "Anna Nowak"}}}));
}

Json administration(const FakeBackend& backend, const CallContext& context, const Json&) {
  requirePlatformOwner(backend, context);
  kit::JsonArrayBuilder contexts;
  for (const Json& row : backend.rows("service_companies").elements()) {
    contexts.push(Json{{"organizationId", row["id"]}, {"name", row["name"]}});
  }
  return Json{{"organizationPriceFamilies", backend.rows(kFamilies)},
              {"organizationCommercialContexts", std::move(contexts).build()},
              {"presetBasePrices", backend.rows(kPresetBasePrices)},
              {"linkedIndividualIntakes", backend.rows(kLinkedIntakes)},
              {"currencySettings", Json{{"revision", 1}, {"policy", "global_pln_v1"}}}};
}

Json authentication(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  requiredTextParam(params, "command_input");
  // Every pricing write asks for the second factor here.
  return Json{{"requiresMfa", true}};
}

Json familyRow(const FakeBackend& backend, const std::string& id) {
  const auto rows = selectRows(backend, kFamilies, [&](const Json& r) { return textOf(r, "id") == id; });
  if (rows.empty()) refuse("P0002", "price family not found");
  return rows.front();
}

void requireRevision(const Json& family, const Json& expected) {
  if (family["revision"] != expected) refuse("40001", "the price family changed");
}

void replaceFamily(FakeBackend& backend, const Json& family) {
  updateRows(
      backend, kFamilies, [&](const Json& r) { return r["id"] == family["id"]; },
      [&](Json) { return family; });
}

Json savePriceVersion(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  const Json& definitionInput = p["definition_input"];
  if (!definitionInput.isObject()) refuse("22023", "definition_input must be an object");
  const bool publish = p["publish_input"] == Json(true);
  Json family;
  if (target == Json("new")) {
    if (expected != Json(0)) refuse("40001", "a new family starts at revision 0");
    family = Json{{"id", kit::uuidV4()}, {"code", p["code_input"]},       {"revision", 0},
                  {"listed", false},     {"publishedVersionId", nullptr}, {"versions", Json::array()}};
    appendRow(backend, kFamilies, family);
  } else {
    family = familyRow(backend, std::string(target.asString()));
    requireRevision(family, expected);
  }
  const Json& versions = family["versions"];
  Json versionId;
  kit::JsonArrayBuilder next;
  if (publish && !versions.empty() && versions[0]["definition"] == definitionInput) {
    versionId = versions[0]["id"];  // the saved draft is published as it is
    for (const Json& v : versions.elements()) next.push(v);
  } else {
    versionId = Json(kit::uuidV4());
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
  updated.set("revision", family["revision"].asInt() + 1);
  if (publish) {
    updated.set("listed", true);
    updated.set("publishedVersionId", versionId);
  }
  const Json saved = updated.build();
  replaceFamily(backend, saved);
  return Json{{"familyId", saved["id"]},
              {"revision", saved["revision"]},
              {"versionId", versionId},
              {"definition", definitionInput}};
}

Json withdrawPrice(FakeBackend& backend, const Json& p, const Json& expected) {
  const Json family = familyRow(backend, requiredTextParam(p, "family_id_input"));
  requireRevision(family, expected);
  const Json saved = kit::JsonObjectBuilder(family)
                         .set("listed", false)
                         .set("revision", family["revision"].asInt() + 1)
                         .build();
  replaceFamily(backend, saved);
  return Json{{"familyId", saved["id"]}, {"revision", saved["revision"]}};
}

void installPricing(FakeBackend& backend) {
  onAreaRpc(backend, "get_tool_commerce_administration", administration);
  onAreaRpc(backend, "get_commerce_command_authentication", authentication);
}

}  // namespace

std::optional<Json> organizationPriceCommand(FakeBackend& backend, const std::string& command,
                                             const Json& parameters, const Json& target,
                                             const Json& expectedRevision) {
  if (command == "organization.price_version")
    return savePriceVersion(backend, parameters, target, expectedRevision);
  if (command == "organization.price_withdraw") return withdrawPrice(backend, parameters, expectedRevision);
  return std::nullopt;
}

LocalArea pricingArea() {
  return {.name = "pricing", .seed = seedPricing, .install = installPricing};
}

}  // namespace talvaris::localbackend
