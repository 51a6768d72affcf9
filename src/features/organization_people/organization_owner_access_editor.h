// OrganizationOwnerAccessEditor: the platform operator's editor of an organization's owner access: the
// status the backend judges, the operator's switch, which available modules are licensed and which of
// those are in the owner's set, and the reason every change needs. Saved against the record's revision.
//
//   make<OrganizationOwnerAccessEditor>("5b1f0c2a-...")   // inside a ProviderScope, under a Scaffold
#pragma once

#include <set>
#include <string>

#include "kit/ui/consumer.h"

namespace talvaris {

// Licensing a key adds it to the licensed set; unlicensing also takes it out of the configured set,
// which stays within the licensed one.
struct OwnerAccessSelection {
  std::set<std::string> licensed{};
  std::set<std::string> configured{};
  OwnerAccessSelection withLicensed(const std::string& key, bool on) const;
  OwnerAccessSelection withConfigured(const std::string& key, bool on) const;
};

class OrganizationOwnerAccessEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit OrganizationOwnerAccessEditor(std::string organizationId)
      : organizationId(std::move(organizationId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string organizationId;
};

}  // namespace talvaris
