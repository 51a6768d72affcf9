// The file budget store over get_organization_file_budget_admin and set_organization_file_budget.
#include "src/composition/adapters/supabase_organization_file_budget_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"

namespace talvaris {
namespace {

// Reads and writes an organization's file budget through two RPCs, with one way to fail. The
// public methods build parameters for callFileBudget, which parses the reply or ends in an
// OrganizationFileBudgetFailure. Its code comes from this table, built once on first use, whose
// last argument is the code for refusals not listed.
const RefusalCodeTable& budgetCodes() {
  static const RefusalCodeTable table({{{"42501", "PGRST301", "PGRST303"}, "denied"},
                                       {{"40001"}, "conflict"},
                                       {{"22023", "22P02", "23514"}, "invalid"}},
                                      "unconfirmed");
  return table;
}

kit::Future<OrganizationFileBudget> callFileBudget(std::shared_ptr<kit::backend::Client> client,
                                                   std::string rpc, kit::Json params) {
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(rpc, std::move(params));
    // Thrown inside the try, so the catch-all below turns it into "unconfirmed"; the message is
    // lost.
    if (!reply.isObject()) throw kit::FormatError(rpc + " must return an object");
    // Parsing stays inside the try too, so a budget that fromJson rejects is also "unconfirmed".
    // For a write this matters: the backend may already have applied it.
    co_return OrganizationFileBudget::fromJson(reply);
  } catch (const kit::backend::BackendError& error) {
    code = budgetCodes().map(error.code());
  } catch (...) {
    code = "unconfirmed";
  }
  // Reached only from a handler, each of which has set the code.
  throw OrganizationFileBudgetFailure(code);
}

}  // namespace

kit::Future<OrganizationFileBudget> SupabaseOrganizationFileBudgetStore::getBudgetAdmin(
    OrganizationId organizationId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  return callFileBudget(client_, "get_organization_file_budget_admin", params.build());
}

kit::Future<OrganizationFileBudget> SupabaseOrganizationFileBudgetStore::setBudgetAdmin(
    OrganizationFileBudgetWrite write) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", write.organizationId.value());
  params.set("limit_bytes_input", write.limitBytes);
  params.set("expected_revision_input", write.expectedRevision);
  params.set("request_id_input", write.requestId);
  params.set("reason_input", write.reason);
  return callFileBudget(client_, "set_organization_file_budget", params.build());
}

}  // namespace talvaris
