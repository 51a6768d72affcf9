// OrganizationModuleEntitlements: the module keys that are effective for one organization.
//
//   talvaris::OrganizationModuleEntitlements entitled({talvaris::ModuleKey("customers")}, organizationId);
//   entitled.contains(talvaris::ModuleKey("customers"));  // true
#pragma once
#include <string>

#include "src/core/ids.h"

#include "src/platform/module_keys.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {

// Pairs a set of module keys with the organization they belong to, as a value that can be
// compared. Both parts are fixed at construction and offered read-only. Whether a module is
// effective is not worked out here; the keys are taken as given.
class OrganizationModuleEntitlements {
 public:
  OrganizationModuleEntitlements(OrderedKeySet<ModuleKey> moduleKeys, OrganizationId organizationId)
      : moduleKeys_(std::move(moduleKeys)), organizationId_(std::move(organizationId)) {}

  const OrganizationId& organizationId() const { return organizationId_; }
  const OrderedKeySet<ModuleKey>& moduleKeys() const { return moduleKeys_; }
  // Looks at the keys alone, so the caller must make sure that organizationId() is the
  // organization in question.
  bool contains(const ModuleKey& key) const { return moduleKeys_.contains(key); }

  friend bool operator==(const OrganizationModuleEntitlements&,
                         const OrganizationModuleEntitlements&) = default;

 private:
  OrderedKeySet<ModuleKey> moduleKeys_;
  OrganizationId organizationId_;
};

}  // namespace talvaris
