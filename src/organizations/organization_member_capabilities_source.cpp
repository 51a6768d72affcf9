// The member capability read over the backend and its strict reply reader.
#include "src/organizations/organization_member_capabilities_source.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"
#include "src/organizations/organization_member_capability_catalog.h"

namespace talvaris {

namespace {
// Asks the backend which capabilities the signed-in member holds in one organization and turns the
// JSON reply into an outcome with a set of keys. The read awaits the RPC and hands the reply to
// the parser, which checks the outcome word, then the organization, then the keys. A broken reply
// and a failed call both end as the outcome failure. The provider falls back to a source that
// reports failure when the backend client cannot be had.
constexpr std::string_view kCapabilitiesRpc = "list_my_organization_capabilities_for_current_identity";
}  // namespace

OrganizationMemberCapabilitiesReadResult parseOrganizationMemberCapabilitiesRead(
    const kit::Json& body, const OrganizationId& organizationId) {
  using Outcome = OrganizationMemberCapabilitiesReadOutcome;
  if (!body.isObject()) return {Outcome::failure};
  auto outcome = body.find("outcome");
  const std::string word = outcome != nullptr && outcome->isString() ? std::string(outcome->asString()) : "";
  // The three refusals return before the organization is looked at, so such a reply need not carry
  // an id.
  if (word == "forbidden") return {Outcome::forbidden};
  if (word == "needs_login") return {Outcome::needsLogin};
  if (word == "invalid") return {Outcome::invalid};
  if (word != "ready") return {Outcome::failure};
  auto org = body.find("organization_id");
  if (org == nullptr || !org->isString()) return {Outcome::failure};
  std::optional<OrganizationId> replied = OrganizationId::from(org->asString());
  // An answer about another organization must not pass as this one's grants.
  if (!replied || *replied != organizationId) return {Outcome::failure};
  auto keys = body.find("capability_keys");
  if (keys == nullptr || !(keys->isNull() || keys->isArray())) return {Outcome::failure};
  // Null keys mean no grants and still count as ready; a missing field was refused above.
  if (keys->isNull()) return {Outcome::ready, replied, {}};
  try {
    return {Outcome::ready, replied, capabilityKeysFromWire(*keys, kCapabilitiesRpc).toSet()};
  } catch (const kit::FormatError& error) {
    // Only the format error is turned into a refusal text here; other exceptions go on to the
    // caller.
    return {.outcome = Outcome::failure, .refusal = error.what()};
  }
}

kit::Future<OrganizationMemberCapabilitiesReadResult>
SupabaseOrganizationMemberCapabilitiesSource::readForOrganization(OrganizationId organizationId) {
  OrganizationMemberCapabilitiesReadResult result;
  // The coroutine frame holds its own reference, so the client outlives the suspension even if
  // this source is destroyed meanwhile.
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("organization_id_input",
             organizationId.value());  // built outside the await: g++ 12 rejects braced JSON there
  try {
    kit::Json reply = co_await client->rpc(std::string(kCapabilitiesRpc), params.build());
    result = parseOrganizationMemberCapabilitiesRead(reply, organizationId);
  } catch (...) {
    // The error text is dropped, so refusal stays empty when the call itself failed.
    result.outcome = OrganizationMemberCapabilitiesReadOutcome::failure;
  }
  co_return result;
}

const kit::Provider<std::shared_ptr<OrganizationMemberCapabilitiesSource>>
    organizationMemberCapabilitiesSourceProvider =
        kit::Provider<std::shared_ptr<OrganizationMemberCapabilitiesSource>>(
            [](kit::Ref& ref) -> std::shared_ptr<OrganizationMemberCapabilitiesSource> {
              try {
                return std::make_shared<SupabaseOrganizationMemberCapabilitiesSource>(
                    ref.read(backendClientProvider));
              } catch (const std::exception&) {
                return std::make_shared<EmptyOrganizationMemberCapabilitiesSource>();
              }
            })
            .named("organizationMemberCapabilitiesSourceProvider");

}  // namespace talvaris
