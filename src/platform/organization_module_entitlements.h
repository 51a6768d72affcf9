// OrganizationModuleEntitlements: the module keys that are effective for one organization.
//
//   talvaris::OrganizationModuleEntitlements entitled({talvaris::ModuleKey("customers")}, "org-1");
//   entitled.contains(talvaris::ModuleKey("customers"));  // true
#pragma once
#include <string>

#include "src/platform/module_keys.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {

class OrganizationModuleEntitlements {
 public:
  // A KernelArgumentError on "organizationId" for the empty text (blanks are accepted).
  OrganizationModuleEntitlements(OrderedKeySet<ModuleKey> moduleKeys, std::string organizationId);

  const std::string& organizationId() const { return organizationId_; }
  const OrderedKeySet<ModuleKey>& moduleKeys() const { return moduleKeys_; }
  bool contains(const ModuleKey& key) const { return moduleKeys_.contains(key); }

  friend bool operator==(const OrganizationModuleEntitlements&,
                         const OrganizationModuleEntitlements&) = default;

 private:
  OrderedKeySet<ModuleKey> moduleKeys_;
  std::string organizationId_;
};

}  // namespace talvaris
