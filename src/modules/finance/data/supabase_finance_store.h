// SupabaseFinanceStore: FinanceStore over the backend's four finance RPCs and the "finance-provider"
// edge function. A refusal becomes FinanceFailure by financeRefusalCodes (42501 denied, 40001 conflict,
// 22023 invalid, P0001 rateLimited, anything else unconfirmed); any other failure of a call (transport)
// is "unconfirmed". Replies are checked strictly: records of another organization ("Finance scope
// mismatch"), a saved draft that is not the one written ("Finance write mismatch"), a link the backend did
// not confirm as asked ("Finance link mismatch"). A provider operation ends in its result object,
// FinanceFailure("uncertain"), the provider's code, or "unconfirmed" for anything it cannot read.
//
//   auto store = std::make_shared<talvaris::finance::SupabaseFinanceStore>(client);
#pragma once

#include <memory>

#include "src/modules/finance/data/finance_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::finance {

const RefusalCodeTable& financeRefusalCodes();

class SupabaseFinanceStore final : public FinanceStore {
 public:
  explicit SupabaseFinanceStore(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  kit::Future<std::vector<FinanceConnection>> connections(OrganizationId organizationId) override;
  kit::Future<FinancePageResult> documents(OrganizationId organizationId,
                                           std::optional<FinanceDocumentId> afterId,
                                           std::optional<FinanceTarget> target) override;
  kit::Future<FinanceDocument> saveDraft(OrganizationId organizationId, FinanceConnection connection,
                                         std::optional<FinanceDocument> existing, kit::Json fields,
                                         PartyRef party, std::string requestId) override;
  kit::Future<void> link(OrganizationId organizationId, FinanceDocument document, FinanceTarget target,
                         std::string requestId) override;
  kit::Future<kit::Json> providerOperation(OrganizationId organizationId, std::string operation,
                                           kit::Json input, std::string requestId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::finance
