// The accounts and platform area: the demo people and organizations, and the calls that sign-in, the
// personal account and the organization context make.
#include "localbackend/areas/accounts.h"

#include <algorithm>
#include <cstdio>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_accounts.h"
#include "localbackend/demo_ids.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// One fixed instant for the seeded rows keeps them the same on every start. Rows changed later by
// a call are stamped with nowIso() instead.
constexpr const char* kSeededAt = "2026-01-05T08:00:00.000000Z";
constexpr const char* kCompanies = "service_companies";
constexpr const char* kBillingProfiles = "service_company_billing_profiles";
constexpr const char* kModuleConfigurations = "organization_module_configurations";
constexpr const char* kMemberCapabilities = "organization_member_capabilities";

// What the member of the first organization was granted.
const std::vector<std::string> kMemberGrants = {
    "customers.view", "customers.manage", "locations.manage", "devices.view", "devices.manage",
    "devices.service_history_create", "maintenance.view", "maintenance.manage", "service_requests.view",
    "service_requests.manage", "machine_service_work_orders.view", "machine_service_work_orders.manage",
    "inventory.view", "calendar.view",
    // A worker on the boiler room project, without its full page.
    "technicians.self_service", "projects.view_assigned"};

// Reads an optional text parameter. A missing name, a value that is not a string, or params that
// are not an object all give JSON null rather than an error: 5 becomes null, while "" is kept as
// it is.
Json accountsTextOrNull(const Json& params, const char* name) {
  const Json* value = params.isObject() ? params.find(name) : nullptr;
  return value != nullptr && value->isString() ? *value : Json(nullptr);
}

// The role written on a profile row, chosen by id. Any id not named here falls through to
// technician, which is how kMemberId gets its role. It is separate from the membership_role of a
// membership row, which capabilitiesOf goes by.
const char* profileRoleOf(const std::string& id) {
  if (id == demo::kOwnerId) return "service_company_owner";
  if (id == demo::kPlatformOperatorId) return "platform_owner";
  if (id == demo::kPortalUserId) return "customer";
  return "technician";
}

// A company starts active and not archived, the two conditions directoryOf needs to report it as
// available.
Json companyRow(const char* id, const char* name, const char* taxNumber, const char* email,
                const char* phone) {
  return Json{{"id", id},
              {"name", name},
              {"tax_number", taxNumber},
              {"email", email},
              {"phone", phone},
              {"status", "active"},
              {"is_demo", true},
              {"demo_seeded_at", kSeededAt},
              {"archived_at", nullptr},
              {"created_at", kSeededAt},
              {"updated_at", kSeededAt}};
}

// Both organizations share the billing e-mail, phone and contact; what differs comes in as
// arguments. address_components starts as an empty object rather than null, the same default
// saveBillingProfile uses.
Json billingRow(const char* id, const char* organization, const char* legalName, const char* taxNumber,
                const char* city, const char* postalCode, const char* street) {
  return Json{{"id", id},
              {"service_company_id", organization},
              {"legal_name", legalName},
              {"tax_number", taxNumber},
              {"billing_email", "faktury@demo.talvaris.test"},
              {"billing_phone", "+48 22 100 20 30"},
              {"address_line_1", street},
              {"address_line_2", nullptr},
              {"postal_code", postalCode},
              {"city", city},
              {"country_code", "PL"},
              {"contact_name", "Olga Nowak"},
              {"address_components", Json::object()},
              {"created_at", kSeededAt},
              {"updated_at", kSeededAt}};
}

// A null customer pointer is stored as JSON null. Among the seeded memberships just the portal
// user's names a customer.
Json membershipRow(const char* id, const char* profile, const char* organization, const char* role,
                   const char* customer) {
  return Json{{"id", id},
              {"profile_id", profile},
              {"service_company_id", organization},
              {"membership_role", role},
              {"is_active", true},
              {"customer_id", customer == nullptr ? Json(nullptr) : Json(customer)},
              {"created_at", kSeededAt}};
}

// Builds each table as a whole and hands it over in one setTable call. The tables are tied
// together by the ids in localbackend/demo_ids.h, so a new person or organization needs matching
// rows in several of them: a profile without a membership, for example, gets an empty directory.
void seedAccounts(FakeBackend& backend) {
  kit::JsonArrayBuilder profiles;
  kit::JsonArrayBuilder preferences;
  for (const demo::DemoAccount& account : demo::kAccounts) {
    // The sign-in user and the profile row share one id. The calls below depend on this, since
    // they compare the caller's id directly with profiles.id and with the profile_id of a
    // membership.
    backend.addUserWithId(account.id, account.email, account.password,
                          Json{{"first_name", account.firstName}, {"last_name", account.lastName}});
    // Going through std::string compares characters; the demo ids are handed around as const
    // char*, and == between two pointers would compare addresses.
    const bool portal = std::string(account.id) == demo::kPortalUserId;
    // Decides which profiles name a company: the owner, the member and the portal user get the
    // first organization. Every other account, the platform operator included, has null there.
    const bool staff =
        std::string(account.id) == demo::kOwnerId || std::string(account.id) == demo::kMemberId;
    profiles.push(Json{{"id", account.id},
                       {"email", account.email},
                       {"first_name", account.firstName},
                       {"last_name", account.lastName},
                       {"role", profileRoleOf(account.id)},
                       {"service_company_id", staff || portal ? Json(demo::kOrganizationId) : Json(nullptr)},
                       {"customer_id", portal ? Json(demo::kPortalCustomerId) : Json(nullptr)},
                       {"is_active", true},
                       {"created_at", kSeededAt},
                       {"updated_at", kSeededAt}});
    preferences.push(Json{{"profile_id", account.id}, {"theme_mode", "system"}, {"language_code", "pl"}});
  }
  backend.setTable("profiles", profiles.build());
  // Preference rows have no id column, so the table is given profile_id, which is unique per
  // account, in its place.
  backend.setTable("user_preferences", preferences.build(), {"profile_id"});

  backend.setTable(kCompanies,
                   Json::array({companyRow(demo::kOrganizationId, "Serwis Maszyn Nowak", "5250001001",
                                           "biuro@demo.talvaris.test", "+48 22 100 20 30"),
                                companyRow(demo::kSecondOrganizationId, "Chłodnictwo Północ", "5840002002",
                                           "kontakt@polnoc.demo.talvaris.test", "+48 58 300 40 50")}));
  // The tax numbers repeat those of the company rows above. Nothing derives one from the other, so
  // a change has to be made in both places.
  backend.setTable(kBillingProfiles,
                   Json::array({billingRow("b1a2c3d4-0000-4000-8000-000000000001", demo::kOrganizationId,
                                           "Serwis Maszyn Nowak sp. z o.o.", "5250001001", "Warszawa",
                                           "00-001", "ul. Przemysłowa 12"),
                                billingRow("b1a2c3d4-0000-4000-8000-000000000002",
                                           demo::kSecondOrganizationId, "Chłodnictwo Północ s.c.",
                                           "5840002002", "Gdańsk", "80-001", "ul. Portowa 7")}));
  // The owner belongs to both organizations, which gives the directory two entries to sort. The
  // member and the portal user belong to the first alone. The platform operator has no row here,
  // so a call that checks nothing but membership refuses it.
  backend.setTable("organization_memberships",
                   Json::array({membershipRow("a0000000-0000-4000-8000-000000000001", demo::kOwnerId,
                                              demo::kOrganizationId, "owner", nullptr),
                                membershipRow("a0000000-0000-4000-8000-000000000002", demo::kOwnerId,
                                              demo::kSecondOrganizationId, "owner", nullptr),
                                membershipRow("a0000000-0000-4000-8000-000000000003", demo::kMemberId,
                                              demo::kOrganizationId, "member", nullptr),
                                membershipRow("a0000000-0000-4000-8000-000000000004", demo::kPortalUserId,
                                              demo::kOrganizationId, "customer", demo::kPortalCustomerId)}));
  backend.setTable("platform_system_role_assignments",
                   Json::array({Json{{"id", "f0000000-0000-4000-8000-000000000001"},
                                     {"profile_id", demo::kPlatformOperatorId},
                                     {"role_key", "platform_owner"},
                                     {"created_at", kSeededAt}}}));

  kit::JsonArrayBuilder modules;
  // The counter runs on across both organizations, which keeps the row ids unique. With 19 module
  // keys the first organization gets rows 1 to 19 and the second 20 to 38.
  int moduleRow = 0;
  for (const char* organization : {demo::kOrganizationId, demo::kSecondOrganizationId}) {
    for (const std::string& key : demoModuleKeys()) {
      char id[40];
      // %012d pads the number to the twelve digits of a UUID's last group, so row 1 becomes
      // d0000000-0000-4000-8000-000000000001. That is 36 characters and the terminator, which fits
      // the 40 bytes.
      std::snprintf(id, sizeof id, "d0000000-0000-4000-8000-%012d", ++moduleRow);
      // With is_configured, commercially_entitled and preference_enabled all true, each module
      // starts out in both the configured and the enabled list of moduleKeysOf.
      modules.push(Json{{"id", id},
                        {"service_company_id", organization},
                        {"module_key", key},
                        {"commercially_entitled", true},
                        {"owner_entitled", true},
                        {"configuration_entitled", true},
                        {"read_only_entitled", false},
                        {"is_configured", true},
                        {"preference_recorded", true},
                        {"preference_enabled", true}});
    }
  }
  backend.setTable(kModuleConfigurations, modules.build());

  kit::JsonArrayBuilder grants;
  int grantRow = 0;
  // One row for each of the 16 grants, all for the member in the first organization. The owner
  // needs no rows, because capabilitiesOf gives an owner the whole catalogue.
  for (const std::string& key : kMemberGrants) {
    char id[40];
    std::snprintf(id, sizeof id, "e0000000-0000-4000-8000-%012d", ++grantRow);
    grants.push(Json{{"id", id},
                     {"service_company_id", demo::kOrganizationId},
                     {"profile_id", demo::kMemberId},
                     {"capability_key", key}});
  }
  backend.setTable(kMemberCapabilities, grants.build());
}

// An organization without rows gives an empty vector rather than an error, so a platform owner who
// asks about an unknown id gets an empty module list.
std::vector<Json> moduleRowsOf(const FakeBackend& backend, const std::string& organization) {
  return selectRows(backend, kModuleConfigurations,
                    [&](const Json& row) { return textOf(row, "service_company_id") == organization; });
}

// Staff and portal members read their organization's module setup; platform owners read every one.
void requireModuleReader(const FakeBackend& backend, const CallContext& context,
                         const std::string& organization) {
  // userId is tested before it is dereferenced, since it is unset for an anonymous caller. Such a
  // caller falls through to requireMember and is refused there. A platform owner passes without
  // any look at the organization.
  if (context.userId && isPlatformOwner(backend, *context.userId)) return;
  requireMember(backend, context, organization, {"owner", "member", "customer"});
}

// Joins the caller's active memberships with their companies and logos, one entry for each
// organization. An anonymous caller is refused at once by requireCaller, while a signed-in person
// without memberships gets an empty array.
Json directoryOf(const FakeBackend& backend, const CallContext& context) {
  const std::string me = requireCaller(context);
  std::vector<Json> rows;
  for (const Json& membership : selectRows(backend, "organization_memberships", [&](const Json& row) {
         return textOf(row, "profile_id") == me && row["is_active"] == Json(true);
       })) {
    const std::string organization = textOf(membership, "service_company_id");
    // The loop also serves as the existence check: a membership whose company has no row adds no
    // entry.
    for (const Json& company : selectRows(
             backend, kCompanies, [&](const Json& row) { return textOf(row, "id") == organization; })) {
      // A company that is archived or not active stays in the list, marked unavailable, so its
      // members still see that they belong to it.
      const bool available = textOf(company, "status") == "active" && company["archived_at"].isNull();
      // The organization settings area keeps the logo's asset and version.
      const std::vector<Json> logo = selectRows(
          backend, "organization_logos", [&](const Json& row) { return textOf(row, "id") == organization; });
      // Without a logo row the asset is null and the version 0; the empty() test has to come
      // before logo[0] is read.
      rows.push_back(Json{{"organization_id", organization},
                          {"organization_name", company["name"]},
                          {"organization_access_state", available ? "available" : "unavailable"},
                          {"logo_asset_id", logo.empty() ? Json(nullptr) : logo[0]["asset_id"]},
                          {"logo_version", logo.empty() ? Json(0) : logo[0]["version"]}});
    }
  }
  // Names are compared byte by byte, not by Polish collation: "Chłodnictwo Północ" comes before
  // "Serwis Maszyn Nowak", but a name starting with Ł would follow every name that starts with an
  // ASCII letter. The sort is stable, so organizations with equal names keep the order in which
  // they were collected.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return a["organization_name"].asString() < b["organization_name"].asString();
  });
  return Json::array(std::move(rows));
}

// The organization is read first because the permission check needs it. A call without the
// parameter is therefore refused for that, whoever makes it.
Json moduleSnapshotOf(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireModuleReader(backend, context, organization);
  kit::JsonArrayBuilder modules;
  for (const Json& row : moduleRowsOf(backend, organization)) {
    modules.push(moduleEntitlementJson(row));
  }
  // The organization and its modules vary; the other fields are constants, so the configuration
  // version stays 1 even after a module row has changed.
  return Json{{"organizationId", organization},      {"assignmentKind", "commercial"},
              {"moduleConfigurationVersion", 1},     {"ownerAccessActive", false},
              {"configurationSource", "commercial"}, {"modules", modules.build()}};
}

// Serves both key lists. A module must be configured to appear in either, and enabledOnly adds two
// more conditions, so the enabled list is always a subset of the configured one. With
// preference_enabled false, "devices" is still configured but no longer enabled. The remaining
// entitlement columns have no say here.
Json moduleKeysOf(const FakeBackend& backend, const CallContext& context, const Json& params,
                  bool enabledOnly) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireModuleReader(backend, context, organization);
  kit::JsonArrayBuilder keys;
  for (const Json& row : moduleRowsOf(backend, organization)) {
    // Comparing with Json(true) makes this strict: a null or any other value counts as not
    // configured.
    if (row["is_configured"] != Json(true)) continue;
    if (enabledOnly &&
        (row["preference_enabled"] != Json(true) || row["commercially_entitled"] != Json(true)))
      continue;
    keys.push(row["module_key"]);
  }
  return keys.build();
}

// Reports a refusal as an outcome in an ordinary reply, where the other calls in this area raise
// an error. The order of the checks decides which outcome wins: an anonymous caller who names no
// organization gets needs_login, not invalid.
Json capabilitiesOf(const FakeBackend& backend, const CallContext& context, const Json& params) {
  if (!context.userId) return Json{{"outcome", "needs_login"}};
  const Json* asked = params.find("organization_id_input");
  if (asked == nullptr || !asked->isString() || asked->asString().empty())
    return Json{{"outcome", "invalid"}};
  const std::string organization(asked->asString());
  const MembershipOf membership = membershipOf(backend, *context.userId, organization);
  // An empty role means that no membership was found, so this person has no access to the
  // organization.
  if (membership.role.empty()) return Json{{"outcome", "forbidden"}};
  kit::JsonArrayBuilder keys;
  // An owner gets every key of the catalogue, a member just the granted ones. Any other role, such
  // as a portal user's customer, is still answered with ready, but with an empty key list.
  if (membership.role == "owner") {
    for (const std::string& key : demoCapabilityKeys()) keys.push(key);
  } else if (membership.role == "member") {
    for (const std::string& key : memberCapabilityKeys(backend, *context.userId, organization))
      keys.push(key);
  }
  return Json{{"outcome", "ready"}, {"organization_id", organization}, {"capability_keys", keys.build()}};
}

// Answers with an array even though one row is expected; an organization that has saved no profile
// gets an empty one. Platform owners have no exemption here, unlike in requireModuleReader.
Json billingProfileOf(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireMember(backend, context, organization);
  return Json::array(selectRows(backend, kBillingProfiles, [&](const Json& row) {
    return textOf(row, "service_company_id") == organization;
  }));
}

// Updates the organization's billing row or creates it when there is none. Role and required texts
// are checked before anything is written, so a refused call leaves the table as it was. The
// optional fields are replaced as a set: a call that leaves out city_input stores null over the
// old city rather than keeping it.
Json saveBillingProfile(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireMember(backend, context, organization, {"owner"});
  const std::string legalName = requiredTextParam(params, "legal_name_input");
  const std::string country = requiredTextParam(params, "country_code_input");
  const Json* components = params.find("address_components_input");
  // Taken once, so a newly created row has the same created_at and updated_at.
  const std::string now = nowIso();
  kit::JsonObjectBuilder fields;
  // On an update this rewrites the value the row already has. It is needed for the insert below,
  // which builds the new row from the same fields.
  fields.set("service_company_id", organization);
  fields.set("legal_name", legalName);
  fields.set("tax_number", accountsTextOrNull(params, "tax_number_input"));
  fields.set("billing_email", accountsTextOrNull(params, "billing_email_input"));
  fields.set("billing_phone", accountsTextOrNull(params, "billing_phone_input"));
  fields.set("address_line_1", accountsTextOrNull(params, "address_line_1_input"));
  fields.set("address_line_2", accountsTextOrNull(params, "address_line_2_input"));
  fields.set("postal_code", accountsTextOrNull(params, "postal_code_input"));
  fields.set("city", accountsTextOrNull(params, "city_input"));
  fields.set("country_code", country);
  fields.set("contact_name", accountsTextOrNull(params, "contact_name_input"));
  // Anything but an object, including a missing parameter, is stored as an empty object, so the
  // column never becomes null through this call.
  fields.set("address_components",
             components != nullptr && components->isObject() ? *components : Json::object());
  fields.set("updated_at", now);
  const Json changes = fields.build();
  // The same predicate picks the rows to update and the rows to return, so the reply shows what
  // was just written.
  auto ofOrganization = [&](const Json& row) { return textOf(row, "service_company_id") == organization; };
  const int changed = updateRows(backend, kBillingProfiles, ofOrganization, [&](Json row) {
    kit::JsonObjectBuilder merged(row);
    // Lays the new fields over the stored row. id and created_at are not among the changes and so
    // keep their values.
    for (const kit::JsonMember& member : changes.members()) merged.set(member.key, member.value);
    return merged.build();
  });
  // No row matched, so this is the organization's first profile. It gets the two columns that an
  // update must leave alone: a fresh id and created_at.
  if (changed == 0) {
    kit::JsonObjectBuilder created(changes);
    created.set("id", kit::uuidV4());
    created.set("created_at", now);
    appendRow(backend, kBillingProfiles, created.build());
  }
  return Json::array(selectRows(backend, kBillingProfiles, ofOrganization));
}

// Changes the caller's own row. No profile id is accepted as a parameter, so nobody can rename
// another person through this call. The names given to addUserWithId at seeding are not touched,
// and the reply is null even when no profile row matched.
Json updateProfileName(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string me = requireCaller(context);
  const std::string first = requiredTextParam(params, "first_name_input");
  const std::string last = requiredTextParam(params, "last_name_input");
  const std::string now = nowIso();
  updateRows(
      backend, "profiles", [&](const Json& row) { return textOf(row, "id") == me; },
      [&](Json row) {
        return kit::JsonObjectBuilder(row)
            .set("first_name", first)
            .set("last_name", last)
            .set("updated_at", now)
            .build();
      });
  return Json(nullptr);
}

// Ties each call name to its handler. Functions that take the backend, the context and the params
// go through onAreaRpc. Those with another shape, such as directoryOf without params or
// moduleKeysOf with its flag, are wrapped in a lambda. The handlers read the tables when they are
// called, so they see every change made since seeding.
void installAccounts(FakeBackend& backend) {
  // The handlers keep this plain pointer, so the backend must stay at the same address for as long
  // as they can be called.
  FakeBackend* b = &backend;
  backend.onRpc("get_my_active_organization_directory_v2",
                [b](const Json&, const CallContext& context) { return directoryOf(*b, context); });
  onAreaRpc(backend, "get_my_organization_module_configuration_snapshot", moduleSnapshotOf);
  backend.onRpc("get_my_configured_module_keys_for_organization",
                [b](const Json& params, const CallContext& context) {
                  return moduleKeysOf(*b, context, params, false);
                });
  backend.onRpc("get_my_enabled_module_keys_for_organization",
                [b](const Json& params, const CallContext& context) {
                  return moduleKeysOf(*b, context, params, true);
                });
  onAreaRpc(backend, "list_my_organization_capabilities_for_current_identity", capabilitiesOf);
  // The person's tool wallet: demo credits; a platform owner is exempt from charges.
  backend.onRpc("get_my_tool_wallet", [b](const Json&, const CallContext& context) {
    const std::string caller = requireCaller(context);
    const bool owner = isPlatformOwner(*b, caller);
    // A platform owner's balance of 0 does not mean that credits have run out: unlimited in
    // commercialAccess is what lifts the charges. Everyone else gets 240 credits and a null reason
    // code.
    return Json{{"assets", Json::array({Json{{"assetKey", "credits"}, {"available", owner ? 0 : 240}}})},
                {"commercialAccess",
                 owner ? Json{{"unlimited", true}, {"reasonCode", "platform_owner_commercial_exemption"}}
                       : Json{{"unlimited", false}, {"reasonCode", nullptr}}}};
  });
  // The session ends with the sign-out that follows; the call only asks for a signed-in caller.
  backend.onRpc("revoke_my_identity_session", [](const Json&, const CallContext& context) {
    requireCaller(context);
    return Json(nullptr);
  });
  onAreaRpc(backend, "update_my_profile_name", updateProfileName);
  onAreaRpc(backend, "get_organization_billing_profile", billingProfileOf);
  onAreaRpc(backend, "upsert_organization_billing_profile_v2", saveBillingProfile);
  // The demo rows of every area are there from the start: the function marks the company seeded.
  backend.onFunction(
      "seed-demo-company-data", [b](const kit::http::Request& request, const CallContext& context) {
        // A function answers with an HTTP response of its own rather than an RPC error. An
        // anonymous caller gets the same 403 as a signed-in person who is not a platform owner.
        if (!context.userId || !isPlatformOwner(*b, *context.userId)) {
          return FakeBackend::jsonResponse(
              403, Json{{"error", "Tylko operator platformy może utworzyć dane demonstracyjne."}});
        }
        // A body that is not JSON leaves this empty. The company id is then empty too, and the
        // request ends in the 404 below, just like an unknown company.
        const std::optional<Json> body = kit::json::tryParse(request.body);
        const std::string company = body ? textOf(*body, "companyId") : std::string();
        // The empty() test keeps a request without a company id from matching a row whose id reads
        // as empty. A repeated request finds the company again and moves demo_seeded_at forward.
        const int changed = updateRows(
            *b, kCompanies, [&](const Json& row) { return !company.empty() && textOf(row, "id") == company; },
            [](Json row) { return withColumn(std::move(row), "demo_seeded_at", nowIso()); });
        if (changed == 0) return FakeBackend::jsonResponse(404, Json{{"error", "Nie znaleziono firmy."}});
        return FakeBackend::jsonResponse(200, Json{{"message", "Dane demonstracyjne są gotowe."}});
      });
}

}  // namespace

const std::vector<std::string>& demoModuleKeys() {
  static const std::vector<std::string> keys = {"customers",
                                                "locations",
                                                "devices",
                                                "service_history",
                                                "maintenance",
                                                "service_requests",
                                                "machine_service_work_orders",
                                                "inventory",
                                                "calendar",
                                                "technicians",
                                                "projects",
                                                "costs",
                                                "finance",
                                                "customer_cases",
                                                "resources",
                                                "rentals",
                                                "reports",
                                                "device_analytics",
                                                "customer_portal"};
  return keys;
}

// Owners receive this list as it stands, so a key added here reaches them at once, while the
// member gets it only through kMemberGrants. The same test holds these keys to the client's
// catalogue.
const std::vector<std::string>& demoCapabilityKeys() {
  static const std::vector<std::string> keys = {"rentals.view",
                                                "rentals.manage",
                                                "resources.view",
                                                "resources.manage",
                                                "resources.archive",
                                                "customer_cases.view",
                                                "customer_cases.manage",
                                                "finance.view",
                                                "finance.manage",
                                                "finance.connect",
                                                "finance.issue",
                                                "costs.view",
                                                "costs.manage",
                                                "costs.archive",
                                                "projects.view",
                                                "projects.view_assigned",
                                                "projects.manage",
                                                "projects.archive",
                                                "projects.finance_view",
                                                "projects.finance_manage",
                                                "projects.cad_approve",
                                                "technicians.view",
                                                "technicians.self_service",
                                                "technicians.manage",
                                                "technicians.archive",
                                                "customers.view",
                                                "customers.manage",
                                                "customers.archive",
                                                "locations.manage",
                                                "devices.view",
                                                "devices.manage",
                                                "devices.archive",
                                                "devices.service_history_create",
                                                "maintenance.view",
                                                "maintenance.manage",
                                                "maintenance.deactivate",
                                                "service_requests.view",
                                                "service_requests.manage",
                                                "service_requests.cancel",
                                                "machine_service_work_orders.view",
                                                "machine_service_work_orders.manage",
                                                "inventory.view",
                                                "inventory.manage",
                                                "calendar.view"};
  return keys;
}

// The name is what installLocalAreas is given to pick this area, as accounts_test.cpp does.
// Designated initializers must follow the order in which LocalArea declares its members.
LocalArea accountsArea() {
  return {.name = "accounts", .seed = seedAccounts, .install = installAccounts};
}

}  // namespace talvaris::localbackend
