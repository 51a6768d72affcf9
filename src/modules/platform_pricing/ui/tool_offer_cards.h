// The tools, credits and configuration surfaces of the pricing section: the tool list (a bulk-prices
// button, one OfferProductCard per tool with its processing chip, access button and, for a paid tool, its
// price settings), the credit-pack cards with their add buttons, and the account history row. What they
// start is the section's (ToolOfferActions); they keep no state of their own.
//
//   toolList(context, {.administration = data, .registry = tools, .query = query,
//                      .actions = actions});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/modules/platform_pricing/logic/tool_offers.h"

namespace talvaris {
class ToolManifest;
class ToolRegistry;
}  // namespace talvaris

namespace kit::ui {
class BuildContext;
}

namespace talvaris::platform_pricing {

// What the cards start; each action is the section's.
struct ToolOfferActions {
  bool busy = false;
  std::function<void(const ToolRow& row)> editAccess{};
  std::function<void()> editHistory{};
  std::function<void()> editBulk{};
  // Family (none for a new one), billing model, capability key, credit pack, tool key.
  std::function<void(std::optional<kit::Json>, std::string, std::optional<std::string>, bool,
                     std::optional<std::string>)>
      editQuick{};
  std::function<void(const kit::Json& family)> editSku{};
  std::function<void(const kit::Json& family)> withdraw{};
};

// The registry's tools with their names and descriptions in the three languages and the processing
// profile of this product version.
std::vector<RegistryTool> registryTools(const ToolRegistry& registry);

struct ToolListOptions {
  kit::Json administration = kit::Json::object();
  std::shared_ptr<const std::vector<RegistryTool>> registry{};
  std::string query{};
  ToolOfferActions actions{};
};
kit::ui::WidgetPtr toolList(kit::ui::BuildContext& context, const ToolListOptions& options);

kit::ui::WidgetPtr creditPackList(kit::ui::BuildContext& context, const kit::Json& administration,
                                  const ToolOfferActions& actions);

// The configuration surface's row: the account storage and history limits.
kit::ui::WidgetPtr historySettingsRow(kit::ui::BuildContext& context, const ToolOfferActions& actions);

// Where the tool's processing runs (browser, server, hybrid, or unverified with an error border).
class ToolProcessingBadge final : public kit::ui::StatelessWidget {
 public:
  // The key and location of a registry tool (none: an orphan row, "unknown").
  ToolProcessingBadge(std::optional<std::string> key, std::optional<std::string> location)
      : key(std::move(key)), location(std::move(location)) {}
  explicit ToolProcessingBadge(const ToolManifest* manifest);
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::optional<std::string> key;
  const std::optional<std::string> location;  // none: no profile of this product version
};

}  // namespace talvaris::platform_pricing
