// The operator's tool pricing, part of the pricing area: each tool's execution policy (the tools area's
// rows, with their revision, installation and sale approval), the tools' capabilities, the tool offer
// families of every billing model and state with the credit packs, and the account history limits (a
// default and per-person overrides). The commands `tool.execution_policy`, `tool.history_policy`,
// `tool.sku_version` (a version's prices stored from their inputs; publication needs the capability's
// sale approval and no live mode), `tool.sku_withdraw` and `tool.prices_batch` (at most 100 entries, each
// against its own family's revision, all or nothing) run for the operator only, through the command
// gateway that checks the caller and the second factor.
#include <set>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/commerce_commands.h"
#include "localbackend/demo_ids.h"

namespace talvaris::localbackend {
namespace tool_pricing_area {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;

// This area reads and updates the policies but does not seed them, so the table can be absent when
// the tools area is not installed.
constexpr const char* kPolicies = "tool_execution_policies";  // the tools area's
constexpr const char* kToolCapabilities = "tool_capabilities";
constexpr const char* kSkuFamilies = "tool_sku_families";
constexpr const char* kHistoryLimits = "tool_history_limits";
constexpr std::int64_t kMaxRecords = 1'000'000;
// 1,048,576 squared is 1,099,511,627,776 bytes, or 1 TiB. The LL suffix makes the product a 64-bit
// one; it would overflow a 32-bit int.
constexpr std::int64_t kMaxBytes = 1'048'576LL * 1'048'576LL;
// The refusal in pricesBatch names this number in its text, so the two have to change together.
constexpr std::size_t kBatchLimit = 100;
// The accepted values of access_mode_input, compared exactly and with regard to case.
constexpr const char* kAccessModes[] = {"unavailable", "public_free", "account_free", "paid"};

Json names(const char* pl, const char* en, const char* de) {
  return Json{{"pl", pl}, {"en", en}, {"de", de}};
}

// The amount is gross and in minor units: 1900 is 19.00 PLN, with the tax rate in basis points, so
// 2300 is 23 %. It goes through the same storedPlnPrice call as a price saved by a command, so
// seeded and saved prices have one shape.
Json plnPrice(std::int64_t gross) {
  return storedPlnPrice(Json{{"currency", "PLN"},
                             {"priceInput", Json{{"enteredMinor", gross},
                                                 {"basis", "gross"},
                                                 {"rateBasisPoints", 2300},
                                                 {"taxExempt", false}}}},
                        false);
}

// Starts from the extra members and then sets the common ones, so a common member wins over one of
// the same name in extra. The "test" provider mode and the currency policy are the values that
// requirePublishable and storedToolDefinition accept.
Json offer(const char* kind, const char* billing, Json namesOf, Json extra) {
  return kit::JsonObjectBuilder(extra)
      .set("kind", kind)
      .set("billingModel", billing)
      .set("names", std::move(namesOf))
      .set("visibility", "public")
      .set("providerModes", Json::array({"test"}))
      .set("currencyPolicy", "global_pln_v1")
      .build();
}

Json version(const char* id, Json definition) {
  return Json{{"id", id}, {"definition", std::move(definition)}};
}

// Listing and publication are held apart: a family withdrawn from sale keeps its published
// version's id with listed false, while a draft that was not published has null there.
Json family(const char* id, const char* code, int revision, bool listed, Json published, Json versions) {
  return Json{{"id", id},
              {"code", code},
              {"revision", revision},
              {"listed", listed},
              {"publishedVersionId", std::move(published)},
              {"versions", std::move(versions)}};
}

// One family for each situation the pricing screens have to show: on sale, on sale with a newer
// draft, draft and withdrawn, over the three billing models. The rows are written straight to the
// table and do not pass the command checks, so a new row has to follow those rules by itself.
Json seededFamilies() {
  // Shared by both versions of the first family. The published one sells a run for 19.00 PLN; the
  // draft is the same offer with the price replaced by 24.00 PLN.
  const Json sheetOnce =
      offer("capability_units", "one_time", names("Arkusz: wykonanie", "Sheet: one run", "Blech: ein Lauf"),
            Json{{"capabilityKey", "sheet.generate"},
                 {"unitsPerPack", 1},
                 {"prices", Json::array({plnPrice(1900)})}});
  return Json::array({
      // On sale with a newer draft.
      family("d1000000-0000-4000-8000-000000000001", "tool_sheet_once", 2, true,
             Json("d1100000-0000-4000-8000-000000000001"),
             Json::array(
                 {version(
                      "d1100000-0000-4000-8000-000000000002",
                      kit::JsonObjectBuilder(sheetOnce).set("prices", Json::array({plnPrice(2400)})).build()),
                  version("d1100000-0000-4000-8000-000000000001", sheetOnce)})),
      // Credits per run, on sale.
      family(
          "d1000000-0000-4000-8000-000000000002", "tool_sheet_credits", 1, true,
          Json("d1100000-0000-4000-8000-000000000003"),
          Json::array({version(
              "d1100000-0000-4000-8000-000000000003",
              offer("capability_units", "credits",
                    names("Arkusz za kredyty", "Sheet for credits", "Blech für Credits"),
                    Json{{"capabilityKey", "sheet.generate"}, {"unitsPerPack", 1}, {"creditCost", 10}}))})),
      // A monthly pack of runs, never published.
      family("d1000000-0000-4000-8000-000000000003", "tool_sheet_monthly", 1, false, Json(nullptr),
             Json::array({version("d1100000-0000-4000-8000-000000000004",
                                  offer("capability_units", "recurring",
                                        names("Arkusz: abonament", "Sheet: subscription", "Blech: Abo"),
                                        Json{{"capabilityKey", "sheet.generate"},
                                             {"unitsPerPack", 40},
                                             {"period", Json{{"unit", "month"}, {"count", 1}}},
                                             {"unitExpiry", "period_end"},
                                             {"prices", Json::array({plnPrice(9900)})}}))})),
      // Withdrawn from sale.
      family("d1000000-0000-4000-8000-000000000004", "tool_preflight_once", 3, false,
             Json("d1100000-0000-4000-8000-000000000005"),
             Json::array({version("d1100000-0000-4000-8000-000000000005",
                                  offer("capability_units", "one_time",
                                        names("Kontrola DXF/STEP", "DXF/STEP check", "DXF/STEP-Prüfung"),
                                        Json{{"capabilityKey", "dxf_step.compare"},
                                             {"unitsPerPack", 1},
                                             {"prices", Json::array({plnPrice(500)})}}))})),
      // A contract run whose capability is not approved for sale: a draft.
      family("d1000000-0000-4000-8000-000000000005", "tool_contract_once", 1, false, Json(nullptr),
             Json::array({version("d1100000-0000-4000-8000-000000000006",
                                  offer("capability_units", "one_time",
                                        names("Umowa: wykonanie", "Contract: one run", "Vertrag: ein Lauf"),
                                        Json{{"capabilityKey", "contracts.generate"},
                                             {"unitsPerPack", 1},
                                             {"prices", Json::array({plnPrice(1500)})}}))})),
      // Credit packs: 100 and 10 on sale, 50 a draft, 200 a month on sale.
      family("d1000000-0000-4000-8000-000000000011", "credit_pack_100", 1, true,
             Json("d1100000-0000-4000-8000-000000000011"),
             Json::array({version(
                 "d1100000-0000-4000-8000-000000000011",
                 offer("credit_pack", "one_time", names("100 kredytów", "100 credits", "100 Credits"),
                       Json{{"unitsPerPack", 100}, {"prices", Json::array({plnPrice(4900)})}}))})),
      family("d1000000-0000-4000-8000-000000000012", "credit_pack_10", 1, true,
             Json("d1100000-0000-4000-8000-000000000012"),
             Json::array(
                 {version("d1100000-0000-4000-8000-000000000012",
                          offer("credit_pack", "one_time", names("10 kredytów", "10 credits", "10 Credits"),
                                Json{{"unitsPerPack", 10}, {"prices", Json::array({plnPrice(600)})}}))})),
      family("d1000000-0000-4000-8000-000000000013", "credit_pack_50", 1, false, Json(nullptr),
             Json::array(
                 {version("d1100000-0000-4000-8000-000000000013",
                          offer("credit_pack", "one_time", names("50 kredytów", "50 credits", "50 Credits"),
                                Json{{"unitsPerPack", 50}, {"prices", Json::array({plnPrice(2700)})}}))})),
      family("d1000000-0000-4000-8000-000000000014", "credit_pack_monthly_200", 1, true,
             Json("d1100000-0000-4000-8000-000000000014"),
             Json::array({version(
                 "d1100000-0000-4000-8000-000000000014",
                 offer("credit_pack", "recurring",
                       names("200 kredytów miesięcznie", "200 credits a month", "200 Credits pro Monat"),
                       Json{{"unitsPerPack", 200},
                            {"period", Json{{"unit", "month"}, {"count", 1}}},
                            {"unitExpiry", "period_end"},
                            {"prices", Json::array({plnPrice(7900)})}}))})),
  });
}

// Publishing an offer of runs needs both flags: a capability that is enabled but not allowed for
// public sale can be used in drafts alone.
Json capability(const char* toolKey, const char* key, bool enabled, bool sale) {
  return Json{
      {"toolKey", toolKey}, {"capabilityKey", key}, {"enabled", enabled}, {"publicSaleAllowed", sale}};
}

// Turns a stored row into the form the pricing screens read. A row without an integer revision
// shows as 0, the revision executionPolicy then expects for it. Installation and sale approval
// count as given unless the row says false outright, which covers rows that lack these members.
Json policyOf(const Json& row) {
  return Json{{"toolKey", row["tool_key"]},
              {"accessMode", row["access_mode"]},
              {"revision", row["revision"].isInteger() ? row["revision"] : Json(0)},
              {"installed", row["installed"] != Json(false)},
              {"publicSaleAllowed", row["public_sale_allowed"] != Json(false)}};
}

// Gives the first row with this key, or nothing when the capability is unknown. Callers use the
// two cases differently: a draft needs just a known capability, a publication also its flags.
std::optional<Json> capabilityRow(const FakeBackend& backend, const Json& key) {
  const auto rows =
      selectRows(backend, kToolCapabilities, [&](const Json& r) { return r["capabilityKey"] == key; });
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

// --- commands ---

Json executionPolicy(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  const std::string toolKey = requiredTextParam(p, "tool_key_input");
  // The gateway's target has to name the same tool as the parameters, so that the command cannot
  // be recorded for one tool and change another.
  if (target != Json(toolKey)) refuse("22023", "the target is the tool");
  const std::string mode = requiredTextParam(p, "access_mode_input");
  if (std::find(std::begin(kAccessModes), std::end(kAccessModes), mode) == std::end(kAccessModes))
    refuse("22023", "access_mode_input is no access mode");
  const auto rows =
      selectRows(backend, kPolicies, [&](const Json& r) { return textOf(r, "tool_key") == toolKey; });
  // A tool without a row counts as revision 0, so its first policy is saved with an expected
  // revision of 0. A row whose revision is not a readable integer is treated alike.
  const std::int64_t revision =
      rows.empty() ? 0 : kit::json::intIfWithin(rows.front()["revision"]).value_or(0);
  // Optimistic locking: if someone else saved in the meantime, the stored revision has moved on
  // and the caller has to read again. With revision 3 stored, an expected 2 is refused and an
  // expected 3 is saved as 4.
  if (expected != Json(revision)) refuse("40001", "the tool's policy changed");
  if (rows.empty()) {
    // The new row starts at 1, which is also what the reply gives as 0 + 1. It has no installation
    // or approval members, and policyOf reports both as true for such a row.
    appendRow(backend, kPolicies,
              Json{{"id", kit::uuidV4()}, {"tool_key", toolKey}, {"access_mode", mode}, {"revision", 1}});
  } else {
    updateRows(
        backend, kPolicies, [&](const Json& r) { return textOf(r, "tool_key") == toolKey; },
        [&](Json row) {
          // Built from the existing row, so that the installation and sale approval kept beside
          // the mode survive the change.
          return kit::JsonObjectBuilder(row).set("access_mode", mode).set("revision", revision + 1).build();
        });
  }
  return Json{{"toolKey", toolKey}, {"accessMode", mode}, {"revision", revision + 1}};
}

Json historyPolicy(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  // A null person stands for the default limits, which apply to everyone without a row of their
  // own.
  const Json& person = p["person_id_input"];
  // With a null person the target must be "default"; otherwise the person must be a string equal
  // to the target. A number is refused even if the target is the same number.
  if (person.isNull() ? target != Json("default") : (!person.isString() || target != person))
    refuse("22023", "the target is the person or the default");
  // Overrides are accepted for existing profiles; the default has no profile to look up and skips
  // this check.
  if (person.isString() &&
      selectRows(backend, "profiles", [&](const Json& r) { return r["id"] == person; }).empty())
    refuse("22023", "no such personal account");
  // Zero is a valid limit. With 0 records toolHistoryHasRoomFor refuses every new result; with 0
  // bytes it has room just for a result without bytes.
  const std::int64_t records = integerParam(p, "max_records_input", 0, kMaxRecords);
  const std::int64_t bytes = integerParam(p, "max_bytes_input", 0, kMaxBytes);
  // Comparing the JSON values lets one condition find either row, since the default row holds null
  // as its person.
  const auto same = [&](const Json& r) { return r["personId"] == person; };
  const auto rows = selectRows(backend, kHistoryLimits, same);
  // A person without an override is at revision 0, even though the default limits that apply to
  // them have a revision of their own.
  const std::int64_t revision = rows.empty() ? 0 : rows.front()["revision"].asInt();
  if (expected != Json(revision)) refuse("40001", "the history limits changed");
  // The row is written whole, with all four of its members, so insert and update can share it and
  // the reply shows exactly what is stored.
  const Json saved{
      {"personId", person}, {"maxRecords", records}, {"maxBytes", bytes}, {"revision", revision + 1}};
  if (rows.empty()) {
    appendRow(backend, kHistoryLimits, saved);
  } else {
    updateRows(backend, kHistoryLimits, same, [&](Json) { return saved; });
  }
  return saved;
}

// A tool offer's definition as stored: checked, its price inputs stored prices.
Json storedToolDefinition(const FakeBackend& backend, const Json& definition) {
  // Checks run from the offer's kind to its price, and the first one that fails decides the
  // refusal. Members that are not checked here pass through as they were sent.
  const Json& kind = definition["kind"];
  const Json& billing = definition["billingModel"];
  if (kind != Json("capability_units") && kind != Json("credit_pack")) refuse("22023", "unknown offer kind");
  if (billing != Json("one_time") && billing != Json("credits") && billing != Json("recurring"))
    refuse("22023", "unknown billing model");
  // Credits cannot be bought with credits: a pack has to be sold once or by subscription, with a
  // price in money.
  if (kind == Json("credit_pack") && billing == Json("credits"))
    refuse("22023", "a credit pack is sold for money");
  // The capability has to exist but need not be approved for sale, so a draft can be prepared
  // ahead of the approval. The approval is checked at publication.
  if (kind == Json("capability_units") && !capabilityRow(backend, definition["capabilityKey"]))
    refuse("22023", "unknown capability");
  // Called for its range check alone; the value stays in the definition as it was sent.
  integerParam(definition, "unitsPerPack", 1, 1'000'000);
  if (definition["currencyPolicy"] != Json("global_pln_v1"))
    refuse("22023", "commerce.currency_policy_invalid");
  kit::JsonObjectBuilder stored(definition);
  // An offer for credits needs a creditCost and no price in money, while the other two models need
  // exactly one price. The single PLN price is the base that the currency policy works from.
  if (billing == Json("credits")) {
    integerParam(definition, "creditCost", 1, 1'000'000);
  } else {
    const Json& prices = definition["prices"];
    if (!prices.isArray() || prices.size() != 1)
      refuse("commerce.base_price_pln_required", "commerce.base_price_pln_required");
    // The price sent is replaced by the one worked out from its inputs, so the stored definition
    // holds the result of storedPlnPrice.
    stored.set("prices", Json::array({storedPlnPrice(prices[0], false)}));
  }
  return stored.build();
}

// Publication needs the capability's sale approval (a credit pack needs none) and no live mode.
void requirePublishable(const FakeBackend& backend, const Json& definition) {
  // The modes are looked at before the offer's kind, so a credit pack with a live mode is refused
  // as well, although it needs no capability.
  for (const Json& mode : definition["providerModes"].elements()) {
    if (mode == Json("live")) refuse("P0001", "Live publication requires separate activation");
  }
  if (definition["kind"] == Json("credit_pack")) return;
  const std::optional<Json> row = capabilityRow(backend, definition["capabilityKey"]);
  // The missing row is tested first, because the flags can be read just when there is a row. Each
  // flag must be exactly true; an absent one counts as no approval.
  if (!row || (*row)["enabled"] != Json(true) || (*row)["publicSaleAllowed"] != Json(true))
    refuse("22023", "the capability is not approved for sale");
}

Json skuVersion(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  // The definition is checked and priced before anything is saved, for drafts and publications
  // alike.
  const Json stored = storedToolDefinition(backend, p["definition_input"]);
  // Just a JSON true asks for publication; an absent value or any other one saves a draft without
  // the approval check.
  if (p["publish_input"] == Json(true)) requirePublishable(backend, stored);
  // "new" is the target of a family that does not exist yet; otherwise the target must be the
  // family named in the parameters.
  if (target != Json("new") && p["family_id_input"] != target) refuse("22023", "the target is the family");
  // The callback ignores the definition it is given and returns the one checked above, so the
  // price is worked out once.
  return saveFamilyVersion(backend, kSkuFamilies, p, target, expected, [&](const Json&) { return stored; });
}

Json pricesBatch(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  // The batch as a whole has no row and so no revision: its target is a fixed name at 0, and the
  // revisions that matter are the ones in the entries.
  if (target != Json("tool-prices") || expected != Json(0))
    refuse("22023", "the batch targets tool-prices at 0");
  const Json& rows = p["rows"];
  if (!rows.isArray() || rows.empty() || rows.size() > kBatchLimit) refuse("22023", "1 to 100 rows");
  // Every entry is checked before any is written.
  std::set<std::string> seen;
  // Keeps each entry beside its checked definition, so that the writing loop below has nothing
  // left to work out.
  std::vector<std::pair<Json, Json>> checked;
  for (const Json& row : rows.elements()) {
    const std::string id = requiredTextParam(row, "familyId");
    // Two entries for one family would both be checked against the same stored revision, before
    // either is written, and both could pass.
    if (!seen.insert(id).second) refuse("22023", "a family twice in one batch");
    const auto families =
        selectRows(backend, kSkuFamilies, [&](const Json& r) { return textOf(r, "id") == id; });
    if (families.empty()) refuse("P0002", "price family not found");
    const Json& family = families.front();
    // Each entry carries the revision its editor saw. One outdated entry refuses the whole batch,
    // because nothing has been written at this point.
    if (family["revision"] != row["expectedRevision"]) refuse("40001", "the price family changed");
    // A batch changes prices and not codes: the code sent has to match the stored one and so
    // confirms that the id belongs to the family meant.
    if (family["code"] != row["code"]) refuse("22023", "the code is the family's");
    const Json stored = storedToolDefinition(backend, row["definition"]);
    // Credit packs pass the definition checks but are kept out of bulk editing; they are saved one
    // at a time through tool.sku_version.
    if (stored["kind"] != Json("capability_units")) refuse("22023", "only tool prices are edited in bulk");
    // The approval is checked in this loop too, so that a publication without it stops the batch
    // before the first write.
    if (row["publish"] == Json(true)) requirePublishable(backend, stored);
    checked.emplace_back(row, stored);
  }
  kit::JsonArrayBuilder saved;
  for (const auto& [row, stored] : checked) {
    // Brings an entry into the parameter form that tool.sku_version uses. The publish value
    // becomes a plain boolean, true just when the entry held true.
    const Json parameters{{"family_id_input", row["familyId"]},
                          {"code_input", row["code"]},
                          {"publish_input", row["publish"] == Json(true)},
                          {"definition_input", stored}};
    // The definitions were priced in the first loop, so the callback passes them on unchanged.
    saved.push(saveFamilyVersion(backend, kSkuFamilies, parameters, row["familyId"], row["expectedRevision"],
                                 [](const Json& d) { return d; }));
  }
  return Json{{"rows", std::move(saved).build()}};
}

}  // namespace
}  // namespace tool_pricing_area

// Fills this area's three tables. The capabilities cover the combinations publication depends on:
// approved, enabled without sale approval (contracts.generate) and switched off (drawing.trace).
void seedToolPricing(FakeBackend& backend) {
  using namespace tool_pricing_area;
  backend.setTable(kToolCapabilities,
                   Json::array({capability("sheet_metal", "sheet.generate", true, true),
                                capability("contracts_b2b", "contracts.generate", true, false),
                                capability("dxf_step_preflight", "dxf_step.compare", true, true),
                                capability("drawing_to_dxf", "drawing.reconstruct", true, true),
                                capability("drawing_to_dxf", "drawing.trace", false, false),
                                capability("dxf_to_document", "dxf.document_export", true, true)}));
  backend.setTable(kSkuFamilies, seededFamilies());
  // The row with a null person is the default, 50 results and 100 MiB (104,857,600 bytes). The
  // member has an override of 200 results and 500 MiB, already at revision 2.
  backend.setTable(
      kHistoryLimits,
      Json::array({Json{{"personId", nullptr}, {"maxRecords", 50}, {"maxBytes", 104857600}, {"revision", 1}},
                   Json{{"personId", demo::kMemberId},
                        {"maxRecords", 200},
                        {"maxBytes", 524288000},
                        {"revision", 2}}}));
}

// Gathers what the pricing screens show about tools into one object. The limits come from a single
// table and are split here into the default and the list of overrides.
Json toolCommerceFields(const FakeBackend& backend) {
  using namespace tool_pricing_area;
  kit::JsonArrayBuilder policies;
  // The policies are another area's table, so it may be missing and the list is then empty. The
  // other tables are filled together by seedToolPricing and are read without a check.
  if (backend.hasTable(kPolicies)) {
    for (const Json& row : backend.rows(kPolicies).elements()) policies.push(policyOf(row));
  }
  // Remains an empty object when the table has no default row.
  Json defaults = Json::object();
  kit::JsonArrayBuilder overrides;
  for (const Json& row : backend.rows(kHistoryLimits).elements()) {
    if (row["personId"].isNull()) {
      defaults = row;
    } else {
      overrides.push(row);
    }
  }
  return Json{{"toolExecutionPolicies", std::move(policies).build()},
              {"capabilities", backend.rows(kToolCapabilities)},
              {"skuFamilies", backend.rows(kSkuFamilies)},
              {"toolHistoryDefault", defaults},
              {"toolHistoryOverrides", std::move(overrides).build()}};
}

// Hands a command to its handler and gives nothing for a name it does not know, so the caller can
// tell "not a tool command" from a reply. A new command needs its branch here.
std::optional<Json> toolPriceCommand(FakeBackend& backend, const std::string& command, const Json& parameters,
                                     const Json& target, const Json& expectedRevision) {
  using namespace tool_pricing_area;
  if (command == "tool.execution_policy")
    return executionPolicy(backend, parameters, target, expectedRevision);
  if (command == "tool.history_policy") return historyPolicy(backend, parameters, target, expectedRevision);
  if (command == "tool.sku_version") return skuVersion(backend, parameters, target, expectedRevision);
  if (command == "tool.sku_withdraw") {
    // withdrawFamily is not given the target, so the match between target and family has to be
    // checked before the call.
    if (parameters["family_id_input"] != target) refuse("22023", "the target is the family");
    return withdrawFamily(backend, kSkuFamilies, parameters, expectedRevision);
  }
  if (command == "tool.prices_batch") return pricesBatch(backend, parameters, target, expectedRevision);
  return std::nullopt;
}

// The limits that apply to one person: their own row if there is one, then the default row, then
// the fixed values below. With the seeded rows the demo member gets 200 results and a person
// without an override 50.
Json toolHistoryLimitsOf(const FakeBackend& backend, const std::string& personId) {
  using namespace tool_pricing_area;
  // Without the pricing area: the platform's default.
  Json found = Json{{"maxRecords", 50}, {"maxBytes", 104857600}};
  if (!backend.hasTable(kHistoryLimits)) return found;
  for (const Json& row : backend.rows(kHistoryLimits).elements()) {
    if (row["personId"] == Json(personId)) return row;
    // The default is remembered and the search goes on, because the person's own row may come
    // later in the table. Their own row ends the search at once, so the order of the rows makes no
    // difference.
    if (row["personId"].isNull()) found = row;
  }
  return found;
}

// Works out the use from the stored results at each call and keeps no counter, so deleted results
// stop counting by themselves. The limits in the reply come from toolHistoryLimitsOf.
Json toolHistoryQuotaOf(const FakeBackend& backend, const std::string& personId) {
  std::int64_t records = 0;
  std::int64_t bytes = 0;
  if (backend.hasTable(kToolResultsTable)) {
    for (const Json& row : backend.rows(kToolResultsTable).elements()) {
      if (textOf(row, "owner_id") != personId) continue;
      // A result counts as one record whatever the number of its files, and even with none; the
      // bytes are the sum over its files.
      ++records;
      // A file whose byteLength is not a readable integer adds 0 and does not stop the count.
      for (const Json& artifact : row["artifacts"].elements())
        bytes += kit::json::intIfWithin(artifact["byteLength"]).value_or(0);
    }
  }
  const Json limits = toolHistoryLimitsOf(backend, personId);
  return Json{{"records", records},
              {"maxRecords", limits["maxRecords"]},
              {"bytes", bytes},
              {"maxBytes", limits["maxBytes"]}};
}

// Tells whether one more result of the given size may be stored for the person. It answers from
// the current rows and reserves nothing, so it has to be asked again for each result.
bool toolHistoryHasRoomFor(const FakeBackend& backend, const std::string& personId, std::int64_t bytes) {
  const Json quota = toolHistoryQuotaOf(backend, personId);
  // A limit that is not a readable integer becomes 0, which means no room and not unlimited room.
  const std::int64_t maxRecords = kit::json::intIfWithin(quota["maxRecords"]).value_or(0);
  const std::int64_t maxBytes = kit::json::intIfWithin(quota["maxBytes"]).value_or(0);
  // The records are compared with < because the new result takes a place itself: with a limit of
  // 50, 49 stored leave room and 50 do not. The bytes already include the new result, so reaching
  // the limit exactly is allowed: 104,857,000 + 600 fits into 104,857,600, and 601 would not.
  return quota["records"].asInt() < maxRecords && quota["bytes"].asInt() + bytes <= maxBytes;
}

}  // namespace talvaris::localbackend
