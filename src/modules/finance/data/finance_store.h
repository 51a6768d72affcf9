// FinanceStore: the finance module's port, through which every finance read, write and provider
// operation goes. Every operation takes the organization id first; answers already passed the adapter's
// checks (records of that organization, pages of at most 50), failures arrive as FinanceFailure or as a
// kit::FormatError of a malformed reply.
//
//   FinancePageResult page = co_await store->documents(organizationId, std::nullopt, target);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/finance/model/finance_records.h"
#include "src/parties/model/party_model.h"

namespace talvaris::finance {

class FinanceStore {
 public:
  virtual ~FinanceStore() = default;
  // The organization's provider connections, in the backend's order.
  virtual kit::Future<std::vector<FinanceConnection>> connections(OrganizationId organizationId) = 0;
  // One page after the cursor; without a target, the organization's documents.
  virtual kit::Future<FinancePageResult> documents(OrganizationId organizationId,
                                                   std::optional<FinanceDocumentId> afterId,
                                                   std::optional<FinanceTarget> target) = 0;
  // Creates (no existing document) or replaces a draft; the saved document.
  virtual kit::Future<FinanceDocument> saveDraft(OrganizationId organizationId, FinanceConnection connection,
                                                 std::optional<FinanceDocument> existing, kit::Json fields,
                                                 PartyRef party, std::string requestId) = 0;
  // Completes when the backend confirms the link.
  virtual kit::Future<void> link(OrganizationId organizationId, FinanceDocument document,
                                 FinanceTarget target, std::string requestId) = 0;
  // One operation of the invoicing provider ("sync", "issue", "pdf", "counterparties",
  // "preview_connection", "connect", "disconnect"): its result object.
  virtual kit::Future<kit::Json> providerOperation(OrganizationId organizationId, std::string operation,
                                                   kit::Json input, std::string requestId) = 0;
};

}  // namespace talvaris::finance
