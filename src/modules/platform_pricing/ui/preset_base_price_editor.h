// The base price of one preset version on screen: the card of the `presetBasePrice` surface (the current
// price and revision, Set price or New version) and the dialog PresetBasePriceEditor on the pricing editor
// frame: Paid or Free, the monthly entry, and in a closed section the optional annual price.
//
//   showDialog<Json>(context, make<PresetBasePriceEditor>(versionId, currentRow, persist));
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "src/modules/platform_pricing/ui/pricing_editor_frame.h"

namespace talvaris::platform_pricing {

class PresetBasePriceEditor final : public kit::ui::StatefulWidget {
 public:
  PresetBasePriceEditor(std::string presetVersionId, std::optional<kit::Json> current, SaveCallback onPersist)
      : presetVersionId(std::move(presetVersionId)),
        current(std::move(current)),
        onPersist(std::move(onPersist)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string presetVersionId;
  const std::optional<kit::Json> current;
  const SaveCallback onPersist;
};

struct PresetBasePriceCardOptions {
  std::string presetVersionId;
  std::optional<std::string> title{};
  kit::Json administration = kit::Json::object();
  bool busy = false;
  std::function<void()> onEdit{};
};
// A wrong JSON type in the rows is a kit::FormatError (the section's failure view).
kit::ui::WidgetPtr presetBasePriceCard(kit::ui::BuildContext& context,
                                       const PresetBasePriceCardOptions& options);

}  // namespace talvaris::platform_pricing
