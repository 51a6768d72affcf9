// The platform settings tab: a hub of three cards (operator data, legal documents, privacy and cookies)
// and one pane at a time with a back button to the hub; leaving the operator pane with unsaved changes
// asks first. PlatformOperatorDataSection is the operator data form.
//
//   make<PlatformSettingsSection>();
//   make<PlatformOperatorDataSection>([](bool dirty) { ... });
#pragma once

#include <functional>

#include "kit/ui/consumer.h"

namespace talvaris::platform_admin {

enum class PlatformSettingsPane { hub, operatorData, legal, privacy };

class PlatformSettingsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

class PlatformOperatorDataSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PlatformOperatorDataSection(std::function<void(bool)> onDirtyChanged)
      : onDirtyChanged(std::move(onDirtyChanged)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::function<void(bool)> onDirtyChanged;
};

}  // namespace talvaris::platform_admin
