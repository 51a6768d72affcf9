// Owner access, owner assignment and owned-organization creation over the backend.
#include "src/organizations/people/organization_owner_access.h"

#include <algorithm>
#include <vector>

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/json/member_readers.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/core/backend_client_provider.h"
#include "src/core/kernel_argument_error.h"
#include "src/core/read_failure.h"
#include "src/identity/session_state_providers.h"

namespace talvaris {
namespace {

// The reply's refusal; `detail` (what broke) goes to the logs.
[[noreturn]] void failOwnerAccessReply(const std::string& detail) {
  // All refusals made through here share one code and differ only in the detail, so a caller can
  // tell a malformed record from other errors without reading the text.
  throw ReadFailure("ownerAccessReplyInvalid", detail);
}

// A list of non-empty keys.
std::set<std::string> keySetOf(const kit::Json& reply, std::string_view field) {
  const std::string detail = "Invalid owner access field: " + std::string(field);
  const kit::json::Refuse invalid = [&detail](std::string_view, kit::json::Broken) {
    failOwnerAccessReply(detail);
  };
  // A set drops duplicates and fixes the order: ["b", "a", "b"] becomes {a, b}. A repeated key is
  // therefore accepted, while an empty one refuses the whole record.
  std::set<std::string> keys;
  for (const kit::Json& element : kit::json::requiredArrayMember(reply, field, invalid).elements()) {
    std::string key = kit::json::textValue(&element, invalid);
    if (key.empty()) failOwnerAccessReply(detail);
    keys.insert(std::move(key));
  }
  return keys;
}

// std::includes needs both ranges sorted the same way, which std::set guarantees. An empty inner
// set is within any outer set, so configuring or licensing nothing passes.
bool within(const std::set<std::string>& inner, const std::set<std::string>& outer) {
  return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
}

kit::Json sortedList(const std::set<std::string>& keys) {
  kit::JsonArrayBuilder list;
  // The same selection is therefore sent as the same list, whatever order the keys were added in.
  for (const std::string& key : keys) list.push(key);  // std::set iterates ascending
  return std::move(list).build();
}

// An absent value is sent as an explicit null, so the parameter is still named in the call. A
// present but empty text stays an empty text.
kit::Json textOrNull(const std::optional<std::string>& text) {
  return text ? kit::Json(*text) : kit::Json(nullptr);
}

}  // namespace

// Checks the scalar fields together first, then reads the key lists, and throws at the first thing
// that breaks the contract, so a caller never gets a partly filled record.
OrganizationOwnerAccess OrganizationOwnerAccess::fromJson(const kit::Json& reply) {
  const kit::Json& organizationId = reply["organizationId"];
  const kit::Json& revision = reply["revision"];
  const kit::Json& version = reply["configurationVersion"];
  const kit::Json& enabled = reply["enabled"];
  const kit::Json& active = reply["active"];
  const std::optional<OrganizationId> organization =
      organizationId.isString() ? OrganizationId::from(organizationId.asString()) : std::nullopt;
  // The order within each pair matters: the kind is tested before asInt or asString is called, and
  // && stops at the first failure. Revision 0 is valid; -1 or the text "3" is not.
  const bool complete = organization.has_value() && revision.kind() == kit::Json::Kind::integer &&
                        revision.asInt() >= 0 && version.isString() && !version.asString().empty() &&
                        enabled.isBool() && active.isBool();
  if (!complete) failOwnerAccessReply("Incomplete owner access response");
  // The optional can be dereferenced here only because the check above has already required it to
  // hold an id.
  OrganizationOwnerAccess access{.organizationId = *organization};
  access.revision = revision.asInt();
  access.configurationVersion = std::string(version.asString());
  access.enabled = enabled.asBool();
  access.active = active.asBool();
  access.licensedModuleKeys = keySetOf(reply, "licensedModuleKeys");
  access.configuredModuleKeys = keySetOf(reply, "configuredModuleKeys");
  // Licensed {a} with configured {a, b} is refused, since b is not licensed.
  if (!within(access.configuredModuleKeys, access.licensedModuleKeys)) {
    failOwnerAccessReply("Configured owner modules must be licensed");
  }
  // The available keys are not compared with the licensed ones, so a record may license a key that
  // is no longer available. It can still be read, but save refuses a change that goes on licensing
  // that key.
  access.availableModuleKeys = keySetOf(reply, "availableModuleKeys");
  return access;
}

// Both arguments are taken by value so that they live in the coroutine; the record is needed again
// after the await to judge the reply.
kit::Future<OrganizationOwnerAccess> OrganizationOwnerAccessCommand::save(
    OrganizationOwnerAccess access, OrganizationOwnerAccessChange change) {
  const std::string reason(kit::text::trim(change.reason));
  // The length is counted in UTF-16 units after trimming, not in bytes. A Polish letter such as
  // "ł" counts as 1, and an emoji outside the basic plane as 2, so 250 of those already fill the
  // limit of 500.
  const std::size_t reasonLength = kit::text::utf16Length(reason);
  // The sets form a chain, configured within licensed within available, so the two tests together
  // also keep configured keys within the available ones.
  if (!within(change.licensedModuleKeys, access.availableModuleKeys) ||
      !within(change.configuredModuleKeys, change.licensedModuleKeys) || reasonLength < 1 ||
      reasonLength > 500) {
    throw kit::ArgumentError("Invalid owner access selection or reason");
  }
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", access.organizationId.value());
  params.set("expected_configuration_version_input", access.configurationVersion);
  params.set("enabled_input", change.enabled);
  params.set("licensed_module_keys_input", sortedList(change.licensedModuleKeys));
  params.set("configured_module_keys_input", sortedList(change.configuredModuleKeys));
  params.set("reason_input", reason);
  // The local copy keeps the gateway alive across the await even if this command object is gone by
  // then.
  auto gateway = gateway_;
  // The command carries two guards against a stale record: this revision, handed to the gateway,
  // and the configuration version among the parameters. Both come from the record the caller read,
  // not from a new read.
  const std::optional<std::int64_t> expectedRevision = access.revision;
  kit::Json reply = co_await gateway->execute("organization.owner_access", params.build(),
                                              access.organizationId.value(), expectedRevision);
  if (!reply.isObject()) failOwnerAccessReply("Owner access reply is not an object");
  OrganizationOwnerAccess stored = OrganizationOwnerAccess::fromJson(reply);
  // A save from revision 7 must come back as 8; 7 or 9 is a mismatch. The check runs after the
  // command was executed, so this error does not prove that nothing was stored.
  if (stored.organizationId != access.organizationId || stored.revision != access.revision + 1) {
    throw kit::StateError("Owner access response mismatch");
  }
  co_return stored;
}

// The id is taken by value because it is compared with the reply after the await.
kit::Future<OrganizationOwnerAccess> SupabaseOrganizationOwnerAccessPort::read(
    OrganizationId organizationId) {
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  kit::Json reply = co_await client->rpc("get_organization_owner_access_for_administration", params.build());
  if (!reply.isObject()) failOwnerAccessReply("Owner access reply is not an object");
  OrganizationOwnerAccess access = OrganizationOwnerAccess::fromJson(reply);
  if (access.organizationId != organizationId) throw kit::StateError("Owner access organization mismatch");
  co_return access;
}

kit::Future<void> SupabaseOrganizationOwnerAssigner::assignOwner(OrganizationId organizationId,
                                                                 ProfileId ownerProfileId) {
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("organization_id", organizationId.value());
  params.set("owner_profile_id", ownerProfileId.value());
  // The reply is not examined: completion without an error is the whole confirmation.
  co_await client->rpc("assign_organization_owner_membership_as_platform_owner", params.build());
}

kit::Future<OrganizationId> SupabaseOwnedOrganizationCreator::createForCurrentIdentity(
    OwnedOrganizationDraft draft) {
  const std::string name(kit::text::trim(draft.name));
  // The test is on the trimmed name, and the trimmed name is what gets sent, while the error
  // carries the name as it was typed.
  if (name.empty()) throw KernelArgumentError("name", draft.name, "the name must not be blank");
  auto client = client_;
  kit::JsonObjectBuilder params;
  std::string rpc;
  // The presence of a request id, not its content, picks the RPC. The set-up call takes only the
  // name and that id, so a tax number, email or phone in the same draft is not sent on this path.
  if (draft.requestId) {
    rpc = "create_my_organization_for_setup";
    params.set("name_input", name);
    params.set("request_id_input", *draft.requestId);
  } else {
    rpc = "create_owned_organization_for_current_identity";
    params.set("company_name", name);
    params.set("tax_number", textOrNull(draft.taxNumber));
    params.set("company_email", textOrNull(draft.companyEmail));
    params.set("company_phone", textOrNull(draft.companyPhone));
  }
  kit::Json reply = co_await client->rpc(rpc, params.build());
  // Only an organization id is an answer; a number, a blank or any other text leaves it unconfirmed.
  std::optional<OrganizationId> id =
      reply.isString() ? OrganizationId::fromUuid(reply.asString()) : std::nullopt;
  // By now the RPC has already returned, so the organization may have been created; repeating the
  // call without a request id could create another.
  if (!id) throw kit::StateError(kOwnedOrganizationNotConfirmed);
  co_return std::move(*id);
}

const kit::Provider<std::shared_ptr<OrganizationOwnerAccessPort>> organizationOwnerAccessPortProvider =
    kit::Provider<std::shared_ptr<OrganizationOwnerAccessPort>>(
        [](kit::Ref& ref) -> std::shared_ptr<OrganizationOwnerAccessPort> {
          // One client serves both halves of the port: reads use it directly, saves go through the
          // command gateway built on it.
          auto client = ref.read(backendClientProvider);
          return std::make_shared<SupabaseOrganizationOwnerAccessPort>(
              client,
              OrganizationOwnerAccessCommand(std::make_shared<SupabaseCommerceCommandGateway>(client)));
        })
        .named("organizationOwnerAccessPortProvider");

const kit::Provider<std::shared_ptr<OrganizationOwnerAssigner>> organizationOwnerAssignerProvider =
    kit::Provider<std::shared_ptr<OrganizationOwnerAssigner>>(
        [](kit::Ref& ref) -> std::shared_ptr<OrganizationOwnerAssigner> {
          return std::make_shared<SupabaseOrganizationOwnerAssigner>(ref.read(backendClientProvider));
        })
        .named("organizationOwnerAssignerProvider");

const kit::Provider<std::shared_ptr<OwnedOrganizationCreator>> ownedOrganizationCreatorProvider =
    kit::Provider<std::shared_ptr<OwnedOrganizationCreator>>(
        [](kit::Ref& ref) -> std::shared_ptr<OwnedOrganizationCreator> {
          return std::make_shared<SupabaseOwnedOrganizationCreator>(ref.read(backendClientProvider));
        })
        .named("ownedOrganizationCreatorProvider");

namespace {
// The Ref and the id are taken by value because the provider's callback returns at the first
// suspension, and references to its arguments could then dangle.
kit::Future<OrganizationOwnerAccess> readOwnerAccess(kit::Ref ref, OrganizationId organizationId) {
  // Taken before the read starts, so that it marks the sign-in the request belongs to. Reading it
  // after the await would compare the new session with itself.
  const int epoch = ref.watch(sessionAuthEpochProvider);
  auto port = ref.watch(organizationOwnerAccessPortProvider);
  OrganizationOwnerAccess access = co_await port->read(organizationId);
  // If the read began at epoch 4 and the epoch is 5 when it ends, the record is dropped, so data
  // fetched for one session is not shown in the next.
  if (!sessionEpochIsCurrent(ref, epoch)) throw kit::StateError("Session changed");
  co_return access;
}
}  // namespace

const kit::FutureProvider<OrganizationOwnerAccess>::Family<OrganizationId>
    organizationOwnerAccessAdministrationProvider =
        kit::FutureProvider<OrganizationOwnerAccess>::family<OrganizationId>(
            [](kit::Ref& ref, const OrganizationId& organizationId) {
              // Each organization id has its own entry in the family, so the reads of two
              // organizations do not replace each other.
              return readOwnerAccess(ref, organizationId);
            })
            .named("organizationOwnerAccessAdministrationProvider")
            .autoDispose();

}  // namespace talvaris
