// The platform operator's administration: the organizations' register writes (create, edit, approve,
// suspend, reactivate or restore, archive), the list of personal accounts, and demo organizations in every
// state and personal accounts with gaps, the assignment of an owner to an organization, and the commercial
// terms the operator's details page reads. Every call is the operator's only; a status change that no
// longer fits the organization's state is a conflict, and an organization with an open rental is not
// archived.
#include <string>

#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/platform_operations.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/platform_admin/model/platform_admin_refusals.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Binds the platform operator's calls to handlers on the fake backend and fills the backend with
// demo rows. The seed step appends rows to the tables, and the handlers read and rewrite those
// same tables, so the tables are the state the calls share. A handler confirms the operator before
// it looks at a parameter or a row. Edits and status changes go through changeCompany, which finds
// the company, lets a check refuse it and then applies a change function; creation, the account
// list and the owner assignment carry out their own steps.
constexpr const char* kCompanies = "service_companies";
constexpr const char* kProfiles = "profiles";
constexpr const char* kOperatorMemberships = "organization_memberships";
// Fixed rather than taken from the clock, so the archived supplier, part and organization carry
// the same archive time on every run.
constexpr const char* kPlatformSeededAt = "2026-01-05T08:00:00.000000Z";

// The refusal codes the register tells apart, from the client's table.
std::string refusalCode(std::string_view textKey) {
  // The table is searched by text key, from the client's wording back to the code, and the first
  // match wins. Sharing the client's table keeps the codes sent here equal to the ones the client
  // recognizes.
  for (const platform_admin::RefusalText& known : platform_admin::kOrganizationRefusalCodes) {
    if (known.textKey == textKey) return std::string(known.refusal);
  }
  // A key that the table lacks still gives a usable refusal, but a general one that no longer
  // tells the cases apart.
  return "P0001";
}

// Anything but text becomes null instead of a refusal: an absent field, a null and a number such
// as 123 are all stored as null.
Json platformTextOrNull(const Json& params, const char* name) {
  const Json* value = params.isObject() ? params.find(name) : nullptr;
  return value != nullptr && value->isString() ? *value : Json(nullptr);
}

// Writes the editable columns over whatever the builder already holds. Creation passes a builder
// with the id and status set; an edit passes one made from the stored row, so its id, status,
// archive date and creation time survive. Every editable column is set on each call, so an edit
// that leaves out tax_number clears it, and one that leaves out the demo flag stores false.
Json companyFields(const Json& params, kit::JsonObjectBuilder row) {
  row.set("name", Json(requiredTextParam(params, "company_name")));
  row.set("tax_number", platformTextOrNull(params, "tax_number"));
  row.set("email", platformTextOrNull(params, "company_email"));
  row.set("phone", platformTextOrNull(params, "company_phone"));
  const Json* demoFlag = params.find("demo");
  row.set("is_demo", demoFlag != nullptr && demoFlag->isBool() && demoFlag->asBool());
  row.set("updated_at", nowIso());
  return row.build();
}

// The operator's change of one company, which must exist; `check` may refuse it as it stands.
void changeCompany(FakeBackend& backend, const CallContext& context, const Json& params,
                   const std::function<void(const Json&)>& check, const std::function<Json(Json)>& change) {
  // The operator check comes first, so another caller gets the denial and learns nothing about
  // whether the company exists or the parameters are complete.
  requirePlatformOwner(backend, context);
  const std::string company = requiredTextParam(params, "company_id");
  const std::vector<Json> found =
      selectRows(backend, kCompanies, [&](const Json& row) { return textOf(row, "id") == company; });
  // The code below takes the first row found, so it depends on this refusal ending the call.
  if (found.empty()) refuse("P0002", "no service company " + company);
  // The edit and the reactivation pass an empty function here, and calling an empty std::function
  // throws. The check runs before any write, so a refused change leaves the row as it was.
  if (check) check(found.front());
  // The change function receives the stored row and returns the row to keep. The functions passed
  // in this file start from that row, so the columns they do not set stay as they are.
  updateRows(
      backend, kCompanies, [&](const Json& row) { return textOf(row, "id") == company; }, change);
}

// Being archived is a matter of the date alone; the status column of an archived company still
// says active or suspended.
bool archived(const Json& company) {
  return !company["archived_at"].isNull();
}

bool hasOpenRental(const FakeBackend& backend, const std::string& company) {
  // The rentals table belongs to the rental data and may not exist in a backend set up without it;
  // then there is nothing that could hold the archiving back.
  if (!backend.hasTable("rentals")) return false;
  // Rentals name their organization in organizationId, not in service_company_id as the
  // memberships do. Only reserved and issued count as open, so a rental in another status does not
  // block the archive.
  return !selectRows(backend, "rentals", [&](const Json& row) {
            const std::string status = textOf(row, "status");
            return textOf(row, "organizationId") == company && (status == "reserved" || status == "issued");
          }).empty();
}

// Sets the status and the archive date together so that the two cannot drift apart. With archive
// false the date is cleared, which is how reactivation restores an archived company. The archive
// date and updated_at come from separate clock readings, so do not rely on them being equal.
Json withStatus(Json row, const char* status, bool archive) {
  kit::JsonObjectBuilder changed(row);
  changed.set("status", status);
  changed.set("archived_at", archive ? Json(nowIso()) : Json(nullptr));
  changed.set("updated_at", nowIso());
  return changed.build();
}

Json personalAccounts(const FakeBackend& backend, const CallContext& context, const Json&) {
  requirePlatformOwner(backend, context);
  std::vector<Json> rows = selectRows(backend, kProfiles, [](const Json&) { return true; });
  // Newest first. The times are compared as text, which gives the order in time only while they
  // share one ISO format and the same UTC suffix. Of the three accounts seeded below, the one of
  // 2026-01-31 comes first, then 2026-01-20, then 2025-12-01. The stable sort keeps accounts with
  // equal times in table order.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return textOf(a, "created_at") > textOf(b, "created_at");
  });
  kit::JsonArrayBuilder accounts;
  for (const Json& row : rows) {
    // The row is copied column by column, so role, customer_id and the other profile columns are
    // not sent. A column added to profiles stays out of the answer until it is named here.
    accounts.push(Json{{"id", row["id"]},
                       {"first_name", row["first_name"]},
                       {"last_name", row["last_name"]},
                       {"email", row["email"]},
                       {"is_active", row["is_active"]},
                       {"created_at", row["created_at"]}});
  }
  return accounts.build();
}

// Makes the profile an active owner of the organization (both must exist; an inactive profile is refused);
// an owner already is one, a member becomes the owner.
Json assignOwner(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string organization = requiredTextParam(params, "organization_id");
  const std::string profile = requiredTextParam(params, "owner_profile_id");
  // The organization is checked before the person, so a call with both unknown is refused for the
  // organization. Its status and archive date play no part.
  if (selectRows(backend, kCompanies, [&](const Json& r) { return textOf(r, "id") == organization; }).empty())
    refuse("P0002", "no service company " + organization);
  const std::vector<Json> people =
      selectRows(backend, kProfiles, [&](const Json& r) { return textOf(r, "id") == profile; });
  // The emptiness test must stay on the left, because front() on an empty vector is undefined.
  // Only an explicit false counts as inactive.
  if (people.empty() || people.front()["is_active"] == Json(false))
    refuse("P0002", "no active profile " + profile);
  // A membership is recognized by the pair of person and organization, whatever its role or
  // activity. An inactive or lower membership is therefore found and raised below instead of
  // getting a second row beside it.
  const auto same = [&](const Json& r) {
    return textOf(r, "profile_id") == profile && textOf(r, "service_company_id") == organization;
  };
  if (selectRows(backend, kOperatorMemberships, same).empty()) {
    appendRow(backend, kOperatorMemberships,
              Json{{"id", kit::uuidV4()},
                   {"profile_id", profile},
                   {"service_company_id", organization},
                   {"membership_role", "owner"},
                   {"is_active", true},
                   {"customer_id", nullptr},
                   {"created_at", nowIso()}});
  } else {
    // Keeps the membership's id and creation time and changes the role and activity only, so
    // repeating the call for an existing owner changes nothing further.
    updateRows(backend, kOperatorMemberships, same, [](Json row) {
      kit::JsonObjectBuilder changed(row);
      changed.set("membership_role", "owner");
      changed.set("is_active", true);
      return changed.build();
    });
  }
  return Json(nullptr);
}

// The creation time fills updated_at too, as if the row had not been touched since. The archive
// date is taken as Json so that a caller can pass either nullptr or a text.
Json demoCompany(const char* id, const char* name, const char* status, const char* created, Json archivedAt,
                 bool demo = false) {
  return Json{{"id", id},
              {"name", name},
              {"tax_number", nullptr},
              {"email", nullptr},
              {"phone", nullptr},
              {"status", status},
              {"is_demo", demo},
              {"demo_seeded_at", nullptr},
              {"archived_at", std::move(archivedAt)},
              {"created_at", created},
              {"updated_at", created}};
}

// The names and the e-mail are Json so that each can be null on its own. Role, company and
// customer stay null, which makes the account a personal one with no link to an organization.
Json demoProfile(const char* id, Json first, Json last, Json email, bool active, const char* created) {
  return Json{{"id", id},
              {"email", std::move(email)},
              {"first_name", std::move(first)},
              {"last_name", std::move(last)},
              {"role", nullptr},
              {"service_company_id", nullptr},
              {"customer_id", nullptr},
              {"is_active", active},
              {"created_at", created},
              {"updated_at", created}};
}

// The rows have fixed ids because other code names them. The tests repeat the ids of the pending,
// suspended and archived organizations and of the inactive account, so a change here has to be
// made there as well.
void seedPlatformAdmin(FakeBackend& backend) {
  // An archived global supplier, still named under its archived part.
  constexpr const char* kArchivedSupplier = "d2000000-0000-4000-8000-000000000001";
  appendRow(backend, "global_inventory_suppliers",
            Json{{"id", kArchivedSupplier},
                 {"name", "Dawna Hurtownia Śrub"},
                 {"tax_number", nullptr},
                 {"contact_person", nullptr},
                 {"email", nullptr},
                 {"phone", nullptr},
                 {"address", nullptr},
                 {"address_components", nullptr},
                 {"notes", nullptr},
                 {"archived_at", kPlatformSeededAt},
                 {"created_at", "2025-03-01T08:00:00.000000Z"},
                 {"updated_at", kPlatformSeededAt}});
  appendRow(backend, "global_inventory_parts",
            Json{{"id", "e2000000-0000-4000-8000-000000000001"},
                 {"supplier_id", kArchivedSupplier},
                 {"catalog_number", "SR-M8-OLD"},
                 {"name", "Śruba M8 (dawna seria)"},
                 {"manufacturer", nullptr},
                 {"description", nullptr},
                 {"category", "Złączne"},
                 {"unit", "szt."},
                 {"archived_at", kPlatformSeededAt},
                 {"created_at", "2025-03-01T08:00:00.000000Z"},
                 {"updated_at", kPlatformSeededAt}});
  // Organizations the register shows in every state: one awaiting approval, one suspended, one archived.
  appendRow(backend, kCompanies,
            demoCompany("5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c11", "Serwis Dźwigów Zachód", "pending",
                        "2026-02-10T09:00:00.000000Z", nullptr));
  appendRow(backend, kCompanies,
            demoCompany("5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c12", "Klimatyzacja Południe", "suspended",
                        "2025-11-03T09:00:00.000000Z", nullptr));
  // The status is active although the organization is archived, because the archive date is what
  // takes it out of the current register.
  appendRow(backend, kCompanies,
            demoCompany("5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c13", "Dawny Serwis Pomp", "active",
                        "2025-06-20T09:00:00.000000Z", Json(kPlatformSeededAt)));
  // A demo organization without sample data under the Beta programme, and a commercial one at 1500.5 EUR;
  // their terms as the details page reads them.
  appendRow(backend, kCompanies,
            demoCompany(demo::kDemoBetaOrganizationId, "Demo Serwis Windy", "active",
                        "2026-01-12T09:00:00.000000Z", nullptr, true));
  // No membership is seeded here for this organization. The owner assignment test counts its
  // memberships and expects exactly one afterwards, so a row added here would break it.
  appendRow(backend, kCompanies,
            demoCompany(demo::kCommercialOrganizationId, "Chłodnie Północ", "active",
                        "2025-09-15T09:00:00.000000Z", nullptr));
  // The terms are one nested object stored whole under the organization's id, not as separate
  // columns. The dates come in two shapes, a plain day in validFrom and a full timestamp in
  // validUntil, so a reader has to cope with both.
  appendRow(backend, demo::kCommercialTermsTable,
            Json{{"organization_id", demo::kDemoBetaOrganizationId},
                 {"terms", Json{{"offerType", "beta"},
                                {"betaFullAccess", true},
                                {"basePlanName", "Beta"},
                                {"basePlanCode", "BETA"},
                                {"accessStatus", "paid_active"},
                                {"validFrom", "2026-01-12"},
                                {"validUntil", "2029-01-12T00:00:00Z"},
                                {"maxActiveOrganizationUsers", 5},
                                {"maxActiveCustomers", 50},
                                {"maxActiveDevices", nullptr},
                                {"finalPrice", nullptr},
                                {"currency", "PLN"}}}});
  // Unlike the beta terms, these have a price with a fraction, a second currency and no end date;
  // the tests compare the price as a decimal and the currency as text.
  appendRow(backend, demo::kCommercialTermsTable,
            Json{{"organization_id", demo::kCommercialOrganizationId},
                 {"terms", Json{{"offerType", "standard"},
                                {"betaFullAccess", false},
                                {"basePlanName", "Profesjonalny"},
                                {"basePlanCode", "PRO"},
                                {"accessStatus", "paid_active"},
                                {"validFrom", "2025-10-01"},
                                {"validUntil", nullptr},
                                {"maxActiveOrganizationUsers", 25},
                                {"maxActiveCustomers", 12000},
                                {"maxActiveDevices", nullptr},
                                {"finalPrice", 1500.5},
                                {"currency", "EUR"}}}});
  // Their modules: the commercial one runs a preset bought at version 3, a third organization an internal
  // set the operator chose.
  appendRow(backend, kCompanies,
            demoCompany(demo::kInternalOrganizationId, "Warsztat Wewnętrzny", "active",
                        "2025-08-01T09:00:00.000000Z", nullptr));
  appendRow(backend, demo::kConfigurationAssignmentsTable,
            Json{{"service_company_id", demo::kCommercialOrganizationId},
                 {"assignment_kind", "commercial"},
                 {"preset_key", "service_cmms"},
                 {"preset_version", 3}});
  // An internal assignment has no preset, so the key and the version are null together.
  appendRow(backend, demo::kConfigurationAssignmentsTable,
            Json{{"service_company_id", demo::kInternalOrganizationId},
                 {"assignment_kind", "internal"},
                 {"preset_key", nullptr},
                 {"preset_version", nullptr}});
  // The flag decides which entitlement column is true. With commercial true the row gets
  // commercially_entitled true and configuration_entitled false; with false it is the reverse. It
  // must agree with the assignment_kind seeded above for the same organization.
  const auto moduleRow = [&backend](const char* organization, const char* key, bool commercial) {
    appendRow(backend, "organization_module_configurations",
              Json{{"id", kit::uuidV4()},
                   {"service_company_id", organization},
                   {"module_key", key},
                   {"commercially_entitled", commercial},
                   {"owner_entitled", false},
                   {"configuration_entitled", !commercial},
                   {"read_only_entitled", false},
                   {"is_configured", true},
                   {"preference_recorded", false},
                   {"preference_enabled", true}});
  };
  // These five keys are counted by the test that expects a refused replacement to leave the set
  // alone.
  for (const char* key : {"customers", "locations", "devices", "service_history", "maintenance"})
    moduleRow(demo::kCommercialOrganizationId, key, true);
  for (const char* key : {"customers", "devices", "inventory"})
    moduleRow(demo::kInternalOrganizationId, key, false);
  // Personal accounts without organizations: one without a name, one without an e-mail, one inactive.
  appendRow(backend, kProfiles,
            demoProfile("8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b11", nullptr, nullptr, "anonim@demo.talvaris.test",
                        true, "2026-01-31T23:30:00.000000Z"));
  appendRow(backend, kProfiles,
            demoProfile("8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b12", "Iga", "Lis", nullptr, true,
                        "2026-01-20T10:00:00.000000Z"));
  // This account has a last name but no first name, and it is also the profile on which the owner
  // assignment's refusal of inactive people is tested.
  appendRow(backend, kProfiles,
            demoProfile("8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b13", nullptr, "Wrona", "wrona@demo.talvaris.test",
                        false, "2025-12-01T10:00:00.000000Z"));
}

void installPlatformAdmin(FakeBackend& backend) {
  // The handlers run long after this function has returned, so they copy this pointer and the
  // refusal codes below instead of referring to locals. The pointer is good for as long as the
  // backend they are registered on.
  FakeBackend* b = &backend;
  const std::string conflict = refusalCode("adminOrgConflict");
  const std::string openRentals = refusalCode("adminOrgArchiveOpenRentals");
  backend.onRpc("create_service_company_as_platform_owner",
                [b](const Json& params, const CallContext& context) {
                  // Creation has no company to look up and so bypasses changeCompany; it must
                  // confirm the operator itself.
                  requirePlatformOwner(*b, context);
                  kit::JsonObjectBuilder row;
                  row.set("id", kit::uuidV4());
                  // A company the operator creates starts active and skips the approval that a
                  // pending one needs.
                  row.set("status", "active");
                  row.set("demo_seeded_at", nullptr);
                  row.set("archived_at", nullptr);
                  row.set("created_at", nowIso());
                  // companyFields finishes before appendRow is entered, so a name it refuses
                  // leaves no half-made row. The answer is null and does not tell the caller the
                  // new id.
                  appendRow(*b, kCompanies, companyFields(params, std::move(row)));
                  return Json(nullptr);
                });
  backend.onRpc(
      "update_service_company_as_platform_owner", [b](const Json& params, const CallContext& context) {
        // The inner function holds params by reference, which works because changeCompany applies
        // it before returning. There is no check, so a company can be edited in any state,
        // archived included.
        changeCompany(*b, context, params, {},
                      [&params](Json row) { return companyFields(params, kit::JsonObjectBuilder(row)); });
        return Json(nullptr);
      });
  // An approval of an organization no longer awaiting it, a suspension of a suspended or archived one:
  // someone changed it meanwhile.
  backend.onRpc("approve_service_company", [b, conflict](const Json& params, const CallContext& context) {
    changeCompany(
        *b, context, params,
        [&](const Json& company) {
          // The refusal lists the states that do not fit, so a pending company passes, and so
          // would one with a status not named here. An archived company is refused whatever its
          // status says.
          const std::string status = textOf(company, "status");
          if (archived(company) || status == "active" || status == "suspended")
            refuse(conflict, "the organization no longer awaits approval");
        },
        [](Json row) { return withStatus(std::move(row), "active", false); });
    return Json(nullptr);
  });
  backend.onRpc("suspend_service_company", [b, conflict](const Json& params, const CallContext& context) {
    changeCompany(
        *b, context, params,
        [&](const Json& company) {
          // A pending company may be suspended as well, since only the archive date and the
          // suspended status are refused.
          if (archived(company) || textOf(company, "status") == "suspended")
            refuse(conflict, "the organization is not active");
        },
        [](Json row) { return withStatus(std::move(row), "suspended", false); });
    return Json(nullptr);
  });
  // Reactivates a suspended organization and restores an archived one.
  backend.onRpc("reactivate_service_company", [b](const Json& params, const CallContext& context) {
    // Without a check, the call succeeds on an active company too and merely renews updated_at. A
    // company that was suspended and then archived comes back active, not suspended, because both
    // columns are set in one step.
    changeCompany(*b, context, params, {},
                  [](Json row) { return withStatus(std::move(row), "active", false); });
    return Json(nullptr);
  });
  backend.onRpc(
      "archive_service_company", [b, conflict, openRentals](const Json& params, const CallContext& context) {
        changeCompany(
            *b, context, params,
            [&](const Json& company) {
              // The archive date is tested before the rentals, so a company that is archived
              // already gets the conflict even if it has open rentals.
              if (archived(company)) refuse(conflict, "the organization is archived already");
              if (hasOpenRental(*b, textOf(company, "id")))
                refuse(openRentals, "the organization still has open rentals or deposits");
            },
            [](Json row) {
              // The status is copied out before the row is moved; reading it inside the call below
              // could meet a row already moved from, as the order of arguments is not fixed.
              // Suspended is kept, and any other status, pending for example, is stored as active
              // beside the archive date.
              const std::string status = textOf(row, "status");
              return withStatus(std::move(row), status == "suspended" ? "suspended" : "active", true);
            });
        return Json(nullptr);
      });
  // These two are plain functions that receive the backend as an argument, so unlike the handlers
  // above they need no captured pointer.
  onAreaRpc(backend, "list_platform_personal_accounts", personalAccounts);
  onAreaRpc(backend, "assign_organization_owner_membership_as_platform_owner", assignOwner);
}

}  // namespace

// Joins this file's rows and calls with those of the platform operations under one area name, so
// installing platform_admin brings in both. The two steps are separate functions: one fills
// tables, the other registers handlers.
LocalArea platformAdminArea() {
  return {.name = "platform_admin",
          .seed =
              [](FakeBackend& backend) {
                seedPlatformAdmin(backend);
                seedPlatformOperations(backend);
              },
          .install =
              [](FakeBackend& backend) {
                installPlatformAdmin(backend);
                installPlatformOperations(backend);
              }};
}

}  // namespace talvaris::localbackend
