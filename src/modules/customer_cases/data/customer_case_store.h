// The ports every customer case read, command and file transfer goes through; the composition root binds
// their backend adapters (SupabaseCustomerCaseStore, SupabaseCaseDocumentStore).
//
//   std::shared_ptr<talvaris::customer_cases::CustomerCaseStore> store =
//   ref.read(talvaris::customer_cases::customerCaseStoreProvider);
//   talvaris::customer_cases::CasePage<talvaris::customer_cases::CustomerCase> page = co_await
//   store->list(organizationId, std::nullopt, std::nullopt);
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/customer_cases/model/customer_case.h"

namespace talvaris::customer_cases {

class CustomerCaseStore {
 public:
  virtual ~CustomerCaseStore() = default;
  // At most 50 cases of the organization (of one customer when given), after the cursor.
  virtual kit::Future<CasePage<CustomerCase>> list(OrganizationId organizationId,
                                                   std::optional<CustomerId> customerId,
                                                   std::optional<CustomerCaseId> afterId) = 0;
  virtual kit::Future<CaseDetail> get(OrganizationId organizationId, CustomerCaseId caseId,
                                      std::optional<CaseMessageId> afterMessageId) = 0;
  // The shared projects a complaint may refer to.
  virtual kit::Future<CasePage<CaseTarget>> targets(OrganizationId organizationId,
                                                    std::optional<CustomerId> customerId,
                                                    std::optional<ProjectId> afterId) = 0;
  // One command ("create", "reply", "state", "cancel", "convert"); the case after it.
  virtual kit::Future<CustomerCase> command(OrganizationId organizationId,
                                            std::optional<CustomerCaseId> caseId,
                                            std::int64_t expectedRevision, std::string command,
                                            kit::Json payload, std::string requestId) = 0;
};

class CaseDocumentStore {
 public:
  virtual ~CaseDocumentStore() = default;
  virtual kit::Future<CasePage<CaseDocument>> list(OrganizationId organizationId, CustomerCaseId caseId,
                                                   std::optional<CaseDocumentId> afterId) = 0;
  // Completes once the backend holds a verified version of exactly these bytes.
  virtual kit::Future<void> upload(OrganizationId organizationId, CustomerCaseId caseId,
                                   std::string requestId, std::string fileName, std::string bytes) = 0;
  // The bytes of the document's current version, checked against its size and SHA-256.
  virtual kit::Future<std::string> download(OrganizationId organizationId, CustomerCaseId caseId,
                                            CaseDocument document) = 0;
};

}  // namespace talvaris::customer_cases
