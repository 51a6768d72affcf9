// The organization's service-request reads: the strict row reader of the table `service_requests`
// (ServiceRequestReadRowMapper, also used by the customer side), the port OrganizationServiceRequestReadStore
// and its backend adapter. Every failure of a read, a refusal or a lost connection as much as a bad row,
// is the one ServiceRequestReadFailure; a row of another organization rejects the whole reply.
//
//   auto store = ref.read(talvaris::service_requests::organizationServiceRequestReadStoreProvider);
//   std::vector<talvaris::service_requests::ServiceRequestReadModel> newestFirst = co_await
//   store->getForOrganization(org);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/core/read_failure.h"
#include "src/modules/service_requests/model/service_request.h"

namespace kit::backend {
class Client;
class FilterBuilder;
}  // namespace kit::backend

namespace talvaris::service_requests {

// Keyed "requestsUnreadable" (a row of ServiceRequestsTexts).
class ServiceRequestReadFailure : public ReadFailure {
 public:
  static constexpr const char* kKey = "requestsUnreadable";
  ServiceRequestReadFailure() : ReadFailure(kKey) {}
};

// The query's rows; any failure of the query (the portal's reads too) is ServiceRequestReadFailure.
kit::Future<kit::Json> guardedServiceRequestRead(kit::backend::FilterBuilder query);

// Stateless; each operation throws ServiceRequestReadFailure at the first violated rule.
class ServiceRequestReadRowMapper {
 public:
  // A list of rows, returned whole in the reply's order, or a failure.
  std::vector<ServiceRequestReadModel> mapList(const kit::Json& reply,
                                               const OrganizationId& organizationId) const;
  // Null gives none; an object is one row.
  std::optional<ServiceRequestReadModel> mapSingle(const kit::Json& reply,
                                                   const OrganizationId& organizationId) const;
  ServiceRequestReadModel mapRow(const kit::Json& row, const OrganizationId& organizationId) const;
};

class OrganizationServiceRequestReadStore {
 public:
  virtual ~OrganizationServiceRequestReadStore();
  // Newest first.
  virtual kit::Future<std::vector<ServiceRequestReadModel>> getForOrganization(
      OrganizationId organizationId) const = 0;
  // None when the organization has no request with that id.
  virtual kit::Future<std::optional<ServiceRequestReadModel>> getByIdForOrganization(
      OrganizationId organizationId, ServiceRequestId requestId) const = 0;
};

class SupabaseOrganizationServiceRequestReadStore final : public OrganizationServiceRequestReadStore {
 public:
  SupabaseOrganizationServiceRequestReadStore(std::shared_ptr<kit::backend::Client> client,
                                              ServiceRequestReadRowMapper mapper = {})
      : client_(std::move(client)), mapper_(mapper) {}
  kit::Future<std::vector<ServiceRequestReadModel>> getForOrganization(
      OrganizationId organizationId) const override;
  kit::Future<std::optional<ServiceRequestReadModel>> getByIdForOrganization(
      OrganizationId organizationId, ServiceRequestId requestId) const override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  ServiceRequestReadRowMapper mapper_;
};

// The columns every read selects.
inline constexpr const char* kServiceRequestColumns =
    "id,organization_id,customer_id,device_id,title,description,priority,status,due_date,created_at,updated_"
    "at";

// Unbound it fails with "OrganizationServiceRequestReadStore requires a product composition override.".
extern const kit::Provider<std::shared_ptr<const OrganizationServiceRequestReadStore>>
    organizationServiceRequestReadStoreProvider;

}  // namespace talvaris::service_requests
