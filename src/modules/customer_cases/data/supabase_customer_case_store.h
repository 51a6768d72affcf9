// SupabaseCustomerCaseStore and SupabaseCaseDocumentStore: the customer case ports over the backend. Each
// operation is one call: the case RPCs, the document list RPC, and the "customer-case-documents" edge
// function for upload and download. Replies are read strictly and checked against the organization and
// case asked for; refusals become CustomerCaseFailure codes by each store's own table.
//
//   talvaris::customer_cases::SupabaseCaseDocumentStore documents(client);
//   co_await documents.upload(organizationId, caseId, requestId, "protokół.pdf", bytes);
#pragma once

#include <memory>

#include "src/modules/customer_cases/data/customer_case_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}  // namespace talvaris

namespace talvaris::customer_cases {

// The RPC refusals of the case store and of the document store.
const RefusalCodeTable& customerCaseRefusalCodes();
const RefusalCodeTable& caseDocumentRefusalCodes();
// An edge function's error code (with the answer's status) as a case file failure code.
std::string caseDocumentEdgeFailureCode(const std::optional<std::string>& code, int status);

class SupabaseCustomerCaseStore final : public CustomerCaseStore {
 public:
  explicit SupabaseCustomerCaseStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<CasePage<CustomerCase>> list(OrganizationId organizationId,
                                           std::optional<CustomerId> customerId,
                                           std::optional<CustomerCaseId> afterId) override;
  kit::Future<CaseDetail> get(OrganizationId organizationId, CustomerCaseId caseId,
                              std::optional<CaseMessageId> afterMessageId) override;
  kit::Future<CasePage<CaseTarget>> targets(OrganizationId organizationId,
                                            std::optional<CustomerId> customerId,
                                            std::optional<ProjectId> afterId) override;
  kit::Future<CustomerCase> command(OrganizationId organizationId, std::optional<CustomerCaseId> caseId,
                                    std::int64_t expectedRevision, std::string command, kit::Json payload,
                                    std::string requestId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

class SupabaseCaseDocumentStore final : public CaseDocumentStore {
 public:
  explicit SupabaseCaseDocumentStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<CasePage<CaseDocument>> list(OrganizationId organizationId, CustomerCaseId caseId,
                                           std::optional<CaseDocumentId> afterId) override;
  // Sends nothing for an organization or case id that is no UUID ("fileInput") or a file outside 1 byte
  // to 8 MiB ("fileInvalid"). The receipt must name a verified version of exactly these bytes (size and
  // SHA-256), else the format error "Upload not verified": the same request id may be sent again.
  kit::Future<void> upload(OrganizationId organizationId, CustomerCaseId caseId, std::string requestId,
                           std::string fileName, std::string bytes) override;
  // "fileUnverified" without a call for a document without a version; bytes that differ from the
  // version's size or SHA-256 are dropped with "fileUnconfirmed".
  kit::Future<std::string> download(OrganizationId organizationId, CustomerCaseId caseId,
                                    CaseDocument document) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::customer_cases
