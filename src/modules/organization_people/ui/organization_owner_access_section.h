// OrganizationOwnerAccessSection: the platform operator's owner-access editor of one organization (on its
// details page): the status as the backend judges it, the operator's switch, which available modules are
// licensed and which of those are configured, and the reason every change needs. A save asks for the
// second factor first and goes out against the record's revision and configuration version. Shown only
// to a platform operator who is an active owner of the organization; for anybody else an empty box.
//
//   make<OrganizationOwnerAccessSection>(OrganizationId::require("5b1f0c2a-..."))   // inside a
//   ProviderScope, under a Scaffold
#pragma once

#include <functional>
#include <set>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::organization_people {

// Licensing a key adds it to the licensed set; unlicensing also takes it out of the configured set,
// which stays within the licensed one. Selecting all licenses and configures every available key.
struct OwnerAccessSelection {
  std::set<std::string> licensed{};
  std::set<std::string> configured{};
  OwnerAccessSelection withLicensed(const std::string& key, bool on) const;
  OwnerAccessSelection withConfigured(const std::string& key, bool on) const;
  static OwnerAccessSelection all(const std::set<std::string>& available);
};

// The second-factor step-up before a save: true when the person verified. None bound: nothing is saved.
using OwnerAccessStepUp = std::function<kit::Future<bool>(kit::ui::BuildContext&)>;
extern const kit::Provider<OwnerAccessStepUp> organizationOwnerAccessStepUpProvider;

class OrganizationOwnerAccessSection final : public kit::ui::ConsumerWidget {
 public:
  explicit OrganizationOwnerAccessSection(OrganizationId organizationId)
      : organizationId(std::move(organizationId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const OrganizationId organizationId;
};

}  // namespace talvaris::organization_people
