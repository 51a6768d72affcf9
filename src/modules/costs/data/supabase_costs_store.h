// SupabaseCostsStore: both costs ports over the backend, one RPC per operation. A reply must be an object
// ("Invalid Costs response") that belongs to the organization, target and cost asked for; pages and
// histories are checked for their size, identities, cursor and order. A refusal becomes CostsFailure by
// costsRefusalCodes (42501 and PGRST301 denied, 40001 conflict, 22023, 22P02, 22007, 22008, 23514 and
// 23505 invalid input, anything else unavailable); other errors (transport) reach the caller unchanged.
//
//   auto store = std::make_shared<talvaris::costs::SupabaseCostsStore>(client);   // for both ports
#pragma once

#include <memory>

#include "src/modules/costs/data/costs_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::costs {

const RefusalCodeTable& costsRefusalCodes();

class SupabaseCostsStore final : public CostsStore, public CostsSummaryStore {
 public:
  explicit SupabaseCostsStore(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  kit::Future<CostsSummary> summary(OrganizationId organizationId,
                                    std::optional<CostTargetRef> target) override;
  kit::Future<CostsPageResult> list(OrganizationId organizationId, std::optional<CostTargetRef> target,
                                    bool includeArchived, std::optional<CostId> afterId) override;
  kit::Future<CostsHistoryResult> history(OrganizationId organizationId, CostId costId,
                                          std::optional<std::int64_t> beforeRevision) override;
  kit::Future<CostEntry> command(OrganizationId organizationId, std::optional<CostId> costId,
                                 std::int64_t expectedRevision, CostCommandKind command, kit::Json payload,
                                 std::string requestId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::costs
