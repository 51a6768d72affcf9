// PlatformOwnerOrganizationModulesSection: on the operator's organization page, how the organization's
// modules stand (one read-only row per registered module) and, while the organization's configuration is
// not under owner access, the editor of its internal module set below the list. Nothing without the
// operator role (and no read then).
//
//   make<PlatformOwnerOrganizationModulesSection>(company.id)
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/consumer.h"
#include "kit/ui/text.h"
#include "src/core/ids.h"
#include "src/organizations/configuration/organization_configuration_command_read.h"
#include "src/organizations/configuration/organization_configuration_editor.h"
#include "src/organizations/configuration/organization_module_configuration_projection.h"
#include "src/platform/module_preset_registry.h"

namespace talvaris::platform_admin {

class PlatformOwnerOrganizationModulesSection final : public kit::ui::ConsumerWidget {
 public:
  explicit PlatformOwnerOrganizationModulesSection(OrganizationId organizationId)
      : organizationId(std::move(organizationId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const OrganizationId organizationId;
};

// The editor of one organization's internal module set, started from the section's read: quick starts from
// the compiled presets, one checkbox per module, a preview of the change and its save. A new read (after
// any reload) drops an unsaved draft.
class OrganizationModuleSetEditorPanel final : public kit::ui::ConsumerStatefulWidget {
 public:
  OrganizationModuleSetEditorPanel(OrganizationId organizationId,
                                   OrganizationModuleConfigurationSnapshot snapshot,
                                   std::shared_ptr<const OrganizationConfigurationCommandRead> read)
      : organizationId(std::move(organizationId)), snapshot(std::move(snapshot)), read(std::move(read)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationId organizationId;
  const OrganizationModuleConfigurationSnapshot snapshot;
  const std::shared_ptr<const OrganizationConfigurationCommandRead> read;
};

// What the module set screens share: a line of text, keyed when `key` is given; the editor with both
// permissions of the platform's internal configuration; the PlatformAdminTexts key of its failure text.
kit::ui::WidgetPtr moduleSetLine(std::string text, std::optional<kit::ui::TextStyle> style = std::nullopt,
                                 const std::string& key = {});
std::shared_ptr<OrganizationConfigurationEditor> internalSetEditor(kit::ui::WidgetRef& ref);
std::string moduleSetFailureTextKey(OrganizationConfigurationEditorFailureKind kind);

// The display names of `keys` (a key the registry does not know as it stands), sorted by character code and
// joined with ", "; `emptyText` for none.
std::string moduleSetNames(const ModuleRegistry& registry,
                           const std::function<std::string(const std::string&)>& displayName,
                           const OrderedKeySet<std::string>& keys, const std::string& emptyText);

// "Name (key) • v3" when the compiled preset of `presetKey` has a name of its own, else "key • v3".
std::string commercialPresetLabel(const ModulePresetRegistry* presets,
                                  const std::function<std::string(const std::string&)>& displayName,
                                  const std::string& presetKey, int presetVersion);

}  // namespace talvaris::platform_admin
