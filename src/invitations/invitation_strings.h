// InvitationStrings: the texts of access invitations (creation, withdrawal, the invite dialog, the
// proposal summary, the result dialog, the acceptance and activation pages), in pl, en and de.
//
//   talvaris::InvitationStrings strings(*talvaris::lookupAppLocalizations("en"));
//   strings.inviteTitle();   // "Invite a person"
#pragma once

#include <span>

#include <memory>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class InvitationStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static InvitationStrings of(kit::ui::BuildContext& context);
  // Polish for "pl", English for "en", German for any other language.
  static InvitationStrings forLanguage(std::string_view languageCode);
  // The row of `key` (a getter's or one the invitation values choose); a key the table lacks is a
  // TextArgumentError.
  std::string_view text(std::string_view key) const;

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/invitations/invitation_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

// The rows of invitation_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> invitationTextTable();

}  // namespace talvaris
