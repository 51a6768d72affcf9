// IndustrialNetworkDirectory: the directory of companies on the platform that every signed-in person
// sees, paged by organization id; an owner lists a company under a business category or withdraws it.
//
//   auto rows = co_await directory->list(std::nullopt);            // up to 51 rows
//   talvaris::personal_account::IndustrialNetworkListingPage page =
//   talvaris::personal_account::industrialNetworkPage(rows);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris::personal_account {

struct IndustrialNetworkListing {
  std::string category{};
  std::string name{};
  OrganizationId organizationId;
  friend bool operator==(const IndustrialNetworkListing&, const IndustrialNetworkListing&) = default;
};

// The backend does not accept listings yet (its refusal 55000).
class IndustrialNetworkEnrollmentPending : public kit::StateError {
 public:
  IndustrialNetworkEnrollmentPending() : kit::StateError("Industrial network enrollment pending") {}
};

class IndustrialNetworkDirectory {
 public:
  virtual ~IndustrialNetworkDirectory() = default;
  // The rows after the cursor (none: from the start), in the backend's order.
  virtual kit::Future<std::vector<IndustrialNetworkListing>> list(
      std::optional<OrganizationId> afterOrganizationId) = 0;
  // A category lists the organization; none withdraws it.
  virtual kit::Future<void> setListing(OrganizationId organizationId,
                                       std::optional<std::string> category) = 0;
};

class SupabaseIndustrialNetworkDirectory final : public IndustrialNetworkDirectory {
 public:
  explicit SupabaseIndustrialNetworkDirectory(std::shared_ptr<kit::backend::Client> client);
  kit::Future<std::vector<IndustrialNetworkListing>> list(
      std::optional<OrganizationId> afterOrganizationId) override;
  kit::Future<void> setListing(OrganizationId organizationId, std::optional<std::string> category) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

inline constexpr std::size_t kIndustrialNetworkPageSize = 50;

// One page as shown: the first 50 rows; a 51st row means a next page after the 50th row's id.
struct IndustrialNetworkListingPage {
  std::vector<IndustrialNetworkListing> rows{};
  std::optional<OrganizationId> nextCursor{};
};
IndustrialNetworkListingPage industrialNetworkPage(std::vector<IndustrialNetworkListing> rows);

extern const kit::Provider<std::shared_ptr<IndustrialNetworkDirectory>> industrialNetworkDirectoryProvider;

}  // namespace talvaris::personal_account
