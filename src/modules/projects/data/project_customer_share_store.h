// ProjectCustomerShareStore: whether a customer-order project is shown in its customer's portal, and the
// title the customer sees. `read` hands back the share object as received (the section checks it); `save`
// sends both expected revisions, so an outdated project or share is refused ("40001").
//
//   co_await store->save(org, project, projectRevision, shareRevision, true, "Hala A", requestId);
#pragma once

#include <cstdint>
#include <string>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/core/ids.h"

namespace talvaris::projects {

// A backend refusal of a share save, carrying the backend's code as received ("40001", "42501", ...).
class ProjectCustomerShareFailure : public kit::Error {
 public:
  explicit ProjectCustomerShareFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

class ProjectCustomerShareStore {
 public:
  virtual ~ProjectCustomerShareStore() = default;
  virtual kit::Future<kit::Json> read(OrganizationId organizationId, ProjectId projectId) = 0;
  virtual kit::Future<void> save(OrganizationId organizationId, ProjectId projectId,
                                 std::int64_t expectedProjectRevision, std::int64_t expectedRevision,
                                 bool enabled, std::string title, std::string requestId) = 0;
};

}  // namespace talvaris::projects
