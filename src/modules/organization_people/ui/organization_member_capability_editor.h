// OrganizationMemberCapabilityEditor: the owner's ticks of what a person may do, one group per
// presentation module (offered only where the organization's modules are configured and enabled); and the
// selection rules it applies: an untick also removes the capabilities that directly imply the key, and
// every change is closed under implication.
//
//   make<OrganizationMemberCapabilityEditor>(OrganizationMemberCapabilityEditorOptions{
//       .selected = keys, .configured = configured, .enabled = enabled,
//       .onChanged = [&](std::set<std::string> next) { keys = next; }, .editable = true});
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kit/ui/widget.h"

namespace talvaris::organization_people {

// The selection after ticking (adds the key) or unticking (removes it and every catalogue capability
// that implies it directly), normalised.
std::set<std::string> toggleMemberCapability(const std::set<std::string>& selected, const std::string& key,
                                             bool ticked);
// The selection after the group button: every offered key removed (clear) or added, normalised.
std::set<std::string> toggleMemberCapabilityGroup(const std::set<std::string>& selected,
                                                  const std::vector<std::string>& offeredKeys, bool clear);
// The presentation modules in the editor's order: the fixed sequence first, then first appearance.
std::vector<std::string> memberCapabilityGroupOrder();

struct OrganizationMemberCapabilityEditorOptions {
  std::set<std::string> selected{};
  std::set<std::string> configured{};  // modules in the organization's set
  std::set<std::string> enabled{};     // of those, available now
  std::function<void(std::set<std::string>)> onChanged{};
  bool editable = true;
};

class OrganizationMemberCapabilityEditor final : public kit::ui::StatelessWidget {
 public:
  explicit OrganizationMemberCapabilityEditor(OrganizationMemberCapabilityEditorOptions options)
      : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const OrganizationMemberCapabilityEditorOptions options;
};

}  // namespace talvaris::organization_people
