// ServiceCompanyRepository over `service_companies`, its RPCs and the demo-data edge function.
#include "src/organizations/service_company_repository.h"

#include "src/backend_adapters/shared_repository.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"
#include "src/organizations/service_company_rows.h"

namespace talvaris {
namespace {

// Reads go straight to the table as filtered queries, while writes go through named RPCs, so no
// method here updates a row itself. Rows become ServiceCompany values through
// serviceCompanyFromRow. A change to the active status first reads the company, because its
// current state picks the RPC. Demo seeding calls an edge function instead, and its replies and
// refusals meet in one interpreter. The coroutine methods copy `client_` into a local before they
// first suspend.
constexpr const char* kCompaniesTable = "service_companies";

// Takes everything by value because a coroutine keeps its parameters in its own frame: callers
// such as addCompany return this future at once, and their local builders are gone while the RPC
// is still running.
kit::Future<void> companyRpc(std::shared_ptr<kit::backend::Client> client, std::string rpc,
                             kit::Json params) {
  co_await client->rpc(rpc, params);
}

// The RPCs name this parameter "company_id"; the edge function in seedDemoData expects
// "companyId", so this helper does not fit there.
kit::Json companyIdParams(const OrganizationId& companyId) {
  kit::JsonObjectBuilder params;
  params.set("company_id", companyId.value());
  return params.build();
}

// The edge function's own message of a seeding it reports done; its "error" text as a StateError.
std::optional<std::string> seedReplyMessage(int status, const kit::Json& data) {
  // A status below 400 is not yet success: {"error": "x"} with 200 still throws StateError("x"),
  // and only an object without a textual "error" gets as far as its "message". A body that is not
  // an object, such as [] with 200, falls through to the last throw.
  if (status < 400 && data.isObject()) {
    if (const kit::Json* error = rowValue(data, "error", "seed-demo-company-data");
        error != nullptr && error->isString()) {
      throw kit::StateError(std::string(error->asString()));
    }
    return rowOptionalText(data, "message", "seed-demo-company-data");
  }
  // Reached with an object only for status 400 and above, since the block above returns or throws
  // for the others.
  if (data.isObject()) {
    if (const kit::Json* error = rowValue(data, "error", "seed-demo-company-data");
        error != nullptr && error->isString()) {
      throw kit::StateError(std::string(error->asString()));
    }
  }
  // Left for a refusal without a textual "error" and for a body that is not an object, whatever
  // its status.
  throw kit::StateError("seed-demo-company-data: the reply names no error");
}

}  // namespace

kit::Future<std::vector<ServiceCompany>> ServiceCompanyRepository::getCompanies(bool archived) const {
  // The frame holds only `this`, not the repository, so the local copy keeps the client alive if
  // the repository is destroyed during the wait. getById, updateStatus and seedDemoData do the
  // same.
  auto client = client_;
  kit::backend::FilterBuilder query = client->from(kCompaniesTable).select();
  applyArchiveFilter(query, archiveFilterFor(archived));
  query.order("created_at", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kCompaniesTable, [](const kit::Json& row, const std::string& context) {
    return serviceCompanyFromRow(row, context);
  });
}

kit::Future<std::optional<ServiceCompany>> ServiceCompanyRepository::getById(OrganizationId companyId) const {
  auto client = client_;
  kit::backend::FilterBuilder query = client->from(kCompaniesTable).select().eq("id", companyId.value());
  applyArchiveFilter(query, ArchiveFilter::active);
  kit::backend::QueryResult result = co_await query.maybeSingle().execute();
  // No matching row arrives as null data. It has to be caught before the row reader, which
  // requires "id" and would fail on it.
  if (result.data.isNull()) co_return std::nullopt;
  co_return serviceCompanyFromRow(result.data, kCompaniesTable);
}

kit::Future<void> ServiceCompanyRepository::addCompany(std::optional<std::string> email, bool demo,
                                                       std::string name, std::optional<std::string> phone,
                                                       std::optional<std::string> taxNumber) const {
  // Not a coroutine: the parameters are built during the call, and the future returned is
  // companyRpc's own.
  kit::JsonObjectBuilder params;
  params.set("company_name", name);
  params.set("tax_number", textOrNull(taxNumber));
  params.set("company_email", textOrNull(email));
  params.set("company_phone", textOrNull(phone));
  // A new company starts on this plan; updateCompany sends no plan at all.
  params.set("plan", "sandbox");
  params.set("demo", demo);
  return companyRpc(client_, "create_service_company_as_platform_owner", params.build());
}

kit::Future<void> ServiceCompanyRepository::updateCompany(OrganizationId companyId,
                                                          std::optional<std::string> email, bool demo,
                                                          std::string name, std::optional<std::string> phone,
                                                          std::optional<std::string> taxNumber) const {
  // All editable fields go out on each update. An absent optional is sent as null rather than left
  // out, so nullopt does not tell the backend "unchanged"; a caller has to pass the current value
  // of a field it wants kept.
  kit::JsonObjectBuilder params;
  params.set("company_id", companyId.value());
  params.set("company_name", name);
  params.set("tax_number", textOrNull(taxNumber));
  params.set("company_email", textOrNull(email));
  params.set("company_phone", textOrNull(phone));
  params.set("demo", demo);
  return companyRpc(client_, "update_service_company_as_platform_owner", params.build());
}

kit::Future<void> ServiceCompanyRepository::archiveCompany(OrganizationId companyId) const {
  return companyRpc(client_, "archive_service_company", companyIdParams(companyId));
}

kit::Future<void> ServiceCompanyRepository::restoreCompany(OrganizationId companyId) const {
  // The same RPC that updateStatus uses to activate a company that is not pending.
  return companyRpc(client_, "reactivate_service_company", companyIdParams(companyId));
}

kit::Future<void> ServiceCompanyRepository::updateStatus(OrganizationId companyId,
                                                         ServiceCompanyStatus status) const {
  auto client = client_;
  switch (status) {
    case ServiceCompanyStatus::suspended:
      co_await companyRpc(client, "suspend_service_company", companyIdParams(companyId));
      co_return;
    case ServiceCompanyStatus::pendingApproval:
      throw kit::ArgumentError("updateStatus: the pending status cannot be restored by hand");
    case ServiceCompanyStatus::active:
      break;
  }
  // Goes through a temporary repository on the local client, not through `this`, which may be gone
  // once the coroutine has suspended. The temporary lives to the end of the full expression, so
  // past the co_await.
  const std::optional<ServiceCompany> company = co_await ServiceCompanyRepository(client).getById(companyId);
  // A missing or archived company reads as nothing and so takes the reactivate path. A status text
  // the row reader does not know counts as pendingApproval and takes the approve path.
  const bool pending = company && company->status == ServiceCompanyStatus::pendingApproval;
  co_await companyRpc(client, pending ? "approve_service_company" : "reactivate_service_company",
                      companyIdParams(companyId));
}

kit::Future<std::optional<std::string>> ServiceCompanyRepository::seedDemoData(
    OrganizationId companyId) const {
  auto client = client_;
  kit::JsonObjectBuilder body;
  body.set("companyId", companyId.value());
  int status = 0;
  kit::Json data;
  // A refusal may come as a FunctionError instead of a reply. Both are reduced to the same status
  // and data, so seedReplyMessage alone decides the outcome; other exceptions pass to the caller.
  try {
    kit::backend::FunctionInvokeOptions options{.body = body.build()};
    kit::backend::FunctionResponse reply =
        co_await client->invoke("seed-demo-company-data", std::move(options));
    status = reply.status;
    data = reply.json;
  } catch (const kit::backend::FunctionError& error) {
    status = error.status();
    data = error.details();
  }
  co_return seedReplyMessage(status, data);
}

// A const at namespace scope would be internal to this file; the extern declaration in the header
// makes it visible to others.
const kit::Provider<std::shared_ptr<const ServiceCompanyRepository>> serviceCompanyRepositoryProvider =
    sharedRepository<ServiceCompanyRepository>("serviceCompanyRepositoryProvider");

}  // namespace talvaris
