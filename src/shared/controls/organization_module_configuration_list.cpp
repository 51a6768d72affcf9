// The module configuration tiles.
#include "src/shared/controls/organization_module_configuration_list.h"

#include <algorithm>

#include "kit/async/helpers.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"

namespace talvaris::shared::controls {

namespace {

using namespace kit::ui::widget_names;
using Item = OrganizationModuleConfigurationListItem;

// The separator goes in only once something has been written, so one text comes back unchanged. No
// texts give an empty string, which namesOf avoids by returning the none text first.
std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) {
    if (!out.empty()) out += ", ";
    out += text;
  }
  return out;
}

}  // namespace

// Walks the items rather than the keys, so a key without a row in this list is left out: for
// customers, locations and work_orders in a list without work_orders, two names come back.
std::string OrganizationModuleConfigurationList::namesOf(const std::set<std::string>& keys) const {
  std::vector<std::string> names;
  for (const Item& item : options.items) {
    if (!keys.contains(item.moduleKey)) continue;
    names.push_back(options.displayName ? options.displayName(item.displayNameKey) : item.displayNameKey);
  }
  if (names.empty()) return options.noneText;
  // Orders by the shown names, compared as plain strings, not by module key or by the items'
  // order.
  std::sort(names.begin(), names.end());
  return joined(names);
}

WidgetPtr OrganizationModuleConfigurationList::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList tiles;
  for (const Item& item : options.items) {
    const std::string title =
        options.displayName ? options.displayName(item.displayNameKey) : item.displayNameKey;
    // A copy, so the new colour applies to this line alone and not to the theme's own style.
    kit::ui::TextStyle reasonStyle = theme.textTheme.bodySmall;
    reasonStyle.color = theme.colorScheme.onSurfaceVariant;
    WidgetPtr lines = make<kit::ui::Column>(
        WidgetList{make<kit::ui::Text>(options.statusLabel ? options.statusLabel(item) : std::string()),
                   make<kit::ui::Text>(options.reasonLabel ? options.reasonLabel(item) : std::string(),
                                       kit::ui::TextOptions{.style = reasonStyle}),
                   make<kit::ui::Text>(options.requiresLabel + ": " + namesOf(item.mandatoryDependencies)),
                   make<kit::ui::Text>(options.canWorkWithLabel + ": " + namesOf(item.optionalIntegrations))},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
    material::ListTileOptions tile{.title = title,
                                   .subtitleWidget = std::move(lines),
                                   .contentPadding = kit::ui::EdgeInsets{},
                                   .isThreeLine = true};
    if (options.preferencesEditable && item.hasPreference) {
      const std::string key = "settings-module-preference-" + item.moduleKey;
      // Looks at whether any module is being written, not which one, so a write for one module
      // holds back the switches of all the others too.
      const bool enabled = !options.updatingModuleKey && item.canChangePreference;
      std::function<void(bool)> change;
      if (enabled) {
        // Stays empty when the switch is disabled. The callback and the item are copied in, so a
        // later press depends neither on this widget nor on the loop variable.
        change = [callback = options.onPreferenceChanged, item](bool value) {
          // A switch has nowhere to return a future to, so the write is started here and left to
          // run.
          if (callback) kit::spawn(callback(item, value));
        };
      }
      tile.trailing =
          make<material::Switch>(material::SwitchOptions{.value = item.preferenceValue, .onChanged = change});
      // A tap on the row sends the opposite of the shown value: a row showing false asks for true,
      // just as its switch would.
      if (change) tile.onTap = [change, value = item.preferenceValue] { change(!value); };
      tile.enabled = enabled;
      tile.semanticsIdentifier = key;
      tiles.push_back(kit::ui::keyed<material::ListTile>(kit::ui::Key(key), std::move(tile)));
    } else {
      tiles.push_back(kit::ui::keyed<material::ListTile>(
          kit::ui::Key("organization-module-row-" + item.moduleKey), std::move(tile)));
    }
  }
  return make<kit::ui::Column>(
      std::move(tiles), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                             .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::shared::controls
