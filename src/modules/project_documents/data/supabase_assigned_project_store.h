// SupabaseAssignedProjectStore: AssignedProjectStore over the RPC get_my_assigned_project_card_v2. Ids and
// cursors that are no UUIDs are refused before any call ("Invalid assigned identity"); a reply of other
// ids, or an item not after the cursor sent, is "Assigned card scope mismatch". Refusals map by
// assignedProjectRefusalCodes (42501 and PGRST301 denied, anything else unavailable); other errors pass.
//
//   auto store = std::make_shared<SupabaseAssignedProjectStore>(client);
#pragma once

#include <memory>

#include "src/modules/project_documents/data/assigned_project_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::project_documents {

const RefusalCodeTable& assignedProjectRefusalCodes();

class SupabaseAssignedProjectStore final : public AssignedProjectStore {
 public:
  explicit SupabaseAssignedProjectStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<AssignedProjectCard> get(std::optional<ProjectDocumentId> afterDocument,
                                       std::optional<std::string> afterWork, OrganizationId organizationId,
                                       ProjectId projectId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::project_documents
