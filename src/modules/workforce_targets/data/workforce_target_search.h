// WorkforceTargetSearch: the port that reads one page of work targets of one kind for a query, after a
// cursor. SupabaseWorkforceTargetSearch calls search_my_workforce_targets (organization, namespace, the
// query trimmed, the cursor or null, limit 50); the reply must be an object ("Invalid Workforce object") and
// a page by workforceTargetOptionsFromJson. A failed call passes its error unchanged.
//
//   WorkforceTargetOptions page = co_await search->search(organizationId, "projects", "kocioł",
//   std::nullopt);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "src/modules/workforce_targets/model/workforce_target_options.h"

namespace kit::backend {
class Client;
}

namespace talvaris::workforce_targets {

class WorkforceTargetSearch {
 public:
  virtual ~WorkforceTargetSearch() = default;
  virtual kit::Future<WorkforceTargetOptions> search(OrganizationId organizationId, std::string ns,
                                                     std::string query,
                                                     std::optional<std::string> afterId) = 0;
};

class SupabaseWorkforceTargetSearch final : public WorkforceTargetSearch {
 public:
  explicit SupabaseWorkforceTargetSearch(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<WorkforceTargetOptions> search(OrganizationId organizationId, std::string ns, std::string query,
                                             std::optional<std::string> afterId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::workforce_targets
