// WorkspaceTexts: the texts of the workspace shell and the platform administration home (the administration
// screens that are not built yet keep their rows here), read by key with the rules of KeyedStrings (strict
// keys, composed keys falling back, Polish for "pl", German for "de", English for any other language). The
// rows are in workspace_keyed_texts.inc.
//
//   talvaris::WorkspaceTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class WorkspaceTexts final : public KeyedStrings {
 public:
  explicit WorkspaceTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static WorkspaceTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static WorkspaceTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> workspaceKeyedTextTable();

}  // namespace talvaris
