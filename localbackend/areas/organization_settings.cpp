// The organization settings area: the configuration command over the demo organization's module rows,
// project numbering, the file budget and the logo, each call checked as the hosted service checks it.
#include <set>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kModuleRows = "organization_module_configurations";  // the accounts area's
// One row per organization. Its number is the guard for both configuration commands: they compare
// it before writing and raise it afterwards.
constexpr const char* kConfigurationVersions = "organization_configuration_versions";
constexpr const char* kNumbering = "entity_numbering_policies";
constexpr const char* kFileBudgets = "organization_file_budgets";
constexpr const char* kLogos = "organization_logos";  // the directory of the accounts area reads it
constexpr const char* kLogoBucket = kOrganizationLogoBucket;
// 2 MiB (2 × 1024 × 1024). A body of exactly this size is still accepted.
constexpr std::size_t kLogoMaxBytes = 2097152;

// Accepts lowercase ASCII letters, digits and underscores, and refuses an empty text:
// "work_orders" passes, "Work-Orders" does not.
bool moduleKeyText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Matches the tables keyed by service_company_id. Logo rows have no such column and are matched by
// their id instead.
bool ofOrganization(const Json& row, const std::string& organization) {
  return textOf(row, "service_company_id") == organization;
}

// An organization without a row counts as version 1, the same number the demo organization is
// seeded with. Reading does not create the row; bumpConfigurationVersion does that at the first
// change.
std::int64_t configurationVersionOf(const FakeBackend& backend, const std::string& organization) {
  const auto rows = selectRows(backend, kConfigurationVersions,
                               [&](const Json& row) { return ofOrganization(row, organization); });
  return rows.empty() ? 1 : rows[0]["version"].asInt();
}

// How the organization's modules were assigned: "commercial" (the default), "internal" or "none", with the
// commercial preset when there is one.
Json assignmentOf(const FakeBackend& backend, const std::string& organization) {
  const auto rows = selectRows(backend, demo::kConfigurationAssignmentsTable,
                               [&](const Json& row) { return ofOrganization(row, organization); });
  // The fallback below is only an answer and is not stored. Because it says "commercial", an
  // organization without a row is also closed to replaceConfiguredModules.
  if (!rows.empty()) return rows[0];
  return Json{{"service_company_id", organization},
              {"assignment_kind", "commercial"},
              {"preset_key", nullptr},
              {"preset_version", nullptr}};
}

// Whether the organization's modules follow its owner access (the people area keeps it).
bool ownerAccessActiveFor(const FakeBackend& backend, const std::string& organization) {
  // The table belongs to another area, which need not be installed. Without it no organization
  // counts as being under owner access.
  if (!backend.hasTable(demo::kOwnerAccessTable)) return false;
  const auto rows = selectRows(backend, demo::kOwnerAccessTable, [&](const Json& row) {
    return textOf(row, "organizationId") == organization;
  });
  // Only a literal true counts; a null or a text in the column means inactive.
  return !rows.empty() && rows[0]["active"] == Json(true);
}

bool organizationKnown(const FakeBackend& backend, const std::string& organization) {
  return !selectRows(backend, "service_companies", [&](const Json& row) {
            return textOf(row, "id") == organization;
          }).empty();
}

// Takes the version the caller has read and compared, so it must run after that check and once per
// command. With no row yet, version 1 was assumed and a row with 2 is appended; the next command
// then has to send "v2".
void bumpConfigurationVersion(FakeBackend& backend, const std::string& organization, std::int64_t version) {
  if (updateRows(
          backend, kConfigurationVersions, [&](const Json& row) { return ofOrganization(row, organization); },
          [&](Json row) { return withColumn(std::move(row), "version", version + 1); }) == 0) {
    appendRow(backend, kConfigurationVersions,
              Json{{"id", organization}, {"service_company_id", organization}, {"version", version + 1}});
  }
}

// The organization's owner reads its configuration; the platform operator reads any organization's.
Json configurationReadOf(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  // The operator needs no membership, so for that account the organization's existence is checked
  // instead and an unknown one gives P0002. Everyone else, including a caller without a session,
  // goes through requireMember, which admits the owner role only.
  if (context.userId && isPlatformOwner(backend, *context.userId)) {
    if (!organizationKnown(backend, organization)) refuse("P0002", "no service company " + organization);
  } else {
    requireMember(backend, context, organization, {"owner"});
  }
  kit::JsonArrayBuilder modules;
  for (const Json& row :
       selectRows(backend, kModuleRows, [&](const Json& r) { return ofOrganization(r, organization); })) {
    modules.push(moduleEntitlementJson(row));
  }
  const std::int64_t version = configurationVersionOf(backend, organization);
  // Assignment and owner access are read separately because the reply reports both: under active
  // owner access configurationSource says "owner_access", while assignmentKind still gives the
  // stored assignment.
  const Json assignment = assignmentOf(backend, organization);
  const bool ownerAccess = ownerAccessActiveFor(backend, organization);
  // Stays empty if the organization has no row in service_companies.
  std::string name;
  for (const Json& row : selectRows(backend, "service_companies",
                                    [&](const Json& r) { return textOf(r, "id") == organization; }))
    name = textOf(row, "name");
  // The version goes out as text, "v3" for 3. Clients must send that exact text back as the
  // expected version of their next command.
  return Json{{"organizationId", organization},
              {"organizationName", name},
              {"assignmentKind", assignment["assignment_kind"]},
              {"configurationSource", ownerAccess ? Json("owner_access") : assignment["assignment_kind"]},
              {"ownerAccessActive", ownerAccess},
              {"moduleConfigurationVersion", 1},
              {"configurationVersion", "v" + std::to_string(version)},
              {"currentSnapshotId", nullptr},
              {"presetKey", assignment["preset_key"]},
              {"presetVersion", assignment["preset_version"]},
              {"modules", modules.build()}};
}

// The platform operator replaces an organization's configured modules with an internal set; a commercial
// configuration or one under owner access is not replaced.
Json replaceConfiguredModules(FakeBackend& backend, const CallContext& context, const Json& params,
                              const std::string& organization) {
  // The operator check comes first, so another account learns nothing about whether the
  // organization exists or how it is configured.
  requirePlatformOwner(backend, context);
  if (!organizationKnown(backend, organization)) refuse("P0002", "no service company " + organization);
  if (textOf(assignmentOf(backend, organization), "assignment_kind") == "commercial")
    refuse("22023", "a commercial configuration is not replaced by an internal set");
  if (ownerAccessActiveFor(backend, organization)) refuse("22023", "the configuration follows owner access");
  const std::int64_t version = configurationVersionOf(backend, organization);
  // The comparison is on text: at version 3 only "v3" passes, while "3" or an older "v2" is
  // refused with 40001.
  if (requiredTextParam(params, "expected_configuration_version_input") != "v" + std::to_string(version))
    refuse("40001", "configuration version changed");
  // An empty array is valid and switches off the configuration of every module the organization
  // has.
  const Json* keys = params.find("module_keys_input");
  if (keys == nullptr || !keys->isArray()) refuse("22023", "module_keys_input required");
  // A set, so a key sent twice yields one row. All keys are checked before the first write; one
  // malformed key refuses the command with nothing changed.
  std::set<std::string> wanted;
  for (const Json& key : keys->elements()) {
    if (!key.isString() || !moduleKeyText(key.asString())) refuse("22023", "module keys");
    wanted.insert(std::string(key.asString()));
  }
  // Filled by the edit callback below as it passes over the organization's rows, so it is complete
  // only once updateRows has returned.
  std::set<std::string> stored;
  // Modules outside the wanted set keep their row and lose only the two flags; commercial and
  // owner entitlements and the recorded preference are untouched. With calendar and costs stored
  // and costs and fleet wanted, calendar is switched off, costs on, and fleet is appended by the
  // loop below.
  updateRows(
      backend, kModuleRows, [&](const Json& row) { return ofOrganization(row, organization); },
      [&](Json row) {
        // The key is copied before the row is moved from in the calls below.
        const std::string key = textOf(row, "module_key");
        stored.insert(key);
        row = withColumn(std::move(row), "is_configured", wanted.contains(key));
        return withColumn(std::move(row), "configuration_entitled", wanted.contains(key));
      });
  // A module new to the organization is entitled through the configuration alone. Its preference
  // starts as enabled but not recorded, meaning that nobody has chosen it yet.
  for (const std::string& key : wanted) {
    if (stored.contains(key)) continue;
    appendRow(backend, kModuleRows,
              Json{{"id", kit::uuidV4()},
                   {"service_company_id", organization},
                   {"module_key", key},
                   {"commercially_entitled", false},
                   {"owner_entitled", false},
                   {"configuration_entitled", true},
                   {"read_only_entitled", false},
                   {"is_configured", true},
                   {"preference_recorded", false},
                   {"preference_enabled", true}});
  }
  // Replaces the whole assignment row, so a former preset key and version do not survive beside
  // the "internal" kind, nor do any further columns.
  const Json assignment{{"service_company_id", organization},
                        {"assignment_kind", "internal"},
                        {"preset_key", nullptr},
                        {"preset_version", nullptr}};
  if (updateRows(
          backend, demo::kConfigurationAssignmentsTable,
          [&](const Json& row) { return ofOrganization(row, organization); },
          [&](Json) { return assignment; }) == 0)
    appendRow(backend, demo::kConfigurationAssignmentsTable, assignment);
  // Comes after all refusals and writes, so a refused command leaves the version as it was and the
  // client may retry with the same one.
  bumpConfigurationVersion(backend, organization, version);
  return Json(nullptr);
}

// Both commands share one call but not one permission: replacing the set is for the operator,
// setting a preference for the organization's owner.
Json applyConfiguration(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string kind = requiredTextParam(params, "command_kind_input");
  // Dispatched before requireMember below, which would turn away an operator who is not a member
  // of the organization.
  if (kind == "replaceConfiguredModules")
    return replaceConfiguredModules(backend, context, params, organization);
  if (kind != "setModulePreference") refuse("22023", "unknown command kind");
  requireMember(backend, context, organization, {"owner"});
  const std::int64_t version = configurationVersionOf(backend, organization);
  // Of two owners who both read "v4", the first to save moves the row to 5; the second still sends
  // "v4", gets 40001 and has to read again.
  if (requiredTextParam(params, "expected_configuration_version_input") != "v" + std::to_string(version)) {
    refuse("40001", "configuration version changed");
  }
  const std::string moduleKey = requiredTextParam(params, "module_key_input");
  const Json* enabled = params.find("preference_enabled_input");
  // Only a JSON boolean is accepted; the text "true" is refused.
  if (enabled == nullptr || !enabled->isBool()) refuse("22023", "preference_enabled_input required");
  const int changed = updateRows(
      backend, kModuleRows,
      [&](const Json& row) {
        return ofOrganization(row, organization) && textOf(row, "module_key") == moduleKey;
      },
      [&](Json row) {
        row = withColumn(std::move(row), "preference_recorded", true);
        row = withColumn(std::move(row), "preference_enabled", *enabled);
        // Switching a module on also marks it configured. Switching it off leaves is_configured
        // alone, so the module stays in the set with its preference off.
        if (enabled->asBool()) row = withColumn(std::move(row), "is_configured", true);
        return row;
      });
  // No match means the organization has no row for this module, so nothing was written and
  // refusing here is still clean of side effects. The version is not raised in that case.
  if (changed == 0) refuse("22023", "unknown module");
  bumpConfigurationVersion(backend, organization, version);
  return Json(nullptr);
}

// Without a stored row the defaults carry revision 0, so the first save has to expect 0 and stores
// 1. The id is the organization's own, which setNumbering keeps when it appends the row.
Json numberingRowOf(const FakeBackend& backend, const std::string& organization) {
  const auto rows =
      selectRows(backend, kNumbering, [&](const Json& row) { return ofOrganization(row, organization); });
  if (!rows.empty()) return rows[0];
  return Json{{"id", organization},
              {"service_company_id", organization},
              {"revision", 0},
              {"automatic", true},
              {"prefix", "R-"},
              {"padding", 6},
              {"last_request_id", nullptr}};
}

// Shared by the read and the write, so both answer in the same shape. The last request id stays
// internal.
Json numberingReply(const Json& row) {
  return Json{{"organizationId", row["service_company_id"]},
              {"entityType", "projects"},
              {"schemaVersion", 1},
              {"revision", row["revision"]},
              {"automatic", row["automatic"]},
              {"prefix", row["prefix"]},
              {"padding", row["padding"]}};
}

// Up to 24 bytes of ASCII letters, digits, space and . / _ - are allowed. "PRJ-" passes and so
// does an empty prefix; a letter such as "Ł" fails, because its bytes lie outside the ranges.
bool isNumberingPrefix(std::string_view prefix) {
  if (prefix.size() > 24) return false;
  for (char c : prefix) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '.' || c == '/' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Works in a fixed order: permission, repeated request, revision, values, then the write. Only the
// latest request id is kept, so an older request sent again is judged by its revision like a new
// one.
Json setNumbering(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireMember(backend, context, organization, {"owner"});
  if (requiredTextParam(params, "entity_type_input") != "projects") refuse("22023", "entity type");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  const Json current = numberingRowOf(backend, organization);
  // A repeat of the request already stored answers what it stored.
  if (textOf(current, "last_request_id") == requestId) return numberingReply(current);
  // Must follow the repeat check: a resent request still carries the old revision and would be
  // refused here although it was stored. A value that is not an integer gives an empty optional,
  // which equals no revision, so it ends in 40001 too.
  if (kit::json::intIfWithin(params["expected_revision_input"]) != current["revision"].asInt()) {
    refuse("40001", "numbering revision changed");
  }
  const Json* automatic = params.find("automatic_input");
  const Json* prefix = params.find("prefix_input");
  const Json* padding = params.find("padding_input");
  // The pointer tests stand before the dereferences they protect, and the short circuit depends on
  // that order. Padding has to be an integer from 1 to 12.
  if (automatic == nullptr || !automatic->isBool() || prefix == nullptr || !prefix->isString() ||
      !isNumberingPrefix(prefix->asString()) || padding == nullptr ||
      !kit::json::intIfWithin(*padding, 1, 12)) {
    refuse("22023", "numbering values");
  }
  // Starts from the current row so that the id and the organization columns carry over. Saving
  // over the demo row takes its revision from 1 to 2.
  kit::JsonObjectBuilder stored(current);
  stored.set("revision", current["revision"].asInt() + 1);
  stored.set("automatic", *automatic);
  stored.set("prefix", *prefix);
  stored.set("padding", *padding);
  stored.set("last_request_id", requestId);
  const Json row = stored.build();
  // Updates the organization's row, or appends it when the defaults of numberingRowOf were the
  // starting point.
  if (updateRows(
          backend, kNumbering, [&](const Json& r) { return ofOrganization(r, organization); },
          [&](Json) { return row; }) == 0) {
    appendRow(backend, kNumbering, row);
  }
  return numberingReply(row);
}

// A null limit reads as "unconfigured", a limit equal to the retained bytes as "exhausted". The
// demo row, with 1250000000 of 5000000000 bytes retained, is "available".
Json budgetReply(const Json& row) {
  kit::JsonObjectBuilder reply;
  const bool configured = !row["limit_bytes"].isNull();
  const std::int64_t retained = row["retained_bytes"].asInt();
  reply.set("status", !configured ? "unconfigured"
                                  : (retained == row["limit_bytes"].asInt() ? "exhausted" : "available"));
  reply.set("limitBytes", row["limit_bytes"]);
  reply.set("retainedBytes", retained);
  reply.set("revision", row["revision"]);
  return reply.build();
}

// The fallback has a null limit rather than zero, which is how budgetReply tells an organization
// without a budget from one with a limit. Its revision 0 is what the first save must expect.
Json budgetRowOf(const FakeBackend& backend, const std::string& organization) {
  const auto rows =
      selectRows(backend, kFileBudgets, [&](const Json& row) { return ofOrganization(row, organization); });
  if (!rows.empty()) return rows[0];
  return Json{{"id", organization},     {"service_company_id", organization},
              {"limit_bytes", nullptr}, {"retained_bytes", 0},
              {"revision", 0},          {"last_request_id", nullptr}};
}

// Follows the same request and revision protocol as setNumbering, but for the operator, who is
// checked before any parameter is read.
Json setFileBudget(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  const Json current = budgetRowOf(backend, organization);
  // Answers a repeated request from the stored row before the revision is compared, as the repeat
  // still names the revision it has already replaced.
  if (textOf(current, "last_request_id") == requestId) return budgetReply(current);
  if (kit::json::intIfWithin(params["expected_revision_input"]) != current["revision"].asInt()) {
    refuse("40001", "budget revision changed");
  }
  const Json* limit = params.find("limit_bytes_input");
  const std::string reason = requiredTextParam(params, "reason_input");
  // The lower bound of 1 rules out zero, and null is no integer, so a configured budget cannot be
  // set back to "unconfigured" through this call.
  const std::optional<std::int64_t> bytes = limit ? kit::json::intIfWithin(*limit, 1) : std::nullopt;
  // The limit may not fall below what is already retained: for the demo row 1250000000 is accepted
  // and reads as exhausted, 1249999999 is refused. The reason needs at least three bytes.
  if (!bytes || *bytes < current["retained_bytes"].asInt() || reason.size() < 3) {
    refuse("22023", "budget values");
  }
  // Built on the current row, so retained_bytes is carried over; the caller cannot set it.
  kit::JsonObjectBuilder stored(current);
  stored.set("limit_bytes", *limit);
  stored.set("revision", current["revision"].asInt() + 1);
  stored.set("last_request_id", requestId);
  // Kept on the row only; budgetReply does not return it.
  stored.set("reason", reason);
  const Json row = stored.build();
  if (updateRows(
          backend, kFileBudgets, [&](const Json& r) { return ofOrganization(r, organization); },
          [&](Json) { return row; }) == 0) {
    appendRow(backend, kFileBudgets, row);
  }
  return budgetReply(row);
}

// The organization's logo row: asset (null without a logo), version and the stored object's name.
Json logoRowOf(const FakeBackend& backend, const std::string& organization) {
  // Logo rows use the organization's id as their own. Without a row the version is 0, so the first
  // upload must send 0 as its expected revision.
  const auto rows =
      selectRows(backend, kLogos, [&](const Json& row) { return textOf(row, "id") == organization; });
  if (!rows.empty()) return rows[0];
  return Json{{"id", organization}, {"asset_id", nullptr}, {"version", 0}, {"object_name", nullptr}};
}

// Replaces the stored row as a whole, so callers have to pass all four columns; one left out would
// be gone from the table.
void storeLogoRow(FakeBackend& backend, const Json& row) {
  const std::string organization = textOf(row, "id");
  if (updateRows(
          backend, kLogos, [&](const Json& r) { return textOf(r, "id") == organization; },
          [&](Json) { return row; }) == 0) {
    appendRow(backend, kLogos, row);
  }
}

// The upload is an HTTP function, so its refusals are a status and an error body, not the database
// codes that refuse gives to the RPC calls.
kit::http::Response logoRefusal(int status, const std::string& message) {
  return FakeBackend::jsonResponse(status, Json{{"error", message}});
}

// The upload: the owner sends the raw bytes against the version the directory announced.
kit::http::Response uploadLogo(FakeBackend& backend, const kit::http::Request& request,
                               const CallContext& context) {
  // Checks run from the caller to the content: 401 without a session, 403 for anyone but the
  // owner, 400 for a malformed revision, 409 for an outdated one, 413 for the size. Nothing is
  // stored before the last of them has passed.
  if (!context.userId) return logoRefusal(401, "the request needs a signed-in user");
  const std::string organization = request.headers.get("x-organization-id").value_or("");
  // An absent organization header arrives as an empty text and is answered like a lack of rights.
  if (organization.empty() || membershipOf(backend, *context.userId, organization).role != "owner") {
    return logoRefusal(403, "only the organization's owner changes its logo");
  }
  const std::string expectedText = request.headers.get("x-expected-revision").value_or("");
  const Json current = logoRowOf(backend, organization);
  // Digits only, so no sign or space gets through, and at most 18 of them: the largest,
  // 999999999999999999, still fits a signed 64-bit number, so std::stoll below cannot throw.
  if (expectedText.empty() || expectedText.size() > 18 ||
      expectedText.find_first_not_of("0123456789") != std::string::npos) {
    return logoRefusal(400, "x-expected-revision must be a decimal version");
  }
  if (std::stoll(expectedText) != current["version"].asInt()) return logoRefusal(409, "logo version changed");
  // An empty body shares the 413 of one that is too large.
  if (request.body.empty() || request.body.size() > kLogoMaxBytes) return logoRefusal(413, "logo size");
  // The version continues from the current row. Replacing version 3 gives 4, and the object's name
  // ends in "-4" after the new asset id, so an upload does not write over the object of an earlier
  // one.
  const std::int64_t version = current["version"].asInt() + 1;
  const std::string asset = kit::uuidV4();
  const std::string objectName = organization + "/" + asset + "-" + std::to_string(version);
  // The bytes are stored before the row that names them, so the row does not point at an object
  // that is not there yet.
  backend.putObject(kLogoBucket, objectName, request.body);
  storeLogoRow(
      backend,
      Json{{"id", organization}, {"asset_id", asset}, {"version", version}, {"object_name", objectName}});
  return FakeBackend::jsonResponse(200, Json{{"assetId", asset}, {"version", version}});
}

// Clears the asset but keeps the row. The call also succeeds for an organization that has no logo,
// and raises its version as well.
Json removeLogo(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireMember(backend, context, organization, {"owner"});
  const Json current = logoRowOf(backend, organization);
  const std::optional<std::int64_t> expected = kit::json::intIfWithin(params["expected_revision_input"]);
  // Unlike the numbering and budget calls, a value that is no integer is told apart from an
  // outdated one: 22023 here, 40001 below.
  if (!expected) refuse("22023", "expected_revision_input required");
  if (*expected != current["version"].asInt()) refuse("40001", "logo version changed");
  // The version goes up on removal too, so it does not start again at 0: after removing version 4
  // the next upload has to expect 5, and a client still holding 4 gets 409.
  storeLogoRow(backend, Json{{"id", organization},
                             {"asset_id", nullptr},
                             {"version", current["version"].asInt() + 1},
                             {"object_name", nullptr}});
  return Json(nullptr);
}

// Members read their organization's current asset; another asset id is not found.
Json logoAssetOf(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  // The only call here that also admits the customer role; changing the logo stays with the owner.
  requireMember(backend, context, organization, {"owner", "member", "customer"});
  const std::string asset = requiredTextParam(params, "asset_id_input");
  const Json current = logoRowOf(backend, organization);
  // A client that still holds the id of a replaced logo gets P0002 instead of the new picture
  // under the old id.
  if (textOf(current, "asset_id") != asset) refuse("P0002", "logo asset not found");
  return Json{{"version", current["version"]}, {"objectName", current["object_name"]}};
}

// Only the demo organization gets rows; others are served by the fallbacks of the row readers
// above. No logo is seeded, so its version starts at 0.
void seedOrganizationSettings(FakeBackend& backend) {
  const std::string organization = demo::kOrganizationId;
  backend.setTable(
      kConfigurationVersions,
      Json::array({Json{{"id", organization}, {"service_company_id", organization}, {"version", 1}}}));
  // Differs from the fallback in revision, prefix and padding ("PRJ-" and 5 against "R-" and 6),
  // which makes a stored policy distinguishable from the default.
  backend.setTable(kNumbering, Json::array({Json{{"id", organization},
                                                 {"service_company_id", organization},
                                                 {"revision", 1},
                                                 {"automatic", true},
                                                 {"prefix", "PRJ-"},
                                                 {"padding", 5},
                                                 {"last_request_id", nullptr}}}));
  backend.setTable(kFileBudgets, Json::array({Json{{"id", organization},
                                                   {"service_company_id", organization},
                                                   {"limit_bytes", 5000000000},
                                                   {"retained_bytes", 1250000000},
                                                   {"revision", 1},
                                                   {"last_request_id", nullptr}}}));
}

void installOrganizationSettings(FakeBackend& backend) {
  // The handlers run long after this function has returned, so they capture the pointer by value
  // and rely on the backend outliving them.
  FakeBackend* b = &backend;
  backend.onRpc("get_organization_configuration_command_read",
                [b](const Json& params, const CallContext& context) {
                  return configurationReadOf(*b, context, params);
                });
  backend.onRpc("apply_organization_configuration_command",
                [b](const Json& params, const CallContext& context) {
                  return applyConfiguration(*b, context, params);
                });
  // Asks for a membership without naming the owner role, whereas set_my_entity_numbering insists
  // on it.
  backend.onRpc("get_my_entity_numbering", [b](const Json& params, const CallContext& context) {
    const std::string organization = requiredTextParam(params, "organization_id_input");
    requireMember(*b, context, organization);
    if (requiredTextParam(params, "entity_type_input") != "projects") refuse("22023", "entity type");
    return numberingReply(numberingRowOf(*b, organization));
  });
  backend.onRpc("set_my_entity_numbering", [b](const Json& params, const CallContext& context) {
    return setNumbering(*b, context, params);
  });
  // Does not check that the organization exists: an unknown id gets the fallback row and reads as
  // "unconfigured" with revision 0.
  backend.onRpc("get_organization_file_budget_admin", [b](const Json& params, const CallContext& context) {
    requirePlatformOwner(*b, context);
    return budgetReply(budgetRowOf(*b, requiredTextParam(params, "organization_id_input")));
  });
  backend.onRpc("set_organization_file_budget", [b](const Json& params, const CallContext& context) {
    return setFileBudget(*b, context, params);
  });
  // Registered as a function because the upload needs the raw request: the image is the body, and
  // the organization and expected revision travel in headers.
  backend.onFunction("organization-logo", [b](const kit::http::Request& request, const CallContext& context) {
    return uploadLogo(*b, request, context);
  });
  backend.onRpc("remove_my_organization_logo", [b](const Json& params, const CallContext& context) {
    return removeLogo(*b, context, params);
  });
  backend.onRpc("get_my_organization_logo_asset", [b](const Json& params, const CallContext& context) {
    return logoAssetOf(*b, context, params);
  });
}

}  // namespace

// The module rows that the configuration commands edit are not seeded here but belong to the
// accounts area, so this area depends on that one being installed.
LocalArea organizationSettingsArea() {
  return {.name = "organization_settings",
          .seed = seedOrganizationSettings,
          .install = installOrganizationSettings};
}

}  // namespace talvaris::localbackend
