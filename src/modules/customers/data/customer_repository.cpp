// CustomerRepository over the table `customers`.
#include "src/modules/customers/data/customer_repository.h"

#include "kit/backend/client.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/customers/data/customer_rows.h"

namespace talvaris::customers {
namespace {

// Reads customers with the organization applied twice: as a filter in the request and again on
// each row that comes back. The list methods differ in their archive filter alone and share
// readCustomers, while the single read builds its own query because no match is a valid answer
// there.
constexpr const char* kCustomersContext = "customers";

std::vector<Customer> customersOfOrganization(const kit::Json& rows, const OrganizationId& organizationId) {
  return rowsOf(rows, kCustomersContext, [&](const kit::Json& row, const std::string& context) {
    // Parsing comes first, as the check needs the parsed organization. Either step may throw, and
    // one bad row then refuses the whole list: a row of org-2 in a reply for org-1 gives a
    // FormatError.
    Customer customer = customerFromRow(row, context);
    requireRowOrganization(customer.serviceCompanyId, organizationId, context);
    return customer;
  });
}

// Takes the client by value, so the coroutine frame owns it while the request is pending and the
// callers need no local copy.
kit::Future<std::vector<Customer>> readCustomers(std::shared_ptr<kit::backend::Client> client,
                                                 OrganizationId organizationId, ArchiveFilter archive) {
  kit::backend::FilterBuilder query =
      client->from("customers").select().eq("service_company_id", organizationId.value());
  // With ArchiveFilter::any the request carries no archived_at condition.
  applyArchiveFilter(query, archive);
  query.order("created_at", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return customersOfOrganization(result.data, organizationId);
}

}  // namespace

kit::Future<std::vector<Customer>> CustomerRepository::getForCompany(OrganizationId organizationId,
                                                                     bool archived) const {
  return readCustomers(client_, std::move(organizationId), archiveFilterFor(archived));
}

kit::Future<std::vector<Customer>> CustomerRepository::getForOrganization(OrganizationId organizationId,
                                                                          bool archived) const {
  return readCustomers(client_, std::move(organizationId), archiveFilterFor(archived));
}

kit::Future<std::vector<Customer>> CustomerRepository::getForCompanyIncludingArchived(
    OrganizationId organizationId) const {
  return readCustomers(client_, std::move(organizationId), ArchiveFilter::any);
}

kit::Future<std::optional<Customer>> CustomerRepository::getByIdForOrganization(CustomerId customerId,
                                                                                OrganizationId organizationId,
                                                                                bool includeArchived) const {
  auto client = client_;
  kit::backend::FilterBuilder query = client->from("customers")
                                          .select()
                                          .eq("id", customerId.value())
                                          .eq("service_company_id", organizationId.value());
  // includeArchived widens the read to active and archived customers, whereas `archived` in the
  // list methods switches to the archived ones alone.
  if (!includeArchived) applyArchiveFilter(query, ArchiveFilter::active);
  query.maybeSingle();
  kit::backend::QueryResult result = co_await query.execute();
  // An unknown id, another organization's customer and an archived one that was not asked for all
  // look the same here.
  if (result.data.isNull()) co_return std::nullopt;
  Customer customer = customerFromRow(result.data, kCustomersContext);
  requireRowOrganization(customer.serviceCompanyId, organizationId, kCustomersContext);
  co_return customer;
}

}  // namespace talvaris::customers
