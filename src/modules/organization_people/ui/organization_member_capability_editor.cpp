// The capability editor's selection rules and its groups.
#include "src/modules/organization_people/ui/organization_member_capability_editor.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/l10n/app_localizations.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/people/texts/organization_people_strings.h"
#include "src/platform/texts/module_display_names.h"

namespace talvaris::organization_people {

using namespace kit::ui::widget_names;

namespace {

// Works out which capabilities are selected after a tick and draws them as groups of checkboxes.
// build() derives everything from the options: it orders the groups, decides whether each is
// configured and available, then lists the capabilities on offer. A press runs one of the toggle
// functions on the selection captured at build time and passes the result to onChanged. The editor
// stores no selection of its own, so the caller must pass the new set back in the options for the
// ticks to change. Both toggle functions end in normalized().
constexpr const char* kFixedGroupOrder[] = {"projects",    "resources",        "customers",
                                            "locations",   "devices",          "service_history",
                                            "maintenance", "service_requests", "machine_service_work_orders",
                                            "inventory",   "calendar"};

std::set<std::string> normalized(const std::set<std::string>& keys) {
  return OrganizationMemberCapabilityCatalog::normalize({keys.begin(), keys.end()}).toSet();
}

std::string moduleName(const AppLocalizations& l10n, const std::string& moduleKey) {
  return resolveModuleDisplayName(l10n, displayNameKeyForModuleKey(moduleKey));
}

}  // namespace

std::set<std::string> toggleMemberCapability(const std::set<std::string>& selected, const std::string& key,
                                             bool ticked) {
  // The change is made on a copy, so the set the widget was built with stays as it was until the
  // caller supplies a new one.
  std::set<std::string> next = selected;
  if (ticked) {
    next.insert(key);
  } else {
    next.erase(key);
    // A selected capability that implies the removed key would make normalisation put that key
    // back, so it has to go as well. If edit implies view, unticking view in {edit, view} erases
    // both.
    for (const OrganizationMemberCapability& entry : OrganizationMemberCapabilityCatalog::entries()) {
      if (entry.impliedKeys.contains(key)) next.erase(entry.key);
    }
  }
  return normalized(next);
}

std::set<std::string> toggleMemberCapabilityGroup(const std::set<std::string>& selected,
                                                  const std::vector<std::string>& offeredKeys, bool clear) {
  // Starting from the whole selection carries over the ticks of the other groups; the loop touches
  // offered keys only. Inserting a key that is already selected, or erasing one that is not,
  // changes nothing.
  std::set<std::string> next = selected;
  for (const std::string& key : offeredKeys) {
    if (clear) {
      next.erase(key);
    } else {
      next.insert(key);
    }
  }
  return normalized(next);
}

// Filters the fixed sequence by the modules the catalogue really has, then appends the rest. With
// x, calendar and projects present in that order, the result is projects, calendar, x, so a module
// missing from the fixed list still gets its group.
std::vector<std::string> memberCapabilityGroupOrder() {
  std::vector<std::string> present;
  for (const auto& [module, entries] : groupOrganizationMemberCapabilitiesByPresentationModule()) {
    present.push_back(module);
  }
  std::vector<std::string> order;
  for (const char* fixed : kFixedGroupOrder) {
    if (std::find(present.begin(), present.end(), fixed) != present.end()) order.emplace_back(fixed);
  }
  for (const std::string& module : present) {
    // The check against order keeps a module placed by the first loop from being listed twice.
    if (std::find(order.begin(), order.end(), module) == order.end()) order.push_back(module);
  }
  return order;
}

WidgetPtr OrganizationMemberCapabilityEditor::build(kit::ui::BuildContext& context) const {
  const AppLocalizations& l10n = AppLocalizations::of(context);
  const OrganizationPeopleStrings strings(l10n);
  const material::ThemeData& theme = material::Theme::of(context);
  // Fetched once, since the same dependencies apply to every entry in the loops below.
  const CapabilityOfferDependencies dependencies = organizationMemberCapabilityOfferModuleDependencies();
  WidgetList column{make<kit::ui::Text>(std::string(strings.editorTitle()),
                                        kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
                    kit::ui::SizedBox::ofHeight(4),
                    make<kit::ui::Text>(std::string(strings.editorNote()),
                                        kit::ui::TextOptions{.style = theme.textTheme.bodySmall})};
  if (options.selected.empty()) {
    column.push_back(kit::ui::SizedBox::ofHeight(4));
    column.push_back(make<kit::ui::Text>(std::string(strings.editorEmptySelection()),
                                         kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  }
  const auto groups = groupOrganizationMemberCapabilitiesByPresentationModule();
  for (const std::string& module : memberCapabilityGroupOrder()) {
    // The name comes from the same grouping as groups, so the search finds an entry; group->second
    // below relies on that.
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == module; });
    const bool configured = options.configured.contains(module);
    // A module counts as available only if it is in both sets. One that is in enabled but not in
    // configured is shown as not configured.
    const bool available = configured && options.enabled.contains(module);
    WidgetList rows{kit::ui::SizedBox::ofHeight(12),
                    make<kit::ui::Text>(moduleName(l10n, module),
                                        kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
    if (!configured) {
      rows.push_back(make<kit::ui::Text>(std::string(strings.groupNotConfigured()),
                                         kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    } else if (!available) {
      rows.push_back(make<kit::ui::Text>(std::string(strings.groupNotAvailable()),
                                         kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    }
    // Stays empty for a group that is not available, which then shows its title and the note but
    // no button or checkboxes. The pointers refer into groups and must not outlive this build, so
    // the handlers below copy the keys instead.
    std::vector<const OrganizationMemberCapability*> offered;
    if (available) {
      for (const OrganizationMemberCapability& entry : group->second) {
        if (isOrganizationMemberCapabilityOffered(entry, options.configured, options.enabled, dependencies)) {
          offered.push_back(&entry);
        }
      }
    }
    // Handlers run after build() has returned, so they capture copies of the callback and the
    // selection rather than references to this widget.
    const auto onChanged = options.onChanged;
    const auto selected = options.selected;
    // A lone capability needs no group button, as its own checkbox does the same job.
    if (offered.size() >= 2) {
      std::vector<std::string> keys;
      // Decides both the label and the action. With three offered and two selected it ends false,
      // so the button reads as select and adds all three; with all three selected it reads as
      // clear and removes them.
      bool all = true;
      for (const auto* entry : offered) {
        keys.push_back(entry->key);
        all = all && selected.contains(entry->key);
      }
      std::function<void()> press;
      // Without edit permission or a callback the handler stays empty, and the button is still
      // drawn. The checkboxes below follow the same rule.
      if (options.editable && onChanged) {
        press = [onChanged, selected, keys, all] {
          onChanged(toggleMemberCapabilityGroup(selected, keys, all));
        };
      }
      rows.push_back(make<material::TextButton>(
          std::string(all ? strings.groupClear() : strings.groupSelectAvailable()),
          material::ButtonOptions{.onPressed = std::move(press),
                                  .semanticsIdentifier = "member-capability-group-toggle-" + module}));
    }
    for (const auto* entry : offered) {
      std::vector<std::string> lines;
      // The subtitle tells the owner what else a tick brings along, one line for each directly
      // implied capability with its module name. A key the catalogue does not know is left out.
      for (const std::string& implied : entry->impliedKeys) {
        const OrganizationMemberCapability* target = OrganizationMemberCapabilityCatalog::byKey(implied);
        if (target == nullptr) continue;
        lines.push_back(moduleName(l10n, target->presentationModuleKey) + ": " +
                        strings.capabilityActionLabel(target->key, target->action));
      }
      std::string subtitle;
      // The line break goes before every line but the first, so one line gives no break and no
      // lines give an empty subtitle.
      for (const std::string& line : lines) subtitle += (subtitle.empty() ? "" : "\n") + line;
      std::function<void(std::optional<bool>)> change;
      const std::string key = entry->key;
      if (options.editable && onChanged) {
        // A checkbox may report no value; that is treated as an untick.
        change = [onChanged, selected, key](std::optional<bool> value) {
          onChanged(toggleMemberCapability(selected, key, value.value_or(false)));
        };
      }
      rows.push_back(kit::ui::keyed<material::CheckboxListTile>(
          kit::ui::Key("member-capability-" + key), strings.capabilityActionLabel(key, entry->action),
          material::CheckboxOptions{.value = selected.contains(key),
                                    .onChanged = std::move(change),
                                    .semanticsIdentifier = "member-capability-" + key},
          subtitle));
    }
    // Keys built from the module name, not the position, let a group be matched to itself across
    // rebuilds even if its rows change.
    column.push_back(kit::ui::keyed<kit::ui::Column>(
        kit::ui::Key("member-capability-group-" + module), std::move(rows),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min}));
  }
  return make<kit::ui::Column>(
      std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::organization_people
