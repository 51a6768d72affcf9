// OrganizationPublicIdentity: one organization as the person's directory shows it (id, name, logo,
// availability), and OrganizationLogoReference, the stored logo asset and its version.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "src/core/ids.h"

namespace talvaris {

struct OrganizationLogoAssetIdTag;
// The stored image of an organization's logo.
using OrganizationLogoAssetId = TypedId<OrganizationLogoAssetIdTag>;

struct OrganizationLogoReference {
  OrganizationLogoAssetId assetId;
  std::int64_t version = 0;

  friend bool operator==(const OrganizationLogoReference&, const OrganizationLogoReference&) = default;
};

struct OrganizationPublicIdentity {
  OrganizationId organizationId;
  std::string organizationName;  // trimmed, not empty
  std::optional<OrganizationLogoReference> logo{};
  std::int64_t logoVersion = 0;
  bool isAvailable = false;  // the organization's access state is "available"

  friend bool operator==(const OrganizationPublicIdentity&, const OrganizationPublicIdentity&) = default;
};

}  // namespace talvaris
