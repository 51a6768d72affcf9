// The commercial area: the commerce command pair (a step-up grant bound to the command, target, expected
// revision and parameters, then the command with that grant), the operator's commercial configuration
// (base plans, access programmes, the module catalogue and technical registry, distribution targets, an
// organization's commercial snapshot, public programme availability, the discount codes) and the durable
// preset catalogue with its versions, and the subscription-order ledger (its reads, reviews and settings
// through the command RPC, proofs and refunds through the financial function). Everything but the public
// availability is for platform operators only; every write is checked against the revisions it was made from
// (40001).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/commerce_commands.h"
#include "localbackend/areas/platform_operations.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/commerce/platform_module_catalog_save_errors.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Filled by issueGrant and searched by requireGrant. The seed starts it empty, so no command can
// run until a grant has been issued for it.
constexpr const char* kGrants = "commerce_step_up_grants";
constexpr const char* kPlans = "subscription_base_plans";
constexpr const char* kPrograms = "commercial_access_programs";
constexpr const char* kCatalog = "platform_module_catalog";
// The catalogue save refuses with the client's table of texts: the operator-only and the missing entry.
constexpr const auto& kSaveRefusals = kPlatformModuleCatalogSaveRefusals;
// The refusal table is read by position, so this pins the two entries that saveCatalogItem uses, 0
// and 17. If the client's table is reordered, the build stops here instead of a refusal going out
// with another entry's text.
static_assert(kSaveRefusals[0].text.starts_with("Zapis katalogu") &&
              kSaveRefusals[17].text == "Wpis katalogu nie istnieje.");
// Within this area only the seed writes the registry; the handlers below change the catalogue and
// its targets but leave these rows alone.
constexpr const char* kRegistry = "platform_technical_catalog_registry";
constexpr const char* kTargets = "platform_module_distribution_targets";
constexpr const char* kPresets = "module_preset_catalog_versions";  // one row per version, as listed
constexpr const char* kOrders = "subscription_orders";
constexpr const char* kPaymentSettings = "commerce_payment_settings";
// Proofs and refunds arrive through this backend function as a raw HTTP request, not through
// execute_commerce_command, so they have their own body parsing and error mapping in
// installCommercial.
constexpr const char* kFinancialFunction = "commerce-financial-action";
// One fixed instant for seeded rows, so the demo data does not move with the clock. Rows written
// by the handlers take nowIso() instead.
constexpr const char* kCommercialSeededAt = "2026-01-05T08:00:00Z";
// Where the stand-in's proofs are signed: the backend's own host, as the hosted storage signs them.
constexpr const char* kProofStorage = "https://127.0.0.1/storage/v1/object/sign/";

// The preset ids are fixed so that seeded rows can refer to each other: the professional plan
// points at kServicePresetVersion1 and the rental plan at kRentalPresetVersion2. Changing one of
// them here changes both sides together.
constexpr const char* kServicePresetId = "e1000000-0000-4000-8000-000000000001";
constexpr const char* kServicePresetVersion1 = "e1000000-0000-4000-8000-000000000011";
constexpr const char* kServicePresetVersion2 = "e1000000-0000-4000-8000-000000000012";
constexpr const char* kIndividualPresetId = "e1000000-0000-4000-8000-000000000002";
constexpr const char* kIndividualPresetVersion = "e1000000-0000-4000-8000-000000000021";
constexpr const char* kRentalPresetId = "e1000000-0000-4000-8000-000000000003";
constexpr const char* kRentalPresetVersion1 = "e1000000-0000-4000-8000-000000000031";
constexpr const char* kRentalPresetVersion2 = "e1000000-0000-4000-8000-000000000032";
constexpr const char* kArchivedPresetId = "e1000000-0000-4000-8000-000000000004";
constexpr const char* kArchivedPresetVersion = "e1000000-0000-4000-8000-000000000041";
constexpr const char* kIndividualArchivedId = "e1000000-0000-4000-8000-000000000005";
constexpr const char* kIndividualArchivedVersion = "e1000000-0000-4000-8000-000000000051";

// Applies the changes in the order given, to its own copy of the row. Callers usually move their
// row in, so anything a change needs from that row has to be read before the call; that is why the
// writers below compute the next revision in a separate step.
Json with(Json row, std::initializer_list<std::pair<const char*, Json>> changes) {
  for (const auto& [column, value] : changes) row = withColumn(std::move(row), column, value);
  return row;
}

// A value that is not a string, null included, matches no code. Callers therefore refuse a null
// parameter in the same way as an unknown one, without a separate test.
bool isOneOf(const Json& value, std::initializer_list<const char*> codes) {
  return value.isString() &&
         std::any_of(codes.begin(), codes.end(), [&](const char* code) { return value.asString() == code; });
}

// Turns a list parameter into a list of distinct strings in their first order: ["a", "b", "a"]
// becomes ["a", "b"]. Null counts as an empty list, while any other value that is not an array is
// refused with 22023.
Json textList(const Json& value) {
  kit::JsonArrayBuilder list;
  std::set<std::string> seen;
  if (value.isArray()) {
    for (const Json& element : value.elements()) {
      // One empty or non-text entry refuses the whole list; entries are not dropped one by one, so
      // the caller learns that its input was wrong.
      if (!element.isString() || element.asString().empty()) refuse("22023", "a list holds a blank entry");
      if (seen.insert(std::string(element.asString())).second) list.push(element);
    }
  } else if (!value.isNull()) {
    refuse("22023", "a list was expected");
  }
  return std::move(list).build();
}

// --- the durable preset catalogue ---

Json presetVersion(const FakeBackend& backend, const Json& params, const char* versionParam) {
  // Both ids must match the same row, so a version that belongs to another preset gives P0002 just
  // like an unknown id. The version parameter's name is passed in because the calls differ:
  // version_id_input, source_version_id_input or expected_current_version_id_input.
  const std::string preset = requiredTextParam(params, "preset_id_input");
  const std::string version = requiredTextParam(params, versionParam);
  const auto rows = selectRows(backend, kPresets, [&](const Json& r) {
    return textOf(r, "preset_id") == preset && textOf(r, "version_id") == version;
  });
  if (rows.empty()) refuse("P0002", "preset version not found");
  return rows[0];
}

// Optimistic locking on two levels. The preset revision is shared by all versions of a preset and
// rises with a change to any of them; the version revision rises only when that version changes.
// If two operators both start from preset revision 2, the first write makes it 3 and the second is
// refused with 40001.
void requireRevisions(const Json& row, const Json& presetRevision, const Json& versionRevision) {
  if (row["preset_revision"] != presetRevision || row["version_revision"] != versionRevision) {
    refuse("40001", "the preset changed meanwhile");
  }
}

// Raises the preset's revision on every version row and applies `change` to the one version.
void writePreset(FakeBackend& backend, const std::string& preset, const std::string& version,
                 const std::function<Json(Json)>& change) {
  // Every version row carries its own copy of the preset revision, so all of them must be raised
  // together or requireRevisions would give different answers for sibling versions. For the seeded
  // service preset, changing version 2 takes both rows from preset revision 2 to 3, while version
  // 1 keeps its other columns.
  updateRows(
      backend, kPresets, [&](const Json& r) { return textOf(r, "preset_id") == preset; },
      [&](Json row) {
        row = withColumn(row, "preset_revision", row["preset_revision"].asInt() + 1);
        return textOf(row, "version_id") == version ? change(std::move(row)) : row;
      });
}

// writePreset raises only the preset's revision. The callbacks given to it wrap their result in
// this, so that the version's own revision moves as well, for example from 1 to 2 on the first
// edit of a seeded draft.
Json bumpedVersion(Json row) {
  return withColumn(row, "version_revision", row["version_revision"].asInt() + 1);
}

// Three conditions must hold together: the preset is not archived, the version is the current one,
// and it is still a draft. Once a version is published it fails this test, and further changes go
// through createNextVersion.
void requireEditableDraft(const Json& row) {
  if (row["preset_archived_at"] != Json(nullptr) || row["is_current_version"] != Json(true) ||
      row["lifecycle"] != Json("draft")) {
    refuse("55000", "only the current draft can change");
  }
}

// Creates a preset together with its first version. Both revisions start at 1 and the version is
// current and a draft, so requireEditableDraft accepts it at once for updateDraft or
// publishVersion.
void createDraft(FakeBackend& backend, const CallContext& context, const Json& p) {
  // The owner check has to stay first: the row built below dereferences context.userId without
  // testing it.
  requirePlatformOwner(backend, context);
  const std::string key = requiredTextParam(p, "stable_key_input");
  const std::string name = requiredTextParam(p, "display_name_input");
  if (!isOneOf(p["category_input"], {"ready", "individual"}) ||
      !isOneOf(p["creation_source_input"], {"platform_owner", "questionnaire"}) ||
      !isOneOf(p["visibility_input"], {"owner_only", "selected_organizations", "public_catalog"})) {
    refuse("22023", "unknown category, source or visibility");
  }
  // The key must be unique only among presets that are not archived, so archiving a preset frees
  // its key. With the seeded rows, "stary_serwis" can be created again, while "service_cmms" is
  // refused with 23505.
  if (!selectRows(backend, kPresets, [&](const Json& r) {
         return textOf(r, "stable_key") == key && r["preset_archived_at"] == Json(nullptr);
       }).empty()) {
    refuse("23505", "a preset with this key exists");
  }
  appendRow(backend, kPresets,
            Json{{"preset_id", kit::uuidV4()},
                 {"version_id", kit::uuidV4()},
                 {"preset_revision", 1},
                 {"version_revision", 1},
                 {"is_current_version", true},
                 {"stable_key", key},
                 {"version_number", 1},
                 {"display_name", name},
                 {"description", p["description_input"]},
                 {"category", p["category_input"]},
                 {"creation_source", p["creation_source_input"]},
                 {"lifecycle", "draft"},
                 {"visibility", p["visibility_input"]},
                 {"module_keys", textList(p["module_keys_input"])},
                 {"source_organization_id", p["source_organization_id_input"]},
                 {"questionnaire_submission_id", p["questionnaire_submission_id_input"]},
                 {"target_organization_ids", textList(p["target_organization_ids_input"])},
                 {"version_created_at", nowIso()},
                 {"version_created_by", *context.userId},
                 {"published_at", nullptr},
                 {"version_archived_at", nullptr},
                 {"preset_archived_at", nullptr}});
}

void updateDraft(FakeBackend& backend, const CallContext& context, const Json& p) {
  requirePlatformOwner(backend, context);
  // The order of these checks decides the answer. If someone published the draft meanwhile, its
  // revisions have moved, so the caller gets 40001 and knows to reload; 55000 is left for callers
  // whose view is up to date but whose version cannot be edited.
  const Json row = presetVersion(backend, p, "version_id_input");
  requireRevisions(row, p["expected_preset_revision_input"], p["expected_version_revision_input"]);
  requireEditableDraft(row);
  if (!isOneOf(p["visibility_input"], {"owner_only", "selected_organizations", "public_catalog"}))
    refuse("22023", "unknown visibility");
  // Read before writePreset starts, so that a missing name is refused before any row is touched.
  const Json name(requiredTextParam(p, "display_name_input"));
  // Besides the revisions only the five columns listed here change. The stable key, the category
  // and the creation source stay as createDraft stored them.
  writePreset(backend, textOf(row, "preset_id"), textOf(row, "version_id"), [&](Json r) {
    return bumpedVersion(
        with(std::move(r), {{"display_name", name},
                            {"description", p["description_input"]},
                            {"visibility", p["visibility_input"]},
                            {"module_keys", textList(p["module_keys_input"])},
                            {"target_organization_ids", textList(p["target_organization_ids_input"])}}));
  });
}

// Copies a version of the preset, which need not be the current one, into a new current draft and
// returns the new version's id. The checks all come before the first write, so a refused call
// leaves the existing versions as they were.
Json createNextVersion(FakeBackend& backend, const CallContext& context, const Json& p) {
  requirePlatformOwner(backend, context);
  const Json source = presetVersion(backend, p, "source_version_id_input");
  requireRevisions(source, p["expected_preset_revision_input"], p["expected_source_version_revision_input"]);
  const std::string preset = textOf(source, "preset_id");
  // The new number follows the highest existing one, not the source's. Copying version 1 of a
  // preset that already has versions 1 and 2 gives version 3.
  std::int64_t highest = 0;
  for (const Json& row :
       selectRows(backend, kPresets, [&](const Json& r) { return textOf(r, "preset_id") == preset; })) {
    // A preset has at most one open draft. The seeded service preset is refused here because its
    // version 2 is a draft, while the rental preset, with one archived and one published version,
    // may get a third.
    if (row["lifecycle"] == Json("draft") && row["version_archived_at"] == Json(nullptr))
      refuse("55000", "the preset already has a draft");
    highest = std::max(highest, row["version_number"].asInt());
  }
  if (source["preset_archived_at"] != Json(nullptr)) refuse("55000", "the preset is archived");
  const std::string id = kit::uuidV4();
  // The old rows must be changed before the new one is appended: this update clears the current
  // flag on every row of the preset and would clear it on the new version too.
  updateRows(
      backend, kPresets, [&](const Json& r) { return textOf(r, "preset_id") == preset; },
      [&](Json row) {
        // Read before the row is moved into the call below; inside the argument list the row might
        // already have been emptied.
        const Json next(row["preset_revision"].asInt() + 1);
        return with(std::move(row), {{"preset_revision", next}, {"is_current_version", false}});
      });
  // `source` is a copy read before the update and still holds the old revision, so adding one
  // gives the value just written to the sibling rows. With the rental preset at 3, old and new
  // rows all end at 4.
  const Json presetRevision = source["preset_revision"].asInt() + 1;
  // The name, description, category, modules, visibility and target organizations are inherited
  // from the source. The two timestamps are reset because the source may have been published or
  // archived, and the draft must not look as if it had been.
  appendRow(backend, kPresets,
            with(source, {{"version_id", Json(id)},
                          {"preset_revision", presetRevision},
                          {"version_revision", 1},
                          {"is_current_version", true},
                          {"version_number", Json(highest + 1)},
                          {"lifecycle", "draft"},
                          {"version_created_at", Json(nowIso())},
                          {"version_created_by", Json(*context.userId)},
                          {"published_at", nullptr},
                          {"version_archived_at", nullptr}}));
  return Json(id);
}

// Turns the current draft into a published version. Visibility and target organizations are taken
// from this call and replace what the draft held; the name and the modules are published as they
// were last saved.
void publishVersion(FakeBackend& backend, const CallContext& context, const Json& p) {
  requirePlatformOwner(backend, context);
  const Json row = presetVersion(backend, p, "version_id_input");
  requireRevisions(row, p["expected_preset_revision_input"], p["expected_version_revision_input"]);
  requireEditableDraft(row);
  // Only the "ready" category passes, so the seeded "termo_serwis" draft, which is individual, is
  // refused with 22023 although it is current and editable.
  if (row["category"] != Json("ready")) refuse("22023", "an individual preset is never published");
  if (!isOneOf(p["visibility_input"], {"owner_only", "selected_organizations", "public_catalog"}))
    refuse("22023", "unknown visibility");
  writePreset(backend, textOf(row, "preset_id"), textOf(row, "version_id"), [&](Json r) {
    return bumpedVersion(
        with(std::move(r), {{"lifecycle", "published"},
                            {"visibility", p["visibility_input"]},
                            {"target_organization_ids", textList(p["target_organization_ids_input"])},
                            {"published_at", Json(nowIso())}}));
  });
}

void archivePreset(FakeBackend& backend, const CallContext& context, const Json& p) {
  requirePlatformOwner(backend, context);
  const Json row = presetVersion(backend, p, "expected_current_version_id_input");
  requireRevisions(row, p["expected_preset_revision_input"], p["expected_current_version_revision_input"]);
  // Matching revisions are not enough, since an older version row carries the same preset revision
  // as the current one. Naming an older version is answered as a conflict, because the caller's
  // idea of which version is current is out of date.
  if (row["is_current_version"] != Json(true)) refuse("40001", "another version is current");
  // Taken once, outside the row callback, so that all version rows of the preset carry the same
  // archive time.
  const Json at(nowIso());
  updateRows(
      backend, kPresets, [&](const Json& r) { return textOf(r, "preset_id") == textOf(row, "preset_id"); },
      [&](Json r) {
        const Json next(r["preset_revision"].asInt() + 1);
        // Lifecycle and version revision are left alone: a published version of an archived preset
        // still reads "published". Code that wants the presets in use has to look at
        // preset_archived_at as well.
        return with(std::move(r), {{"preset_revision", next}, {"preset_archived_at", at}});
      });
}

// Works on a draft or a published version, current or not, and refuses only one that is archived
// already. Archiving the open draft also takes it out of the draft lifecycle, which lets
// createNextVersion start a new one.
void archiveVersion(FakeBackend& backend, const CallContext& context, const Json& p) {
  requirePlatformOwner(backend, context);
  const Json row = presetVersion(backend, p, "version_id_input");
  requireRevisions(row, p["expected_preset_revision_input"], p["expected_version_revision_input"]);
  if (row["version_archived_at"] != Json(nullptr)) refuse("55000", "the version is archived");
  writePreset(backend, textOf(row, "preset_id"), textOf(row, "version_id"), [&](Json r) {
    return bumpedVersion(
        with(std::move(r), {{"lifecycle", "archived"}, {"version_archived_at", Json(nowIso())}}));
  });
}

Json deleteUnusedVersion(FakeBackend& backend, const Json& p, const Json& expectedRevision) {
  const Json row = presetVersion(backend, p, "version_id_input");
  // The two revisions come from different places: the preset's is inside the command parameters,
  // while the version's is the command's expected revision. Both are part of the grant, so neither
  // can be changed between the two calls.
  requireRevisions(row, p["expected_preset_revision_input"], expectedRevision);
  const std::string version = textOf(row, "version_id");
  // A base plan refers to its preset by version id, and deleting the version would leave that id
  // pointing at nothing. Version 1 of the seeded service preset is refused here because the
  // professional plan uses it.
  if (!selectRows(backend, kPlans, [&](const Json& r) {
         return textOf(r, "preset_version_id") == version;
       }).empty()) {
    refuse("23503", "a base plan uses this version");
  }
  // Tests the publication time and not the lifecycle, so a version that was published and archived
  // later stays too. The seeded rental version 1 is archived but has no publication time, and no
  // plan uses it, so it can be deleted.
  if (row["published_at"] != Json(nullptr)) refuse("55000", "a published version stays");
  std::vector<Json> kept;
  for (const Json& r : backend.rows(kPresets).elements()) {
    if (textOf(r, "version_id") != version) kept.push_back(r);
  }
  backend.setTable(kPresets, Json::array(std::move(kept)));
  return Json{{"deleted", true}};
}

// --- base plans ---

Json planOf(const FakeBackend& backend, const std::string& id) {
  const auto rows = selectRows(backend, kPlans, [&](const Json& r) { return textOf(r, "id") == id; });
  if (rows.empty()) refuse("P0002", "base plan not found");
  return rows[0];
}

// Inserts when the target is the text "new"; otherwise the target is the id of the plan to change.
// The stored row, or a bare one with an id and revision 0, is overlaid with the parameters and
// written back whole, so a new plan ends at revision 1 and the seeded professional plan goes from
// 3 to 4.
Json savePlan(FakeBackend& backend, const Json& p, const Json& target, const Json& expectedRevision) {
  const bool existing = target != Json("new");
  Json row = existing ? planOf(backend, std::string(target.asString()))
                      : Json{{"id", kit::uuidV4()}, {"revision", 0}};
  // The expected revision matters only for an existing plan; a new one has nothing to conflict
  // with.
  if (existing && row["revision"] != expectedRevision) refuse("40001", "the plan changed meanwhile");
  // Takes a column only if its parameter was sent, so an omitted column keeps its stored value.
  // Each parameter is named after its column with "_input" added.
  const auto take = [&](const char* column) {
    if (const Json* value = p.find(std::string(column) + "_input")) row = withColumn(row, column, *value);
  };
  // The column list comes from the shared configuration header, so a column added there is saved
  // here without another change. The projects column is a separate constant and has to be taken on
  // its own.
  for (const char* column : kCommercialBasePlanSavedColumns) take(column);
  take(kCommercialBasePlanProjectsColumn);
  // Checked on the merged row: an existing plan may leave the code out and keep its own, while a
  // new plan has to send one.
  if (!row["code"].isString() || row["code"].asString().empty()) refuse("22023", "a plan needs a code");
  // The mark is set by the first save as published. archivePlan leaves it in place, and
  // deleteUnusedPlan refuses to delete a plan that carries it.
  if (row["publication_status"] == Json("published")) row = withColumn(row, "ever_published", true);
  row = withColumn(row, "revision", row["revision"].asInt() + 1);
  const std::string id = textOf(row, "id");
  if (existing) {
    updateRows(
        backend, kPlans, [&](const Json& r) { return textOf(r, "id") == id; }, [&](Json) { return row; });
  } else {
    appendRow(backend, kPlans, row);
  }
  return Json{{"id", id}};
}

Json archivePlan(FakeBackend& backend, const Json& p, const Json& expectedRevision) {
  const std::string id = requiredTextParam(p, "plan_id_input");
  const Json row = planOf(backend, id);
  if (row["revision"] != expectedRevision) refuse("40001", "the plan changed meanwhile");
  // The row stays and keeps its preset_version_id, so deleteUnusedVersion goes on refusing the
  // preset version that an archived plan was built on.
  updateRows(
      backend, kPlans, [&](const Json& r) { return textOf(r, "id") == id; },
      [&](Json r) {
        const Json next(r["revision"].asInt() + 1);
        return with(
            std::move(r),
            {{"publication_status", "archived"}, {"revision", next}, {"archived_at", Json(nowIso())}});
      });
  return Json{{"id", id}};
}

Json deleteUnusedPlan(FakeBackend& backend, const Json& p, const Json& expectedRevision) {
  const std::string id = requiredTextParam(p, "plan_id_input");
  const Json row = planOf(backend, id);
  if (row["revision"] != expectedRevision) refuse("40001", "the plan changed meanwhile");
  // Goes by the lasting mark and not by the present status: a plan that was published once stays
  // even when it is archived now. Of the seeded plans only "basic", a draft that was not
  // published, passes.
  if (row["ever_published"] == Json(true)) refuse("55000", "a plan that was published stays");
  std::vector<Json> kept;
  for (const Json& r : backend.rows(kPlans).elements()) {
    if (textOf(r, "id") != id) kept.push_back(r);
  }
  backend.setTable(kPlans, Json::array(std::move(kept)));
  return Json{{"id", id}};
}

// --- access programmes and the module catalogue ---

Json saveProgram(FakeBackend& backend, const Json& p, const Json& expectedRevision) {
  const std::string id = requiredTextParam(p, "program_id_input");
  const auto rows = selectRows(backend, kPrograms, [&](const Json& r) { return textOf(r, "id") == id; });
  if (rows.empty()) refuse("P0002", "programme not found");
  const Json stored = rows[0];
  // A programme without an integer commerce_revision counts as revision 1. The seeded programmes
  // have only a plain "revision", so their first save must expect 1 and stores 2.
  const Json revision = stored["commerce_revision"].isInteger() ? stored["commerce_revision"] : Json(1);
  if (revision != expectedRevision) refuse("40001", "the programme changed meanwhile");
  if (!isOneOf(p["status"], {"active", "draft", "archived"})) refuse("22023", "unknown programme status");
  // Null is accepted and stored as no duration. Any other value has to be an integer of at least
  // 1, so 0, 1.5 and the text "6" are refused with 22023.
  const Json& months = p["duration_months"];
  if (!months.isNull() && (months.kind() != Json::Kind::integer || months.asInt() < 1))
    refuse("22023", "duration in months");
  const Json next(revision.asInt() + 1);
  // The parameters of this command carry the plain column names, without the "_input" ending that
  // the plan command uses. All five are written on each save, so the caller has to send the
  // unchanged ones as well.
  updateRows(
      backend, kPrograms, [&](const Json& r) { return textOf(r, "id") == id; },
      [&](Json r) {
        return with(std::move(r), {{"status", p["status"]},
                                   {"final_price", p["final_price"]},
                                   {"currency", p["currency"]},
                                   {"duration_months", months},
                                   {"public_description", p["public_description"]},
                                   {"commerce_revision", next}});
      });
  return Json{{"id", id}};
}

// Creates a catalogue entry when catalog_id_input is null and otherwise replaces the entry with
// that id, then replaces the list of organizations the module is distributed to.
void saveCatalogItem(FakeBackend& backend, const CallContext& context, const Json& p) {
  // Tested here and not through requirePlatformOwner, so that the refusal carries entry 0 of the
  // shared text table.
  if (!isPlatformOwner(backend, requireCaller(context))) refuse("42501", std::string(kSaveRefusals[0].text));
  const std::string key = requiredTextParam(p, "module_key_input");
  const Json name(requiredTextParam(p, "name_input"));
  const Json& id = p["catalog_id_input"];
  if (!id.isNull() && selectRows(backend, kCatalog, [&](const Json& r) { return r["id"] == id; }).empty())
    refuse("P0002", std::string(kSaveRefusals[17].text));
  // Leaves out the entry being saved, so saving it again under its own key passes. For a new entry
  // the id is null, which equals no stored id, so every row with that key counts as a clash.
  if (!selectRows(backend, kCatalog, [&](const Json& r) {
         return textOf(r, "module_key") == key && r["id"] != id;
       }).empty()) {
    refuse("23505", "the module key is taken");
  }
  // Settled before either branch writes, because the distribution targets further down need the
  // module's id for a new entry as much as for an existing one.
  const Json rowId = id.isNull() ? Json(kit::uuidV4()) : id;
  // Built from the parameters alone. Unlike savePlan, nothing is carried over from the stored row,
  // so the caller has to send the complete entry and not just what changed.
  Json row{{"id", rowId}, {"module_key", key}, {"name", name}};
  for (const char* column :
       {"description", "category", "module_type", "lifecycle_status", "visibility", "commercial_model",
        "reuse_policy", "origin_service_company_id", "general_price", "implementation_cost", "currency",
        "billing_period", "is_free", "scope_description", "version", "display_order", "archived_at"}) {
    row = withColumn(row, column, p[std::string(column) + "_input"]);
  }
  if (id.isNull()) {
    appendRow(backend, kCatalog, row);
  } else {
    updateRows(
        backend, kCatalog, [&](const Json& r) { return r["id"] == id; }, [&](Json) { return row; });
  }
  // Keeps the targets of other modules and drops all those of this one before the sent
  // organizations are added, so the sent list replaces the old one. An empty or null list leaves
  // the module with no targets.
  std::vector<Json> targets;
  for (const Json& target : backend.rows(kTargets).elements()) {
    if (target["module_id"] != rowId) targets.push_back(target);
  }
  const Json organizations = textList(p["target_organization_ids_input"]);
  for (const Json& organization : organizations.elements())
    targets.push_back(Json{{"module_id", rowId}, {"service_company_id", organization}});
  backend.setTable(kTargets, Json::array(std::move(targets)));
}

// --- the subscription-order ledger ---

Json orderOf(const FakeBackend& backend, const Json& p) {
  const std::string id = requiredTextParam(p, "order_id_input");
  const auto rows = selectRows(backend, kOrders, [&](const Json& r) { return textOf(r, "id") == id; });
  if (rows.empty()) refuse("P0002", "order not found");
  return rows[0];
}

// A null expectation skips the comparison, unlike in the plan commands, where null is compared and
// refused. A caller that sends a revision must send the current one or gets 40001.
void requireOrderRevision(const Json& order, const Json& expected) {
  if (!expected.isNull() && order["commerce_revision"] != expected)
    refuse("40001", "the order changed meanwhile");
}

// Replaces the whole stored row with `order` plus the changes, so `order` has to be read in the
// same call; an older copy would bring its old columns back. The revision is set last and wins
// over a change of the same name: an order read at 2 is written at 3.
void writeOrder(FakeBackend& backend, const Json& order,
                std::initializer_list<std::pair<const char*, Json>> changes) {
  const Json next(order["commerce_revision"].asInt() + 1);
  Json row = with(order, changes);
  row = withColumn(row, "commerce_revision", next);
  updateRows(
      backend, kOrders, [&](const Json& r) { return r["id"] == order["id"]; }, [&](Json) { return row; });
}

// The ledger as the operator reads it: each order with the storage path of its first proof.
Json ledger(const FakeBackend& backend) {
  // An empty settings table gives null here, so the orders can be read even when no payment
  // settings are stored.
  const Json settings =
      backend.rows(kPaymentSettings).elements().empty() ? Json(nullptr) : backend.rows(kPaymentSettings)[0];
  kit::JsonArrayBuilder orders;
  for (const Json& order : backend.rows(kOrders).elements()) {
    // The path is added only to the copy that is returned, not to the stored order. An order
    // without proofs gets a null path, so the column is present on every order in the answer.
    const Json& proofs = order["subscription_order_payment_proofs"];
    const Json path = proofs.isArray() && !proofs.empty() ? proofs[0]["storage_path"] : Json(nullptr);
    orders.push(withColumn(order, "proof_storage_path", path));
  }
  return Json{{"orders", std::move(orders).build()}, {"settings", settings}};
}

// Decides an order that waits with a payment proof. Deciding moves the order out of that status,
// so a second decision is refused: with 40001 if it names the old revision, with 55000 if it names
// none or the new one.
Json reviewOrder(FakeBackend& backend, const Json& p, const Json& expected) {
  const Json order = orderOf(backend, p);
  requireOrderRevision(order, expected);
  if (order["status"] != Json("payment_proof_received")) refuse("55000", "the order awaits no review");
  // Exactly two words are accepted. Without the second test a misspelt decision would count as a
  // rejection.
  const bool approve = p["decision_input"] == Json("approved");
  if (!approve && p["decision_input"] != Json("rejected")) refuse("22023", "unknown decision");
  writeOrder(backend, order,
             {{"status", approve ? "approved" : "rejected"}, {"owner_note", p["owner_note_input"]}});
  return Json(true);
}

Json resolveOrder(FakeBackend& backend, const Json& p, const Json& expected) {
  const Json order = orderOf(backend, p);
  requireOrderRevision(order, expected);
  return Json{
      {"order_id", order["id"]}, {"status", order["status"]}, {"payment_state", order["payment_state"]}};
}

Json savePaymentSettings(FakeBackend& backend, const Json& p, const Json& expected) {
  const Json current = backend.rows(kPaymentSettings)[0];
  if (!expected.isNull() && current["commerce_revision"] != expected)
    refuse("40001", "the settings changed meanwhile");
  // An integer from 1 to 90, both ends included; null, 0, 91 and 14.5 are all refused with 22023.
  const Json& days = p["payment_due_days_input"];
  if (days.kind() != Json::Kind::integer || days.asInt() < 1 || days.asInt() > 90)
    refuse("22023", "payment due days out of range");
  // The settings are a table with a single row, so saving replaces the table. Texts that were not
  // sent are stored as empty strings, not null, and the seeded revision 1 becomes 2 on the first
  // save.
  backend.setTable(
      kPaymentSettings,
      Json::array(
          {Json{{"recipient_name", Json(optionalTextParam(p, "recipient_name_input").value_or(""))},
                {"bank_account_number", Json(optionalTextParam(p, "bank_account_number_input").value_or(""))},
                {"bank_name", Json(optionalTextParam(p, "bank_name_input").value_or(""))},
                {"payment_due_days", days},
                {"commerce_revision", current["commerce_revision"].asInt() + 1}}}));
  return Json(nullptr);
}

// The financial commands: the stored proof's address (an https address of the demo storage) and a refund.
Json financialAction(FakeBackend& backend, const std::string& command, const Json& p, const Json& expected) {
  const Json order = orderOf(backend, p);
  requireOrderRevision(order, expected);
  if (command == "payment.proof") {
    const Json& proofs = order["subscription_order_payment_proofs"];
    if (!proofs.isArray() || proofs.empty()) refuse("P0002", "the order has no payment proof");
    // A signed address of the backend's storage; a path stored as a whole address is handed on as it is.
    const std::string path = textOf(proofs[0], "storage_path");
    // Only a path that begins with the scheme counts as a whole address. The proof of the seeded
    // order ZAM/2026/0005 comes back unchanged, while that of ZAM/2026/0001 gets the storage
    // prefix in front.
    if (path.rfind("https://", 0) == 0) return Json{{"url", path}};
    return Json{{"url", std::string(kProofStorage) + path}};
  }
  // The handler lets only payment.proof and payment.refund through, so what reaches this line is a
  // refund. It changes payment_state and leaves the order's status at "approved".
  if (order["status"] != Json("approved")) refuse("55000", "only an approved order is refunded");
  writeOrder(backend, order, {{"payment_state", "refunded"}});
  return Json{{"refunded", true}, {"payment_id", p["payment_id_input"]}};
}

// --- the command pair ---

Json issueGrant(FakeBackend& backend, const CallContext& context, const Json& params) {
  // First half of the pair. It stores the command exactly as sent, together with the caller, and
  // returns the grant's id; the caller then repeats the same command with that id as
  // grant_id_input. The parameters are not checked for sense here, so a bad value is refused only
  // when the command runs.
  requirePlatformOwner(backend, context);
  const std::string command = requiredTextParam(params, "command_input");
  // The second factor is asked for here and again in requireGrant, so a grant issued in a session
  // with a second factor does not let a session without one run the command.
  if (commandRequiresSecondFactor(command)) requireSecondFactor(context);
  const std::string id = kit::uuidV4();
  appendRow(backend, kGrants,
            Json{{"id", id},
                 {"profile_id", *context.userId},
                 {"command_input", command},
                 {"target_input", params["target_input"]},
                 {"expected_revision_input", params["expected_revision_input"]},
                 {"parameters_input", params["parameters_input"]}});
  return Json(id);
}

// The grant of a command run, checked before it runs.
void requireGrant(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string caller = *context.userId;
  // A command that is not text skips this test but cannot pass the comparison below, because
  // issueGrant stores only text. That comparison is also what lets executeCommand read the command
  // as a string without testing it again.
  if (params["command_input"].isString() &&
      commandRequiresSecondFactor(std::string(params["command_input"].asString())))
    requireSecondFactor(context);
  // The grant binds the whole command: another caller, command, target, revision or parameters is refused.
  const auto grants =
      selectRows(backend, kGrants, [&](const Json& r) { return r["id"] == params["grant_id_input"]; });
  // The emptiness test has to come first, since the others read the first grant. Values are
  // compared whole, so one altered field in the parameters is enough to refuse. A grant issued for
  // expected revision 3 and run with 4 gives 42501 here, before the command could answer 40001.
  if (grants.empty() || textOf(grants[0], "profile_id") != caller ||
      grants[0]["command_input"] != params["command_input"] ||
      grants[0]["target_input"] != params["target_input"] ||
      grants[0]["expected_revision_input"] != params["expected_revision_input"] ||
      grants[0]["parameters_input"] != params["parameters_input"]) {
    refuse("42501", "step-up grant does not match");
  }
}

Json executeCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  // Has to come before the dispatch: the plan, programme, preset and order functions called below
  // take no caller and do no access check of their own, so this is the one place that guards them.
  requireGrant(backend, context, params);
  const std::string command(params["command_input"].asString());
  const Json& p = params["parameters_input"];
  const Json& expected = params["expected_revision_input"];
  if (command == "organization.owner_access") return ownerAccessCommand(backend, p, expected);
  if (command == "preset.delete_unused_version") return deleteUnusedVersion(backend, p, expected);
  if (command == "plan.save") return savePlan(backend, p, params["target_input"], expected);
  if (command == "plan.archive") return archivePlan(backend, p, expected);
  if (command == "plan.delete_unused") return deleteUnusedPlan(backend, p, expected);
  if (command == "program.save") return saveProgram(backend, p, expected);
  if (command == "program.configure")
    return configureProgramOffer(backend, p, params["target_input"], expected);
  if (command == "discount.save") return saveDiscountCommand(backend, p, params["target_input"], expected);
  if (command == "discount.archive") return archiveDiscountCommand(backend, p, expected);
  // Reading the ledger goes through the grant like the writes do, although it changes nothing and
  // looks at no revision.
  if (command == "payment.read") return ledger(backend);
  if (command == "payment.review") return reviewOrder(backend, p, expected);
  if (command == "payment.resolve") return resolveOrder(backend, p, expected);
  if (command == "payment.settings") return savePaymentSettings(backend, p, expected);
  // Asked last. An empty result means that the command is not one of the organization price
  // commands either, and only then is it refused as not served.
  if (std::optional<Json> priced =
          organizationPriceCommand(backend, command, p, params["target_input"], expected)) {
    return *priced;
  }
  refuse("22023", "command not served locally");
  // refuse throws, so this line is not reached; it gives the function a value on its last path.
  return Json(nullptr);
}

// --- reads ---

Json distributionTargets(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  // A null module lists the targets of all modules; otherwise only those of the given one are
  // returned. An unknown module gives an empty list, not an error.
  const Json& module = params["module_id_input"];
  kit::JsonArrayBuilder list;
  for (const Json& row : backend.rows(kTargets).elements()) {
    if (module.isNull() || row["module_id"] == module) list.push(row);
  }
  return std::move(list).build();
}

// Builds one organization's commercial state from a default set of fields with its stored terms
// laid over them. An organization that does not exist gives null, not a refusal.
Json commercialSnapshot(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string organization = requiredTextParam(params, "company_id_input");
  const auto companies = selectRows(backend, "service_companies",
                                    [&](const Json& r) { return textOf(r, "id") == organization; });
  if (companies.empty()) return Json(nullptr);
  // Only the demo organization starts out with a commercial assignment and the "professional"
  // plan; the others start with "none" and no plan until stored terms say otherwise.
  const bool demo = organization == demo::kOrganizationId;
  kit::JsonObjectBuilder snapshot(Json{{"organization_id", organization},
                                       {"assignment_kind", demo ? "commercial" : "none"},
                                       {"plan_code", demo ? Json("professional") : Json(nullptr)},
                                       {"program_key", nullptr},
                                       {"commerce_revision", 1}});
  // The terms kept for the organization, under the names the operator's details page reads.
  for (const Json& terms : selectRows(backend, demo::kCommercialTermsTable, [&](const Json& r) {
         return textOf(r, "organization_id") == organization;
       })) {
    // Copied after the defaults, so a stored term with the same name as a default field takes its
    // place.
    for (const kit::JsonMember& member : terms["terms"].members()) snapshot.set(member.key, member.value);
  }
  return snapshot.build();
}

// Adds up the free places of the active programmes under each of the two keys; a key counts as
// open as long as at least one place remains.
Json programAvailability(const FakeBackend& backend) {
  std::int64_t beta = 0;
  std::int64_t early = 0;
  for (const Json& row : backend.rows(kPrograms).elements()) {
    // A draft or archived programme offers no places whatever its limit. Early access is seeded as
    // a draft, so it reads as closed with 0 remaining until its status becomes active.
    if (row["status"] != Json("active")) continue;
    // A missing or unusable limit counts as 0 places, so such a programme shows as closed and not
    // as unlimited.
    const std::int64_t places = kit::json::intIfWithin(row["max_approved_organizations"]).value_or(0);
    // Held at 0 so that an overfull programme cannot take places from another one with the same
    // key: 20 places and 22 members give 0, not -2.
    const std::int64_t remaining =
        std::max<std::int64_t>(0, places - programMembers(backend, textOf(row, "program_key")));
    if (row["program_key"] == Json("beta")) beta += remaining;
    if (row["program_key"] == Json("early_access")) early += remaining;
  }
  return Json{{"beta", Json{{"status", beta > 0 ? "open" : "closed"}, {"remaining", beta}}},
              {"early_access", Json{{"status", early > 0 ? "open" : "closed"}, {"remaining", early}}}};
}

// --- demo data ---

Json presetRow(const char* preset, const char* version, int presetRevision, int versionNumber, bool current,
               const char* key, const char* name, const char* category, const char* lifecycle,
               const char* visibility, Json modules, Json source, Json published) {
  // The source organization decides where the preset came from: with one, the row reads as made
  // from a questionnaire and gets a submission id; with null it reads as made by the platform
  // owner. Columns without an argument get defaults, which the seed overrides through with().
  return Json{{"preset_id", preset},
              {"version_id", version},
              {"preset_revision", presetRevision},
              {"version_revision", 1},
              {"is_current_version", current},
              {"stable_key", key},
              {"version_number", versionNumber},
              {"display_name", name},
              {"description", nullptr},
              {"category", category},
              {"creation_source", source.isNull() ? "platform_owner" : "questionnaire"},
              {"lifecycle", lifecycle},
              {"visibility", visibility},
              {"module_keys", std::move(modules)},
              {"source_organization_id", source},
              {"questionnaire_submission_id", source.isNull() ? Json(nullptr) : Json("qs-demo-1")},
              {"target_organization_ids", Json::array()},
              {"version_created_at", kCommercialSeededAt},
              {"version_created_by", demo::kPlatformOperatorId},
              {"published_at", std::move(published)},
              {"version_archived_at", nullptr},
              {"preset_archived_at", nullptr}};
}

// An order paid by bank transfer with no payment state; the seed lays other payment data over it
// through with(). The order number is used as the transfer title too.
Json orderRow(const char* id, const char* number, const char* status, int revision, Json proofs) {
  return Json{{"id", id},
              {"order_number", number},
              {"service_company_id", demo::kOrganizationId},
              {"service_companies", Json{{"name", "Serwis Termo"}}},
              {"status", status},
              {"payment_state", nullptr},
              {"payment_method", "bank_transfer"},
              {"commerce_revision", revision},
              {"currency", "PLN"},
              {"gross_total", 306.27},
              {"target_plan", "professional"},
              {"plan_code_snapshot", "professional"},
              {"plan_name_snapshot", "Profesjonalny"},
              {"billing_period", "monthly"},
              {"transfer_title", number},
              {"created_at", kCommercialSeededAt},
              {"payment_due_at", "2026-01-19T08:00:00Z"},
              {"subscription_order_payment_proofs", std::move(proofs)}};
}

// Sets whole tables and appends nothing, so what they held before does not show through. The rows
// are chosen so that the handlers' main answers, accepted and refused, can be reached from the
// demo data.
void seedCommercial(FakeBackend& backend) {
  backend.setTable(kGrants, Json::array());
  seedDiscounts(backend);
  backend.setTable(
      kOrders,
      Json::array(
          {orderRow("b4000000-0000-4000-8000-000000000001", "ZAM/2026/0001", "payment_proof_received", 2,
                    Json::array({Json{{"storage_path", "payment-proofs/zam-2026-0001.pdf"}}})),
           orderRow("b4000000-0000-4000-8000-000000000002", "ZAM/2026/0002", "pending_payment", 1,
                    Json::array()),
           // A proof kept on another host: the client refuses to open it.
           orderRow("b4000000-0000-4000-8000-000000000003", "ZAM/2026/0005", "payment_proof_received", 1,
                    Json::array({Json{{"storage_path", "https://files.example.com/zam-2026-0005.pdf"}}})),
           // Decided transfers: no buttons.
           orderRow("b4000000-0000-4000-8000-000000000004", "ZAM/2026/0006", "rejected", 3, Json::array()),
           orderRow("b4000000-0000-4000-8000-000000000005", "ZAM/2026/0007", "expired", 1, Json::array()),
           // A card payment the provider confirmed twice, one of them still to be resolved.
           with(orderRow("b4000000-0000-4000-8000-000000000006", "ZAM/2026/0008", "approved", 2,
                         Json::array()),
                {{"payment_method", "card"},
                 {"payment_state", "requires_resolution"},
                 {"adjustments", Json::array({Json{{"kind", "discount"}, {"amount_minor", -3063}}})},
                 {"provider_payments", Json::array({Json{{"id", "pay-demo-1"},
                                                         {"amount_minor", 30627},
                                                         {"currency", "PLN"},
                                                         {"state", "applied"}},
                                                    Json{{"id", "pay-demo-2"},
                                                         {"amount_minor", 27564},
                                                         {"currency", "PLN"},
                                                         {"state", "requires_resolution"}}})}})}));
  backend.setTable(kPaymentSettings,
                   Json::array({Json{{"recipient_name", "Talvaris Sp. z o.o."},
                                     {"bank_account_number", "PL61109010140000071219812874"},
                                     {"bank_name", "Bank Demo"},
                                     {"payment_due_days", 14},
                                     {"commerce_revision", 1}}}));
  const Json serviceModules =
      Json::array({"customers", "locations", "devices", "service_history", "maintenance"});
  // Rows of the same preset must be seeded with the same preset revision and only one current
  // version, as the handlers would leave them: both service rows stand at 2 and both rental rows
  // at 3.
  backend.setTable(
      kPresets,
      Json::array(
          {presetRow(kServicePresetId, kServicePresetVersion1, 2, 1, false, "service_cmms", "Serwis CMMS",
                     "ready", "published", "public_catalog", serviceModules, Json(nullptr),
                     Json(kCommercialSeededAt)),
           presetRow(kServicePresetId, kServicePresetVersion2, 2, 2, true, "service_cmms", "Serwis CMMS",
                     "ready", "draft", "owner_only",
                     Json::array({"customers", "locations", "devices", "service_history", "maintenance",
                                  "service_requests"}),
                     Json(nullptr), Json(nullptr)),
           presetRow(kIndividualPresetId, kIndividualPresetVersion, 1, 1, true, "termo_serwis",
                     "Serwis Termo: zestaw indywidualny", "individual", "draft", "owner_only",
                     Json::array({"customers", "devices"}), Json(demo::kOrganizationId), Json(nullptr)),
           // A ready preset published to chosen organizations, with an unused archived
           // version; an archived ready preset; an archived individual version.
           with(presetRow(kRentalPresetId, kRentalPresetVersion1, 3, 1, false, "wynajem_sprzetu",
                          "Wynajem sprzętu", "ready", "archived", "owner_only",
                          Json::array({"customers", "rentals"}), Json(nullptr), Json(nullptr)),
                {{"version_archived_at", Json(kCommercialSeededAt)}}),
           with(presetRow(kRentalPresetId, kRentalPresetVersion2, 3, 2, true, "wynajem_sprzetu",
                          "Wynajem sprzętu", "ready", "published", "selected_organizations",
                          Json::array({"customers", "rentals"}), Json(nullptr), Json(kCommercialSeededAt)),
                {{"target_organization_ids",
                  Json::array({demo::kOrganizationId, demo::kSecondOrganizationId})}}),
           with(presetRow(kArchivedPresetId, kArchivedPresetVersion, 2, 1, true, "stary_serwis",
                          "Stary serwis", "ready", "published", "public_catalog",
                          Json::array({"customers", "devices"}), Json(nullptr), Json(kCommercialSeededAt)),
                {{"preset_archived_at", Json(kCommercialSeededAt)}}),
           with(presetRow(kIndividualArchivedId, kIndividualArchivedVersion, 1, 1, true,
                          "chlodnie_indywidualny", "Chłodnie: zestaw indywidualny", "individual", "archived",
                          "owner_only", Json::array({"customers", "maintenance", "devices"}),
                          Json(demo::kSecondOrganizationId), Json(nullptr)),
                {{"version_archived_at", Json(kCommercialSeededAt)}})}));
  // The rows are not stored in display order: by display_order the rental plan (0) comes first,
  // then basic (1) and professional (2).
  backend.setTable(kPlans, Json::array({Json{{"id", "b1000000-0000-4000-8000-000000000001"},
                                             {"revision", 3},
                                             {"code", "professional"},
                                             {"name", "Profesjonalny"},
                                             {"publication_status", "published"},
                                             {"ever_published", true},
                                             {"pricing_model", "per_organization"},
                                             {"base_price", 249},
                                             {"currency", "PLN"},
                                             {"billing_period", "monthly"},
                                             {"included_organization_users", 10},
                                             {"additional_user_price", 19},
                                             {"display_order", 2},
                                             {"preset_version_id", kServicePresetVersion1},
                                             {"effective_from", kCommercialSeededAt},
                                             {"max_active_organization_users", 15},
                                             {"max_active_customers", 500},
                                             {"max_active_employees", 20},
                                             {"max_active_devices", 2000},
                                             {"max_active_projects", 50},
                                             {"resource_capacity_configured", true},
                                             {"max_active_resources", 100}},
                                        // A rental plan on the preset published to chosen organizations.
                                        Json{{"id", "b1000000-0000-4000-8000-000000000003"},
                                             {"revision", 1},
                                             {"code", "rental_start"},
                                             {"name", "Wynajem Start"},
                                             {"publication_status", "published"},
                                             {"ever_published", true},
                                             {"pricing_model", "per_organization"},
                                             {"base_price", 149.5},
                                             {"currency", "PLN"},
                                             {"billing_period", "monthly"},
                                             {"included_organization_users", 3},
                                             {"max_active_organization_users", 5},
                                             {"max_active_customers", 100},
                                             {"display_order", 0},
                                             {"preset_version_id", kRentalPresetVersion2}},
                                        Json{{"id", "b1000000-0000-4000-8000-000000000002"},
                                             {"revision", 1},
                                             {"code", "basic"},
                                             {"name", "Podstawowy"},
                                             {"publication_status", "draft"},
                                             {"ever_published", false},
                                             {"pricing_model", "per_organization"},
                                             {"base_price", 99},
                                             {"currency", "PLN"},
                                             {"billing_period", "monthly"},
                                             {"included_organization_users", 3},
                                             {"display_order", 1},
                                             {"preset_version_id", nullptr}}}));
  backend.setTable(kPrograms, Json::array({Json{{"id", "b2000000-0000-4000-8000-000000000001"},
                                                {"program_key", "beta"},
                                                {"name", "Program beta"},
                                                {"status", "active"},
                                                {"revision", 1},
                                                {"currency", "PLN"},
                                                {"duration_months", 6},
                                                {"max_approved_organizations", 20},
                                                {"beta_full_access", true}},
                                           // Early access opens through its offer and price form.
                                           Json{{"id", "b2000000-0000-4000-8000-000000000002"},
                                                {"program_key", "early_access"},
                                                {"name", "Early Access"},
                                                {"status", "draft"},
                                                {"revision", 1},
                                                {"final_price", 1490},
                                                {"currency", "PLN"},
                                                {"duration_months", 12},
                                                {"max_approved_organizations", 5},
                                                {"beta_full_access", false}}}));
  // The catalogue and the registry are filled in the same loop, so each seeded module_key has a
  // technical_key of the same name.
  kit::JsonArrayBuilder catalog;
  kit::JsonArrayBuilder registry;
  int order = 0;
  // The modules the pricing area sells on their own (devices, maintenance) are offered (to the organizations
  // they are distributed to); the rest are internal parts of the presets.
  const struct {
    const char* key;
    const char* name;
    bool offered;
  } defined[] = {{"customers", "Klienci", false},
                 {"locations", "Lokalizacje", false},
                 {"devices", "Urządzenia", true},
                 {"service_history", "Historia serwisu", false},
                 {"maintenance", "Przeglądy", true},
                 {"inventory", "Magazyn", false},
                 {"service_requests", "Zgłoszenia serwisowe", false}};
  for (const auto& [key, name, offered] : defined) {
    // The id has 36 characters, 37 with the closing zero, so it fits.
    char id[40];
    // The counter is raised before use and padded to twelve digits, so "customers" gets the id
    // ending in 000000000001 and "service_requests", the last, the one ending in 000000000007. The
    // same number then serves as the display order.
    std::snprintf(id, sizeof id, "b3000000-0000-4000-8000-%012d", ++order);
    catalog.push(Json{{"id", id},
                      {"module_key", key},
                      {"name", name},
                      {"category", "standard"},
                      {"lifecycle_status", offered ? "active" : "internal"},
                      {"visibility", "selected_organizations"},
                      {"module_type", "standard"},
                      {"display_order", order},
                      {"revision", 1}});
    registry.push(Json{{"technical_key", key},
                       {"item_kind", "module"},
                       {"technical_module_type", "standard"},
                       {"contract_version", "1"},
                       {"retired_at", nullptr}});
  }
  backend.setTable(kCatalog, std::move(catalog).build());
  backend.setTable(kRegistry, std::move(registry).build());
  // Points at the seventh module by its generated id, which is "service_requests". Reordering the
  // list above, or adding an entry before it, would move this target to another module.
  backend.setTable(kTargets, Json::array({Json{{"module_id", "b3000000-0000-4000-8000-000000000007"},
                                               {"service_company_id", demo::kOrganizationId}}}));
}

// Binds the area's handlers to their RPC and function names. Handlers that return a value are
// registered directly; those that return nothing are wrapped in a lambda that answers null. The
// lambdas run after this function has returned, so they capture a pointer to the backend by value.
void installCommercial(FakeBackend& backend) {
  FakeBackend* b = &backend;
  onAreaRpc(backend, "issue_commerce_step_up_grant", issueGrant);
  onAreaRpc(backend, "execute_commerce_command", executeCommand);
  // Returns the version rows as they are stored, archived presets and older versions included; any
  // filtering or grouping is left to the reader.
  backend.onRpc("list_platform_module_presets_for_owner", [b](const Json&, const CallContext& context) {
    requirePlatformOwner(*b, context);
    return b->rows(kPresets);
  });
  backend.onRpc("create_platform_module_preset_draft", [b](const Json& params, const CallContext& context) {
    createDraft(*b, context, params);
    return Json(nullptr);
  });
  backend.onRpc("update_platform_module_preset_draft", [b](const Json& params, const CallContext& context) {
    updateDraft(*b, context, params);
    return Json(nullptr);
  });
  onAreaRpc(backend, "create_next_platform_module_preset_version", createNextVersion);
  backend.onRpc("publish_platform_module_preset_version",
                [b](const Json& params, const CallContext& context) {
                  publishVersion(*b, context, params);
                  return Json(nullptr);
                });
  backend.onRpc("archive_platform_module_preset", [b](const Json& params, const CallContext& context) {
    archivePreset(*b, context, params);
    return Json(nullptr);
  });
  backend.onRpc("archive_platform_module_preset_version",
                [b](const Json& params, const CallContext& context) {
                  archiveVersion(*b, context, params);
                  return Json(nullptr);
                });
  // Takes the same fields as execute_commerce_command, but as a JSON body. A body that does not
  // parse or is not an object is answered with 400 before the grant is looked at.
  backend.onFunction(kFinancialFunction, [b](const kit::http::Request& request, const CallContext& context) {
    const std::optional<Json> body = kit::json::tryParse(request.body);
    if (!body || !body->isObject()) return FakeBackend::jsonResponse(400, Json{{"error", "invalid body"}});
    try {
      // Runs before the command's name is judged, so the name is known to be text by then. The
      // test after it keeps a valid grant for another command, such as plan.save, from being
      // treated as a refund.
      requireGrant(*b, context, *body);
      const std::string command = textOf(*body, "command_input");
      if (command != "payment.proof" && command != "payment.refund")
        refuse("22023", "not a financial command");
      return FakeBackend::jsonResponse(
          200, financialAction(*b, command, (*body)["parameters_input"], (*body)["expected_revision_input"]));
    } catch (const kit::backend::BackendError& e) {
      // An RPC refusal carries its code directly, but a function answers with an HTTP status, so
      // the codes are mapped: a changed revision gives 409, missing rights or sign-in give 403,
      // and the rest give 400. Refunding an order that is not approved is 55000 and so arrives as
      // 400, with the original code kept in the body.
      const int status = e.code() == "40001"                             ? 409
                         : e.code() == "42501" || e.code() == "PGRST301" ? 403
                                                                         : 400;
      return FakeBackend::jsonResponse(status, Json{{"error", e.what()}, {"code", e.code()}});
    }
  });
  backend.onRpc("save_platform_module_catalog_item_for_owner",
                [b](const Json& params, const CallContext& context) {
                  saveCatalogItem(*b, context, params);
                  return Json(nullptr);
                });
  // Public: the sign-up pages read it before anyone signs in.
  backend.onRpc("get_public_commercial_program_availability",
                [b](const Json&, const CallContext&) { return programAvailability(*b); });
  onAreaRpc(backend, "get_platform_module_distribution_targets_for_owner", distributionTargets);
  onAreaRpc(backend, "get_organization_commercial_snapshot_for_owner", commercialSnapshot);
  onAreaRpc(backend, "get_commerce_discount_administration", discountAdministration);
}

}  // namespace

// The command's name is ignored: every command needs a second factor. issueGrant and requireGrant
// both ask this function, so the two halves of the pair cannot disagree about it.
bool commandRequiresSecondFactor(const std::string&) {
  return true;
}

// Only the exact level "aal2" passes; any other value, an empty one included, is refused with
// 42501, which the financial function turns into a 403.
void requireSecondFactor(const CallContext& context) {
  if (context.aal != "aal2") refuse("42501", "a second factor is required");
}

// The seed and install functions are private to this file, so this pair of pointers is how the
// rest of the program reaches them.
LocalArea commercialArea() {
  return {.name = "commercial", .seed = seedCommercial, .install = installCommercial};
}

}  // namespace talvaris::localbackend
