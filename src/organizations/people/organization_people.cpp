// The people source over the backend, its lenient reply readers and the coordinator.
#include "src/organizations/people/organization_people.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/membership_role.h"

namespace talvaris {
namespace {

using Outcome = OrganizationPeopleOutcome;

// Lists an organization's people and replaces one member's capabilities through two RPCs, with
// replies read into outcomes. The source builds the parameters and passes the reply to the
// readers, which skip an incomplete person but refuse the whole reply over an unknown capability
// key. The coordinator checks the snapshot and the acting owner before it calls the source and
// again after the await, since both can change meanwhile. A newer list outdates an older one
// through listLoads_, while busy_ admits one replacement at a time.
constexpr std::string_view kListRpc = "list_organization_people_for_current_identity";
constexpr std::string_view kReplaceRpc = "replace_organization_member_capabilities_for_current_identity";

// No list reads as no keys; a key the catalogue does not know refuses the reply (kit::FormatError).
std::set<std::string> capabilityKeysOf(const kit::Json& object, std::string_view from) {
  const kit::Json* value = object.find("capability_keys");
  if (value == nullptr || !value->isArray()) return {};
  return capabilityKeysFromWire(*value, from).toSet();
}

// A member's text as an id; none when absent, not text or blank.
template <class Id>
std::optional<Id> peopleIdIfAny(const kit::Json* value) {
  const std::optional<std::string> text = trimmedTextIfAny(value);
  return text ? Id::from(*text) : std::nullopt;
}

// The flag decides which success words count: "updated" in a list reply or "ready" in a
// replacement reply is a failure, as is a missing, non-text or unknown word. Words are compared
// exactly, without trimming.
Outcome outcomeOf(const kit::Json& reply, bool replace) {
  const kit::Json* value = reply.find("outcome");
  const std::string word = value != nullptr && value->isString() ? std::string(value->asString()) : "";
  if (word == "forbidden") return Outcome::forbidden;
  if (word == "invalid") return Outcome::invalid;
  if (word == "needs_login") return Outcome::needsLogin;
  if (!replace && word == "ready") return Outcome::ready;
  if (replace && word == "updated") return Outcome::updated;
  if (replace && word == "conflict") return Outcome::conflict;
  if (replace && word == "invalid_capabilities") return Outcome::invalidCapabilities;
  return Outcome::failure;
}

// The keys come out sorted and without duplicates, as the set holds them.
std::vector<std::string> texts(const std::set<std::string>& keys) {
  return {keys.begin(), keys.end()};
}

}  // namespace

std::string organizationPeopleOutcomeName(OrganizationPeopleOutcome outcome) {
  // Indexed by the enum's numeric value, so the order must match the declaration: needsLogin is 3
  // and contextChanged is 8. A new enumerator needs its name at the same position, or the lookup
  // gives a wrong name or reads past the end.
  static constexpr const char* names[] = {"ready",         "forbidden", "invalid",  "needsLogin",
                                          "failure",       "updated",   "conflict", "invalidCapabilities",
                                          "contextChanged"};
  return std::string("OrganizationPeopleOutcome.") + names[static_cast<int>(outcome)];
}

// There are two ways to refuse: an element that is no object or lacks a membership id, profile id
// or role gives nothing, while an unknown capability key throws kit::FormatError, which the caller
// has to handle.
std::optional<OrganizationPersonRecord> organizationPersonFromJson(const kit::Json& element) {
  if (!element.isObject()) return std::nullopt;
  std::optional<OrganizationMembershipId> membershipId =
      peopleIdIfAny<OrganizationMembershipId>(element.find("membership_id"));
  std::optional<ProfileId> profileId = peopleIdIfAny<ProfileId>(element.find("profile_id"));
  auto roleKey = trimmedTextIfAny(element.find("role_key"));
  if (!membershipId || !profileId || !roleKey) return std::nullopt;
  OrganizationPersonRecord record{.membershipId = std::move(*membershipId),
                                  .profileId = std::move(*profileId)};
  record.displayName = trimmedTextIfAny(element.find("display_name")).value_or("");
  record.email = trimmedTextIfAny(element.find("email")).value_or("");
  record.roleKey = *roleKey;
  record.role = membershipRoleFromWire(record.roleKey);
  record.relationship = trimmedTextIfAny(element.find("relationship"));
  const kit::Json* active = element.find("is_active");
  // Just a JSON true makes the person active; an absent member, null, 1 or the text "true" reads
  // as inactive.
  record.isActive = active != nullptr && active->isBool() && active->asBool();
  record.customerId = peopleIdIfAny<CustomerId>(element.find("customer_id"));
  record.capabilityKeys = capabilityKeysOf(element, kListRpc);
  return record;
}

OrganizationPeopleListResult organizationPeopleListFromJson(const kit::Json& reply,
                                                            const OrganizationId& requestedOrganizationId) {
  if (!reply.isObject()) return {Outcome::failure};
  const Outcome outcome = outcomeOf(reply, false);
  // Any other outcome is returned without an organization or people, even if the reply holds some.
  if (outcome != Outcome::ready) return {outcome};
  const auto replied = trimmedTextIfAny(reply.find("organization_id"));
  // A reply that names no organization is taken as the requested one. If the text yields no id,
  // the empty optional differs from the requested id and the reply is refused too.
  if (replied && OrganizationId::from(*replied) != requestedOrganizationId) return {Outcome::failure};
  OrganizationPeopleListResult result{Outcome::ready, requestedOrganizationId, {}};
  const kit::Json* people = reply.find("people");
  // A missing or non-list value leaves a ready result with no people.
  if (people != nullptr && people->isArray()) {
    // The try surrounds the whole loop, so an unknown key in the third person also discards the
    // two already read. The caller gets a failure and never a shortened list that looks complete.
    try {
      for (const kit::Json& element : people->elements()) {
        if (auto record = organizationPersonFromJson(element)) result.people.push_back(std::move(*record));
      }
    } catch (const kit::FormatError&) {
      return {Outcome::failure};
    }
  }
  return result;
}

// Unlike the list reader, this one fills in the remaining fields whatever the outcome word is, so
// a conflict can carry the relationship and keys the backend reports.
OrganizationMemberCapabilitiesReplaceResult organizationMemberCapabilitiesReplaceFromJson(
    const kit::Json& reply) {
  if (!reply.isObject()) return {Outcome::failure};
  const std::optional<std::string> organization = trimmedTextIfAny(reply.find("organization_id"));
  std::set<std::string> keys;
  try {
    // Read before the outcome word, so an unknown key gives a failure whatever that word says.
    keys = capabilityKeysOf(reply, kReplaceRpc);
  } catch (const kit::FormatError&) {
    return {Outcome::failure};
  }
  // The values are positional and must follow the field order of the result type: outcome,
  // membership, organization, relationship, keys.
  return {outcomeOf(reply, true), peopleIdIfAny<OrganizationMembershipId>(reply.find("membership_id")),
          organization ? OrganizationId::from(*organization) : std::nullopt,
          trimmedTextIfAny(reply.find("relationship")), std::move(keys)};
}

kit::Future<OrganizationPeopleListResult> SupabaseOrganizationPeopleSource::list(
    OrganizationId organizationId) {
  // The copy lives in the coroutine frame and keeps the client alive over the await, even if the
  // source is destroyed before the reply arrives.
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  OrganizationPeopleListResult result{Outcome::failure};
  try {
    kit::Json reply = co_await client->rpc(std::string(kListRpc), params.build());
    result = organizationPeopleListFromJson(reply, organizationId);
  } catch (...) {
    // An exception from the call or from reading the reply ends up as this plain failure, which
    // keeps the interface's promise not to throw; its details are dropped.
    result = OrganizationPeopleListResult{Outcome::failure};
  }
  co_return result;
}

kit::Future<OrganizationMemberCapabilitiesReplaceResult>
SupabaseOrganizationPeopleSource::replaceMemberCapabilities(
    OrganizationMemberCapabilitiesReplacement replacement) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", replacement.organizationId.value());
  params.set("membership_id_input", replacement.membershipId.value());
  kit::JsonArrayBuilder keys;
  // The new and the expected keys pass through the same conversion, so both lists are sent in the
  // same form.
  for (const std::string& key :
       OrganizationMemberCapabilityCatalog::storedKeysForRpc(texts(replacement.capabilityKeys))) {
    keys.push(key);
  }
  params.set("capability_keys_input", std::move(keys).build());
  kit::JsonArrayBuilder expected;
  for (const std::string& key :
       OrganizationMemberCapabilityCatalog::storedKeysForRpc(texts(replacement.expectedCapabilityKeys))) {
    expected.push(key);
  }
  params.set("expected_capability_keys_input", std::move(expected).build());
  params.set("relationship_input", std::string(kit::text::trim(replacement.relationship)));
  if (replacement.expectedRelationship) {
    params.set("expected_relationship_input",
               std::string(kit::text::trim(*replacement.expectedRelationship)));
  } else {
    // No expectation is sent as an explicit null, so the parameter is present either way and stays
    // distinct from an empty text.
    params.set("expected_relationship_input", nullptr);
  }
  auto client = client_;
  OrganizationMemberCapabilitiesReplaceResult result{Outcome::failure};
  try {
    kit::Json reply = co_await client->rpc(std::string(kReplaceRpc), params.build());
    result = organizationMemberCapabilitiesReplaceFromJson(reply);
  } catch (...) {
    result = OrganizationMemberCapabilitiesReplaceResult{Outcome::failure};
  }
  co_return result;
}

bool OrganizationPeopleCoordinator::isCurrent(const ActiveOrganizationContextSnapshot& snapshot) const {
  return ref_.read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(snapshot);
}

// The user is read live, but organization and role come from the snapshot. A true result therefore
// does not show that the snapshot still holds, which is why the checks after an await ask
// isCurrent as well.
bool OrganizationPeopleCoordinator::sameOwnerContext(const ActiveOrganizationContextSnapshot& snapshot,
                                                     const OrganizationId& organizationId,
                                                     const ProfileId& profileId) const {
  const std::optional<AppUser> user = ref_.read(currentUserProvider);
  if (!user || user->id != profileId) return false;
  // Must come before the fingerprint is dereferenced; a snapshot without one matches no
  // organization.
  if (!snapshot.fingerprint) return false;
  return snapshot.fingerprint->organizationId == organizationId &&
         snapshot.fingerprint->membershipRole == MembershipRole::owner;
}

kit::Future<OrganizationPeopleListResult> OrganizationPeopleCoordinator::list(OrganizationId organizationId,
                                                                              ProfileId profileId) {
  // Captured before the request, so the later checks compare against the context in which the list
  // was asked for.
  const ActiveOrganizationContextSnapshot snapshot =
      ref_.read(activeOrganizationContextSnapshotProvider.notifier())->capture();
  if (!sameOwnerContext(snapshot, organizationId, profileId)) {
    co_return OrganizationPeopleListResult{Outcome::contextChanged};
  }
  // Taken after the context check, so a refused call does not outdate a list that is still
  // running.
  const kit::RequestClock<>::Ticket generation = listLoads_.begin();
  auto source = ref_.read(organizationPeopleSourceProvider);
  OrganizationPeopleListResult result = co_await source->list(organizationId);
  // If list A starts and then list B, A is no longer the latest and answers contextChanged, even
  // when its reply comes in last.
  if (!listLoads_.isLatest(generation) || !isCurrent(snapshot) ||
      !sameOwnerContext(snapshot, organizationId, profileId)) {
    co_return OrganizationPeopleListResult{Outcome::contextChanged};
  }
  // The Supabase reader already refuses a foreign organization; checking here holds any other
  // implementation of the source to the same rule.
  if (result.organizationId && *result.organizationId != organizationId) {
    co_return OrganizationPeopleListResult{Outcome::contextChanged};
  }
  if (result.outcome != Outcome::ready) co_return result;
  for (OrganizationPersonRecord& record : result.people) {
    // The epoch and organization stamped here are what belongsToRead compares, so a record kept
    // after a context change can be recognised.
    record.contextEpoch = snapshot.epoch;
    record.organizationId = organizationId;
  }
  result.organizationId = organizationId;
  co_return result;
}

kit::Future<std::optional<OrganizationMemberCapabilitiesReplaceResult>>
OrganizationPeopleCoordinator::replaceMemberCapabilities(
    OrganizationMemberCapabilitiesReplacement replacement, ActiveOrganizationContextSnapshot originSnapshot,
    ProfileId profileId) {
  using Result = std::optional<OrganizationMemberCapabilitiesReplaceResult>;
  // An empty optional means that nothing was tried because another replacement is running. This is
  // tested first, so a busy coordinator gives it even for an outdated snapshot.
  if (busy_) co_return Result();
  // Copied because the replacement is moved into the source call, and the id is needed again after
  // the await.
  const OrganizationId organizationId = replacement.organizationId;
  // The snapshot comes from the caller, so a change prepared under an earlier context is refused.
  // contextChanged from here means nothing was sent; after the await it can also follow a
  // replacement the backend has carried out.
  if (!isCurrent(originSnapshot) || !sameOwnerContext(originSnapshot, organizationId, profileId)) {
    co_return Result(OrganizationMemberCapabilitiesReplaceResult{Outcome::contextChanged});
  }
  // Set after the early returns, so they cannot leave it on, and with no await since the test
  // above, so no other call on the same thread can slip in between.
  busy_ = true;
  auto source = ref_.read(organizationPeopleSourceProvider);
  OrganizationMemberCapabilitiesReplaceResult result;
  try {
    result = co_await source->replaceMemberCapabilities(std::move(replacement));
  } catch (...) {
    // Without this reset before rethrowing, every later replacement on this coordinator would be
    // answered with nothing.
    busy_ = false;
    throw;
  }
  // Cleared before the checks below, so their early returns leave the coordinator free for the
  // next replacement.
  busy_ = false;
  if (!isCurrent(originSnapshot) || !sameOwnerContext(originSnapshot, organizationId, profileId)) {
    co_return Result(OrganizationMemberCapabilitiesReplaceResult{Outcome::contextChanged});
  }
  if (result.organizationId && *result.organizationId != organizationId) {
    co_return Result(OrganizationMemberCapabilitiesReplaceResult{Outcome::contextChanged});
  }
  // Reached when context and organization still match. A conflict or refusal leaves the cached
  // keys as they are.
  if (result.outcome == Outcome::updated) ref_.invalidate(currentOrganizationMemberCapabilityKeysProvider);
  co_return Result(std::move(result));
}

const kit::Provider<std::shared_ptr<OrganizationPeopleSource>> organizationPeopleSourceProvider =
    kit::Provider<std::shared_ptr<OrganizationPeopleSource>>(
        [](kit::Ref& ref) -> std::shared_ptr<OrganizationPeopleSource> {
          return std::make_shared<SupabaseOrganizationPeopleSource>(ref.read(backendClientProvider));
        })
        .named("organizationPeopleSourceProvider");

// busy_ and listLoads_ live in the coordinator, so its guards work among callers that share one
// instance; a separately built coordinator would not see their calls.
const kit::Provider<std::shared_ptr<OrganizationPeopleCoordinator>> organizationPeopleCoordinatorProvider =
    kit::Provider<std::shared_ptr<OrganizationPeopleCoordinator>>([](kit::Ref& ref) {
      return std::make_shared<OrganizationPeopleCoordinator>(ref);
    }).named("organizationPeopleCoordinatorProvider");

}  // namespace talvaris
