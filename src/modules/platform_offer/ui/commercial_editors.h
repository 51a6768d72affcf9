// The commercial configuration's two editors, each a dialog that closes itself once its save operation
// answers true and otherwise stays open with the operator's input: PlanEditorDialog (the terms of one base
// plan, new or stored, on one exact preset version; prices pass through unchanged) and ProgramEditorDialog
// (an access programme's price, currency, duration and description; the beta programme's terms fixed).
//
//   make<PlanEditorDialog>(PlanEditorOptions{.plan = plan, .presets = presets, .save = save});
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/modules/module_presets/data/module_presets.h"
#include "src/modules/platform_offer/logic/plan_terms.h"

namespace talvaris::platform_offer {

struct PlanEditorOptions {
  std::optional<CommercialBasePlan> plan{};  // none: a new plan
  std::vector<module_presets::DurablePresetCatalogEntry> presets{};
  std::map<std::string, std::string> moduleNames{};  // module key -> display name
  std::optional<PresetVersionId> initialPresetVersionId{};
  bool continueToPrice = false;
  std::function<kit::Future<bool>(kit::Json)> save{};
};

class PlanEditorDialog final : public kit::ui::StatefulWidget {
 public:
  explicit PlanEditorDialog(PlanEditorOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PlanEditorOptions options;
};

class ProgramEditorDialog final : public kit::ui::StatefulWidget {
 public:
  ProgramEditorDialog(CommercialAccessProgram program, std::function<kit::Future<bool>(ProgramValues)> save)
      : program(std::move(program)), save(std::move(save)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const CommercialAccessProgram program;
  const std::function<kit::Future<bool>(ProgramValues)> save;
};

}  // namespace talvaris::platform_offer
