// InvitationScreensTexts: the texts of the invitation screens, read by key with the rules of KeyedStrings
// (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any other
// language). The rows are in invitation_screens_keyed_texts.inc.
//
//   talvaris::invitations::InvitationScreensTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::invitations {

class InvitationScreensTexts final : public KeyedStrings {
 public:
  explicit InvitationScreensTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static InvitationScreensTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static InvitationScreensTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> invitationScreensKeyedTextTable();

}  // namespace talvaris::invitations
