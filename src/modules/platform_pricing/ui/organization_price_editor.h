// OrganizationPriceEditor: the dialog in which the operator prepares a new version of an organization price
// on the pricing editor frame. Three layouts: the preset and plan pickers while a variant price lacks
// either, the focused layout of one plan or one module price (its terms in a closed advanced section), and
// the general layout of every other price; the target organization follows the operator's organization
// register. Save hands the draft's payload to `onPersist`.
//
//   showDialog<Json>(context, make<OrganizationPriceEditor>(OrganizationPriceEditorOptions{...}));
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
#include "src/modules/platform_pricing/logic/organization_price_draft.h"
#include "src/modules/platform_pricing/ui/pricing_editor_frame.h"

namespace talvaris::platform_pricing {

struct OrganizationPriceEditorOptions {
  OrganizationPriceInputs inputs;
  // "integration", "non_integration" or none.
  std::optional<std::string> moduleScope{};
  // Module key to its mandatory dependencies' keys.
  std::map<std::string, std::vector<std::string>> moduleDependencies{};
  SaveCallback onPersist{};
  // The preset base price editor for a preset version: the administration data reloaded after a save,
  // none otherwise.
  std::function<kit::Future<std::optional<kit::Json>>(std::string presetVersionId)> onConfigurePresetBase{};
};

class OrganizationPriceEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit OrganizationPriceEditor(OrganizationPriceEditorOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationPriceEditorOptions options;
};

// The live sales chip: below 480 logical pixels the short text (the full one is its tooltip).
struct PriceEnvironmentLabel {
  std::string text;
  std::optional<std::string> tooltip;
};
PriceEnvironmentLabel priceEnvironmentLabel(double width, const std::string& mode,
                                            const std::string& modeText, const std::string& shortText);

// The sale environments' heading and one filter chip per mode ("test", "live"), keyed `keyPrefix` and the
// mode, selected as `selected` says; `onToggle` gets the mode and whether it was selected.
kit::ui::WidgetList environmentChoice(kit::ui::BuildContext& context, const std::string& keyPrefix,
                                      const std::function<bool(const std::string&)>& selected,
                                      std::function<void(const std::string&, bool)> onToggle);

}  // namespace talvaris::platform_pricing
