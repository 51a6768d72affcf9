// The people area: the owner's list of an organization's people with their rights, the compare-and-set
// replacement of a member's capabilities and relationship, owned-organization creation (one per set-up
// request id), and the operator's owner access (its save is the commerce command of the commercial area).
#include <set>
#include <string>
#include <vector>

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

// Answers the people and owner-access calls from tables held in the fake backend. Handlers
// registered by installPeople check the caller first, read rows through selectRows, and write by
// appending, updating or replacing a whole table. Expected problems in listing and replacing come
// back as an outcome field, while owner access reports them through refuse. Both kinds of save
// compare the state the caller last saw with the stored one before they write.
constexpr const char* kMemberships = "organization_memberships";                 // the accounts area's
constexpr const char* kMemberCapabilities = "organization_member_capabilities";  // the accounts area's
constexpr const char* kRelationships = "organization_member_relationships";
constexpr const char* kSetupRequests = "organization_setup_requests";
constexpr const char* kOwnerAccess = demo::kOwnerAccessTable;

// Collects the keys into a set, so duplicate rows collapse and row order doesn't matter when the
// result is compared or listed.
std::set<std::string> capabilityKeysOf(const FakeBackend& backend, const std::string& organization,
                                       const std::string& profile) {
  std::set<std::string> keys;
  for (const Json& row : selectRows(backend, kMemberCapabilities, [&](const Json& r) {
         return textOf(r, "service_company_id") == organization && textOf(r, "profile_id") == profile;
       })) {
    keys.insert(textOf(row, "capability_key"));
  }
  return keys;
}

// A membership without a relationship row yields null, which is also what a caller must send as
// the expected value in that case.
Json relationshipOf(const FakeBackend& backend, const std::string& membershipId) {
  const auto rows = selectRows(backend, kRelationships,
                               [&](const Json& r) { return textOf(r, "membership_id") == membershipId; });
  return rows.empty() ? Json(nullptr) : rows[0]["relationship"];
}

// The set's order makes the list sorted, so equal sets give equal JSON.
Json keyList(const std::set<std::string>& keys) {
  kit::JsonArrayBuilder list;
  for (const std::string& key : keys) list.push(key);
  return std::move(list).build();
}

// Elements that aren't strings are skipped and repeats collapse: ["b", "a", "b", 3] becomes {a,
// b}.
std::set<std::string> keySet(const Json& list) {
  std::set<std::string> keys;
  for (const Json& element : list.elements()) {
    if (element.isString()) keys.insert(std::string(element.asString()));
  }
  return keys;
}

// The checks run from identity to input to ownership, and the first that fails decides the
// outcome.
Json peopleOf(const FakeBackend& backend, const CallContext& context, const Json& params) {
  if (!context.userId) return Json{{"outcome", "needs_login"}};
  const Json& asked = params["organization_id_input"];
  if (!asked.isString() || asked.asString().empty()) return Json{{"outcome", "invalid"}};
  const std::string organization(asked.asString());
  // The role is looked up for the organization asked about, so owning another one doesn't help.
  if (membershipOf(backend, *context.userId, organization).role != "owner")
    return Json{{"outcome", "forbidden"}};
  kit::JsonArrayBuilder people;
  // The filter looks at the organization alone; inactive memberships are listed too, told apart by
  // is_active.
  for (const Json& m : selectRows(backend, kMemberships, [&](const Json& r) {
         return textOf(r, "service_company_id") == organization;
       })) {
    const std::string profile = textOf(m, "profile_id");
    const auto profiles =
        selectRows(backend, "profiles", [&](const Json& r) { return textOf(r, "id") == profile; });
    // A membership whose profile row is missing still appears, with an empty object in place of
    // the person.
    const Json person = profiles.empty() ? Json::object() : profiles[0];
    people.push(Json{{"membership_id", m["id"]},
                     {"profile_id", profile},
                     {"display_name", textOf(person, "first_name") + " " + textOf(person, "last_name")},
                     {"email", person["email"]},
                     {"role_key", m["membership_role"]},
                     {"relationship", relationshipOf(backend, textOf(m, "id"))},
                     {"is_active", m["is_active"]},
                     {"customer_id", m["customer_id"]},
                     {"capability_keys", keyList(capabilityKeysOf(backend, organization, profile))}});
  }
  return Json{{"outcome", "ready"}, {"organization_id", organization}, {"people", std::move(people).build()}};
}

// A compare-and-set: the caller sends the keys and relationship it last saw, and the write happens
// only if they still match. All checks come before the first setTable, so a refused request
// changes nothing.
Json replaceCapabilities(FakeBackend& backend, const CallContext& context, const Json& params) {
  if (!context.userId) return Json{{"outcome", "needs_login"}};
  // A missing or non-string id is turned into an empty string, so one test below covers both
  // cases.
  const std::string organization(
      params["organization_id_input"].isString() ? params["organization_id_input"].asString() : "");
  const std::string membershipId(
      params["membership_id_input"].isString() ? params["membership_id_input"].asString() : "");
  if (organization.empty() || membershipId.empty()) return Json{{"outcome", "invalid"}};
  if (membershipOf(backend, *context.userId, organization).role != "owner")
    return Json{{"outcome", "forbidden"}};
  // The membership must match by id and by organization; otherwise an owner could change a member
  // of someone else's organization by naming its id.
  const auto members = selectRows(backend, kMemberships, [&](const Json& r) {
    return textOf(r, "id") == membershipId && textOf(r, "service_company_id") == organization;
  });
  // An unknown membership and one whose role isn't member, such as an owner's, get the same
  // answer.
  if (members.empty() || textOf(members[0], "membership_role") != "member")
    return Json{{"outcome", "forbidden"}};
  const std::string relationship(
      params["relationship_input"].isString() ? params["relationship_input"].asString() : "");
  // An absent relationship arrives here as an empty string and is rejected along with unknown
  // words.
  if (relationship != "employee" && relationship != "collaborator" && relationship != "subcontractor") {
    return Json{{"outcome", "invalid"}};
  }
  const std::string profile = textOf(members[0], "profile_id");
  const std::set<std::string> stored = capabilityKeysOf(backend, organization, profile);
  const Json storedRelationship = relationshipOf(backend, membershipId);
  // Taken before any write, this is the state sent back on a conflict.
  const Json current{{"membership_id", membershipId},
                     {"organization_id", organization},
                     {"relationship", storedRelationship},
                     {"capability_keys", keyList(stored)}};
  // Keys are compared as sets: stored {a, b} matches an expected ["b", "a"]. The relationship must
  // match as JSON, null included.
  if (stored != keySet(params["expected_capability_keys_input"]) ||
      storedRelationship != params["expected_relationship_input"]) {
    // Copies the current state and adds the outcome, so the caller can show what is stored now and
    // try again from it.
    kit::JsonObjectBuilder conflict(current);
    conflict.set("outcome", "conflict");
    return conflict.build();
  }
  // setTable replaces the whole table, so the rows of other people and organizations are carried
  // over first; leaving them out would delete them.
  std::vector<Json> kept;
  for (const Json& row : backend.rows(kMemberCapabilities).elements()) {
    if (!(textOf(row, "service_company_id") == organization && textOf(row, "profile_id") == profile))
      kept.push_back(row);
  }
  // Going through keySet gives a repeated key one row. The member's old rows were dropped above,
  // so even an unchanged key gets a new row id, and an empty list removes all of the member's
  // keys.
  for (const std::string& key : keySet(params["capability_keys_input"])) {
    kept.push_back(Json{{"id", kit::uuidV4()},
                        {"service_company_id", organization},
                        {"profile_id", profile},
                        {"capability_key", key}});
  }
  backend.setTable(kMemberCapabilities, Json::array(std::move(kept)));
  // The same rebuild for relationships: dropping the old row before adding the new one leaves one
  // row for this membership.
  std::vector<Json> relationships;
  for (const Json& row : backend.rows(kRelationships).elements()) {
    if (textOf(row, "membership_id") != membershipId) relationships.push_back(row);
  }
  relationships.push_back(Json{{"membership_id", membershipId}, {"relationship", relationship}});
  backend.setTable(kRelationships, Json::array(std::move(relationships)));
  // The keys are reported from the same normalised set that was stored, so duplicates in the
  // request don't show in the reply.
  return Json{{"outcome", "updated"},
              {"membership_id", membershipId},
              {"organization_id", organization},
              {"relationship", relationship},
              {"capability_keys", keyList(keySet(params["capability_keys_input"]))}};
}

// Creates an organization with the caller as its owner. A string request id makes the call
// repeatable; with any other value, every call creates a new organization.
Json createOrganization(FakeBackend& backend, const CallContext& context, const std::string& name,
                        const Json& requestId) {
  const std::string caller = requireCaller(context);
  if (requestId.isString()) {
    // The match needs both the request id and the caller, so a repeat gets its earlier
    // organization back, while another person using the same id gets a new one.
    const auto done = selectRows(backend, kSetupRequests, [&](const Json& r) {
      return textOf(r, "request_id") == requestId.asString() && textOf(r, "profile_id") == caller;
    });
    if (!done.empty()) return done[0]["organization_id"];
  }
  const std::string id = kit::uuidV4();
  appendRow(backend, "service_companies",
            Json{{"id", id},
                 {"name", name},
                 {"status", "active"},
                 {"created_at", nowIso()},
                 {"updated_at", nowIso()}});
  // Without this owner membership the caller would be refused by the listing and replacing calls
  // for the new organization.
  appendRow(backend, kMemberships,
            Json{{"id", kit::uuidV4()},
                 {"profile_id", caller},
                 {"service_company_id", id},
                 {"membership_role", "owner"},
                 {"is_active", true},
                 {"customer_id", nullptr},
                 {"created_at", nowIso()}});
  // Recorded after the organization and its membership, so a stored request id points to a
  // finished set-up.
  if (requestId.isString()) {
    appendRow(backend, kSetupRequests,
              Json{{"request_id", requestId}, {"profile_id", caller}, {"organization_id", id}});
  }
  return Json(id);
}

Json ownerAccessOf(const FakeBackend& backend, const std::string& organization) {
  const auto rows = selectRows(backend, kOwnerAccess,
                               [&](const Json& r) { return textOf(r, "organizationId") == organization; });
  // The access below relies on refuse not returning, since there is no first row when the list is
  // empty.
  if (rows.empty()) refuse("P0002", "owner access not found");
  return rows[0];
}

}  // namespace

// Saves an organization's owner access and returns the new row. The expected revision comes as a
// separate argument, while the expected configuration version is read from the parameters.
Json ownerAccessCommand(FakeBackend& backend, const Json& p, const Json& expectedRevision) {
  const std::string organization = requiredTextParam(p, "organization_id_input");
  const Json stored = ownerAccessOf(backend, organization);
  // Both values must match the stored row; either one being stale refuses the save before anything
  // is written.
  if (stored["revision"] != expectedRevision ||
      stored["configurationVersion"] != p["expected_configuration_version_input"]) {
    refuse("40001", "owner access changed meanwhile");
  }
  // Revision and version move together: from revision 1 a save gives 2 and "v2".
  const std::int64_t revision = stored["revision"].asInt() + 1;
  // The row is built anew rather than patched, so any field not named here is lost on save. The
  // available modules are carried over from the stored row because a save doesn't set them, and
  // active follows enabled.
  const Json next{{"organizationId", organization},
                  {"revision", revision},
                  {"configurationVersion", "v" + std::to_string(revision)},
                  {"enabled", p["enabled_input"]},
                  {"active", p["enabled_input"]},
                  {"licensedModuleKeys", p["licensed_module_keys_input"]},
                  {"configuredModuleKeys", p["configured_module_keys_input"]},
                  {"availableModuleKeys", stored["availableModuleKeys"]}};
  // Swaps the matching row for the new one and ignores its old content, which was already read
  // above.
  updateRows(
      backend, kOwnerAccess, [&](const Json& r) { return textOf(r, "organizationId") == organization; },
      [&](Json) { return next; });
  return next;
}

namespace {

void seedPeople(FakeBackend& backend) {
  // Refers to a membership by id only; this function doesn't create the membership itself.
  backend.setTable(kRelationships,
                   Json::array({Json{{"membership_id", "a0000000-0000-4000-8000-000000000003"},
                                     {"relationship", "employee"}}}));
  // Starts the table empty, so no request id counts as already used.
  backend.setTable(kSetupRequests, Json::array());
  const Json available = Json::array({"customers", "devices", "inventory", "locations", "maintenance"});
  // Begins at revision 1 and "v1", the pair the first save has to name. The configured module is
  // among the licensed ones, and those are among the available ones.
  backend.setTable(kOwnerAccess,
                   Json::array({Json{{"organizationId", demo::kOrganizationId},
                                     {"revision", 1},
                                     {"configurationVersion", "v1"},
                                     {"enabled", true},
                                     {"active", true},
                                     {"licensedModuleKeys", Json::array({"customers", "devices"})},
                                     {"configuredModuleKeys", Json::array({"customers"})},
                                     {"availableModuleKeys", available}}}));
}

void installPeople(FakeBackend& backend) {
  // The handlers copy this pointer, so the backend must outlive them.
  FakeBackend* b = &backend;
  backend.onRpc(
      "list_organization_people_for_current_identity",
      [b](const Json& params, const CallContext& context) { return peopleOf(*b, context, params); });
  backend.onRpc("replace_organization_member_capabilities_for_current_identity",
                [b](const Json& params, const CallContext& context) {
                  return replaceCapabilities(*b, context, params);
                });
  // The request id may be absent here; the name is required.
  backend.onRpc("create_my_organization_for_setup", [b](const Json& params, const CallContext& context) {
    return createOrganization(*b, context, requiredTextParam(params, "name_input"),
                              params["request_id_input"]);
  });
  // Takes the name under another parameter and passes null as the request id, so a repeated call
  // creates a second organization.
  backend.onRpc(
      "create_owned_organization_for_current_identity", [b](const Json& params, const CallContext& context) {
        return createOrganization(*b, context, requiredTextParam(params, "company_name"), Json(nullptr));
      });
  backend.onRpc("get_organization_owner_access_for_administration",
                [b](const Json& params, const CallContext& context) {
                  // Checked before the lookup, so a caller without the right is refused before
                  // learning whether the organization has an entry.
                  requirePlatformOwner(*b, context);
                  return ownerAccessOf(*b, requiredTextParam(params, "organization_id_input"));
                });
}

}  // namespace

// Hands over the seeding and the handler registration as functions; nothing runs until the area's
// user calls them.
LocalArea peopleArea() {
  return {.name = "people", .seed = seedPeople, .install = installPeople};
}

}  // namespace talvaris::localbackend
