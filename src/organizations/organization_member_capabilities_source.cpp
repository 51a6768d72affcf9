// The member capability read over the backend and its strict reply reader.
#include "src/organizations/organization_member_capabilities_source.h"

#include "kit/backend/client.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/organizations/organization_member_capability_catalog.h"

namespace talvaris {

OrganizationMemberCapabilitiesReadResult parseOrganizationMemberCapabilitiesRead(
    const kit::Json& body, const OrganizationId& organizationId) {
  using Outcome = OrganizationMemberCapabilitiesReadOutcome;
  if (!body.isObject()) return {Outcome::failure};
  auto outcome = body.find("outcome");
  const std::string word = outcome != nullptr && outcome->isString() ? std::string(outcome->asString()) : "";
  if (word == "forbidden") return {Outcome::forbidden};
  if (word == "needs_login") return {Outcome::needsLogin};
  if (word == "invalid") return {Outcome::invalid};
  if (word != "ready") return {Outcome::failure};
  auto org = body.find("organization_id");
  if (org == nullptr || !org->isString()) return {Outcome::failure};
  std::optional<OrganizationId> replied = OrganizationId::from(org->asString());
  if (!replied || *replied != organizationId) return {Outcome::failure};
  auto keys = body.find("capability_keys");
  if (keys == nullptr || !(keys->isNull() || keys->isArray())) return {Outcome::failure};
  std::vector<std::string> texts;
  if (keys->isArray()) {
    for (const kit::Json& k : keys->elements()) {
      if (!k.isString()) continue;
      const std::string trimmed(kit::text::trim(k.asString()));
      if (!trimmed.empty()) texts.push_back(trimmed);
    }
  }
  return {Outcome::ready, replied, OrganizationMemberCapabilityCatalog::decodeStored(texts).toSet()};
}

kit::Future<OrganizationMemberCapabilitiesReadResult>
SupabaseOrganizationMemberCapabilitiesSource::readForOrganization(OrganizationId organizationId) {
  OrganizationMemberCapabilitiesReadResult result;
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("organization_id_input",
             organizationId.value());  // built outside the await: g++ 12 rejects braced JSON there
  try {
    kit::Json reply =
        co_await client->rpc("list_my_organization_capabilities_for_current_identity", params.build());
    result = parseOrganizationMemberCapabilitiesRead(reply, organizationId);
  } catch (...) {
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
