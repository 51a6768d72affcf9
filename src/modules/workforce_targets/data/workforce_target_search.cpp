// The work-target search over the backend.
#include "src/modules/workforce_targets/data/workforce_target_search.h"

#include "kit/backend/client.h"
#include "kit/text/trim.h"
#include "src/backend_adapters/backend_adapter_conventions.h"

namespace talvaris::workforce_targets {

// Asks the backend for one page of targets and turns the reply into a checked page. The arguments
// are taken by value, so ns and organizationId are still valid after the wait, when the reply is
// checked against the very kind and organization that were requested.
kit::Future<WorkforceTargetOptions> SupabaseWorkforceTargetSearch::search(
    OrganizationId organizationId, std::string ns, std::string query, std::optional<std::string> afterId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("namespace_input", ns);
  params.set("query_input", std::string(kit::text::trim(query)));
  // A first page sends an explicit null, so the parameter is present in every call.
  params.set("after_id_input", afterId ? kit::Json(*afterId) : kit::Json(nullptr));
  params.set("limit_input", static_cast<std::int64_t>(kTargetPageLimit));
  const kit::Json reply = co_await client_->rpc("search_my_workforce_targets", params.build());
  co_return workforceTargetOptionsFromJson(adapterObject(reply, "Invalid Workforce object"), ns,
                                           organizationId);
}

}  // namespace talvaris::workforce_targets
