// PartRepository: an organization's stock parts in the table `parts`.
//
//   talvaris::inventory::PartRepository parts(client);
//   co_await parts.addPart(organizationId, newPart);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/part.h"

namespace kit::backend {
class Client;
}

namespace talvaris::inventory {

// Every operation filters rows by the organization id; a row of another organization refuses the reply.
// addPart and updatePart turn a refusal into a WriteFailure keyed by the InventoryTexts row it shows
// ("partDuplicateCode", else "partCouldNotAddedInventory" / "partCouldNotSaved"; none for the backend's
// own refusal of a supplier or global part): OrganizationWriteDeniedFailure for 42501 and PGRST301,
// conflict for a duplicate, invalid for the backend's own refusal, else unavailable. updatePart and
// archivePart need the changed row back, else they fail with "Part update not confirmed" / "Part archive not
// confirmed"; nothing was written.
class PartRepository {
 public:
  explicit PartRepository(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  // Unarchived parts, in descending name order.
  kit::Future<std::vector<Part>> getForOrganization(OrganizationId organizationId) const;
  // Archived parts too.
  kit::Future<std::optional<Part>> getByIdForOrganization(PartId partId, OrganizationId organizationId) const;
  kit::Future<std::optional<Part>> getByGlobalPartIdForOrganization(GlobalPartId globalPartId,
                                                                    OrganizationId organizationId) const;
  kit::Future<void> addPart(OrganizationId organizationId, NewPart part) const;
  kit::Future<void> updatePart(Part part) const;
  kit::Future<void> archivePart(PartId partId, OrganizationId organizationId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::inventory
