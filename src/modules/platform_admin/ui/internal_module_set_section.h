// InternalModuleSetSection: the operator chooses which modules an organization they own runs, as an
// internal set (no offer, no price, no programme): an organization, a quick start from the published
// "service_cmms" preset versions, one checkbox per module, the missing dependencies, a preview and its save,
// after which the operator's module access is evaluated again when that organization is the active one.
//
//   make<InternalModuleSetSection>()
#pragma once

#include <memory>

#include "kit/ui/consumer.h"

namespace talvaris::platform_admin {

class InternalModuleSetSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::platform_admin
