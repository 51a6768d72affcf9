// The member capability read over the backend and its strict reply reader.
#include "src/organizations/organization_member_capabilities_source.h"

#include "kit/backend/client.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/organizations/organization_member_capability_catalog.h"

namespace talvaris {

OrganizationMemberCapabilitiesReadResult parseOrganizationMemberCapabilitiesRead(
    const kit::Json& body, const std::string& organizationId) {
  using Outcome = OrganizationMemberCapabilitiesReadOutcome;
  const std::string asked(kit::text::trim(organizationId));
  if (asked.empty()) return {Outcome::invalid};
  if (!body.is_object()) return {Outcome::failure};
  auto outcome = body.find("outcome");
  const std::string word = outcome != body.end() && outcome->is_string() ? outcome->get<std::string>() : "";
  if (word == "forbidden") return {Outcome::forbidden};
  if (word == "needs_login") return {Outcome::needsLogin};
  if (word == "invalid") return {Outcome::invalid};
  if (word != "ready") return {Outcome::failure};
  auto org = body.find("organization_id");
  if (org == body.end() || !org->is_string()) return {Outcome::failure};
  const std::string replied(kit::text::trim(org->get<std::string>()));
  if (replied.empty() || replied != asked) return {Outcome::failure};
  auto keys = body.find("capability_keys");
  if (keys == body.end() || !(keys->is_null() || keys->is_array())) return {Outcome::failure};
  std::vector<std::string> texts;
  if (keys->is_array()) {
    for (const kit::Json& k : *keys) {
      if (!k.is_string()) continue;
      const std::string trimmed(kit::text::trim(k.get<std::string>()));
      if (!trimmed.empty()) texts.push_back(trimmed);
    }
  }
  return {Outcome::ready, replied, OrganizationMemberCapabilityCatalog::decodeStored(texts).toSet()};
}

kit::Future<OrganizationMemberCapabilitiesReadResult>
SupabaseOrganizationMemberCapabilitiesSource::readForOrganization(std::string organizationId) {
  OrganizationMemberCapabilitiesReadResult result;
  const std::string id(kit::text::trim(organizationId));
  if (id.empty()) {
    result.outcome = OrganizationMemberCapabilitiesReadOutcome::invalid;
    co_return result;
  }
  auto client = client_;
  kit::Json params = kit::Json::object();
  params["organization_id_input"] = id;  // built outside the await: g++ 12 rejects braced JSON there
  try {
    kit::Json reply = co_await client->rpc("list_my_organization_capabilities_for_current_identity", params);
    result = parseOrganizationMemberCapabilitiesRead(reply, id);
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
