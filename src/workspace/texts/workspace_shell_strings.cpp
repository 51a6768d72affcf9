// The WorkspaceShellStrings texts.
#include "src/workspace/texts/workspace_shell_strings.h"

#include <cstddef>

namespace talvaris {

namespace {

// Turns one file of rows into a text table, an enum and the accessor methods by including it three
// times under different macros. Table and enum list the same rows in the same order, so an enum
// value is also the row's index, and workspaceShellRow relies on that. The accessors and reason()
// fetch their row this way and let pick() choose the text from it. Both macros are undefined after
// each pass, so that the next can define them anew.
constexpr TextTableEntry kWorkspaceShellTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/workspace/texts/workspace_shell_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kWorkspaceShellTexts), "workspace_shell_texts.inc stays sorted by name");

// The third row gets the value 2 and is read from kWorkspaceShellTexts[2]. Rows under
// TALVARIS_CASE must count here as they do in the table, or every later index would shift.
enum class WorkspaceShellText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/workspace/texts/workspace_shell_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& workspaceShellRow(WorkspaceShellText row) {
  return kWorkspaceShellTexts[static_cast<std::size_t>(row)];
}

// There is no default label, so a compiler can warn when a new denial is not handled. `unknown`
// and values outside the list end at causeUnknown.
WorkspaceShellText rowOfDenial(WorkspaceDenialText text) {
  switch (text) {
    case WorkspaceDenialText::inactiveIdentity:
      return WorkspaceShellText::causeInactiveIdentity;
    case WorkspaceDenialText::noActiveOrganization:
      return WorkspaceShellText::causeNoActiveOrganization;
    case WorkspaceDenialText::inactiveMembership:
      return WorkspaceShellText::causeInactiveMembership;
    case WorkspaceDenialText::contextChanged:
      return WorkspaceShellText::causeContextChanged;
    case WorkspaceDenialText::notRegistered:
      return WorkspaceShellText::causeNotRegistered;
    case WorkspaceDenialText::missingDependency:
      return WorkspaceShellText::causeMissingDependency;
    case WorkspaceDenialText::notSelected:
      return WorkspaceShellText::causeNotSelected;
    case WorkspaceDenialText::disabledInConfiguration:
      return WorkspaceShellText::causeDisabledInConfiguration;
    case WorkspaceDenialText::commercialBlock:
      return WorkspaceShellText::causeCommercialBlock;
    case WorkspaceDenialText::roleCannotUseScreen:
      return WorkspaceShellText::causeRoleCannotUseScreen;
    case WorkspaceDenialText::contactOwner:
      return WorkspaceShellText::causeContactOwner;
    case WorkspaceDenialText::unknown:
      break;
  }
  return WorkspaceShellText::causeUnknown;
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                       \
  std::string_view WorkspaceShellStrings::name() const {      \
    return pick(workspaceShellRow(WorkspaceShellText::name)); \
  }
// Expands to nothing in this pass: these rows get no accessor and are read through their enum
// value.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/workspace/texts/workspace_shell_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string WorkspaceShellStrings::reason(WorkspaceDenialText text,
                                          const std::vector<std::string>& missingNames) const {
  // The names "A" and "B" add "A, B." to the row's text, so the row must bring its own space
  // before the first name. With no names the general text for a missing dependency is used, and
  // other denials ignore the list.
  if (text == WorkspaceDenialText::missingDependency && !missingNames.empty()) {
    std::string out(pick(workspaceShellRow(WorkspaceShellText::causeMissingDependencyNames)));
    for (std::size_t i = 0; i < missingNames.size(); ++i) {
      if (i > 0) out += ", ";
      out += missingNames[i];
    }
    return out + ".";
  }
  return std::string(pick(workspaceShellRow(rowOfDenial(text))));
}

WorkspaceShellStrings WorkspaceShellStrings::of(kit::ui::BuildContext& context) {
  return WorkspaceShellStrings(AppLocalizations::of(context));
}

// The span views a static array, so it stays valid for the whole run.
std::span<const TextTableEntry> workspaceShellTextTable() {
  return kWorkspaceShellTexts;
}

}  // namespace talvaris
