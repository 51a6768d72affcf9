// TalvarisModuleRouteGate: a module route's page, shown only when the acting person may use the module in
// the active organization; a progress indicator while that is worked out, an error with a retry when it
// cannot be, and the access-denial pane (why, and the one next step) when access is refused.
//
//   make<TalvarisModuleRouteGate>(talvaris::ModuleKey("devices"), make<DevicesPage>("all"));
#pragma once
#include <memory>
#include <optional>

#include "kit/ui/consumer.h"
#include "src/platform/module_access_decision.h"

namespace talvaris {

// A re-check in the same context (a watched source moved, the member's periodic re-check) keeps what the
// gate showed until its answer, so the page keeps its state; a new context waits for its own answer.
class TalvarisModuleRouteGate final : public kit::ui::ConsumerStatefulWidget {
 public:
  TalvarisModuleRouteGate(ModuleKey moduleKey, kit::ui::WidgetPtr page)
      : moduleKey(std::move(moduleKey)), page(std::move(page)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ModuleKey moduleKey;
  const kit::ui::WidgetPtr page;
};

class ModuleAccessDeniedPane final : public kit::ui::ConsumerWidget {
 public:
  ModuleAccessDeniedPane(ModuleKey moduleKey, std::optional<ModuleAccessDecision> decision, bool roleDenial)
      : moduleKey(std::move(moduleKey)), decision(std::move(decision)), roleDenial(roleDenial) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ModuleKey moduleKey;
  const std::optional<ModuleAccessDecision> decision;
  const bool roleDenial;
};

}  // namespace talvaris
