// WorkspaceShellStrings: the texts of the organization workspace's shell: the module route gate, its
// access-denial pane (one reason text per denial cause) and the sidebar's own entries.
//
//   talvaris::WorkspaceShellStrings strings(*talvaris::lookupAppLocalizations("en"));
//   strings.title();   // "Module unavailable"
#pragma once

#include <span>

#include <string>
#include <string_view>
#include <vector>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

// Why the pane refuses a module; one reason text each (commercialBlock: the plan does not include it).
enum class WorkspaceDenialText {
  inactiveIdentity,
  noActiveOrganization,
  inactiveMembership,
  contextChanged,
  notRegistered,
  missingDependency,
  notSelected,
  disabledInConfiguration,
  commercialBlock,
  roleCannotUseScreen,
  contactOwner,
  unknown
};

class WorkspaceShellStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static WorkspaceShellStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/workspace/texts/workspace_shell_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  // The reason text; for a missing dependency with names: the lead, the names joined with ", " and ".".
  std::string reason(WorkspaceDenialText text, const std::vector<std::string>& missingNames = {}) const;
};

// The rows of workspace_shell_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> workspaceShellTextTable();

}  // namespace talvaris
