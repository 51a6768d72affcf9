// OrganizationModuleConfigurationList: the organization's modules, one three-line tile each (name, status,
// reason, what it requires and what it can work with); a module with a switchable preference gets a switch
// while the caller allows editing, and every switch waits while one module's preference is written.
//
//   make<OrganizationModuleConfigurationList>(OrganizationModuleConfigurationListOptions{
//       .items = rows, .displayName = moduleName, .requiresLabel = "Wymaga", ...,
//       .onPreferenceChanged = [](const auto& item, bool on) { return save(item.moduleKey, on); }});
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::controls {

// One module row as the list shows it; the organization's module configuration gives it.
struct OrganizationModuleConfigurationListItem {
  std::string moduleKey;
  std::string displayNameKey;
  bool hasPreference = false;  // the row carries a switchable module preference
  bool preferenceValue = false;
  bool canChangePreference = false;             // the preference may be changed now
  std::set<std::string> mandatoryDependencies;  // module keys, all of them (transitively)
  std::set<std::string> optionalIntegrations;   // module keys
};

struct OrganizationModuleConfigurationListOptions {
  using Item = OrganizationModuleConfigurationListItem;
  std::vector<Item> items{};
  std::function<std::string(const std::string&)> displayName{};  // display-name key -> text
  std::string requiresLabel{};
  std::string canWorkWithLabel{};
  std::string noneText{};
  std::function<std::string(const Item&)> statusLabel{};
  std::function<std::string(const Item&)> reasonLabel{};
  bool preferencesEditable = false;
  std::optional<std::string> updatingModuleKey{};  // set: a preference write runs, every switch waits
  std::function<kit::Future<void>(const Item&, bool)> onPreferenceChanged{};
};

class OrganizationModuleConfigurationList final : public kit::ui::StatelessWidget {
 public:
  explicit OrganizationModuleConfigurationList(OrganizationModuleConfigurationListOptions options)
      : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  // The display names of the modules of `keys` that are among the items, sorted and joined by ", "; the
  // none text when there are none.
  std::string namesOf(const std::set<std::string>& keys) const;
  const OrganizationModuleConfigurationListOptions options;
};

}  // namespace talvaris::shared::controls
