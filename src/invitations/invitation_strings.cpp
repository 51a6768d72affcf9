// The InvitationStrings texts.
#include "src/invitations/invitation_strings.h"

#include <cstddef>

#include "src/l10n/app_localizations.h"

namespace talvaris {

namespace {

// Builds the table, the getters and the key lookup from one list, invitation_texts.inc, included
// under changing macro meanings. A getter reaches its row by position, text() by key, and pick
// takes the language from the row.
constexpr TextTableEntry kInvitationTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/invitations/invitation_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kInvitationTexts), "invitation_texts.inc stays sorted by name");

// The enumerators come from the same include as the rows, so each value is its row's index. Case
// rows must count in both, or later getters would return a neighbour's text.
enum class InvitationText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/invitations/invitation_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                                            \
  std::string_view InvitationStrings::name() const {                               \
    return pick(kInvitationTexts[static_cast<std::size_t>(InvitationText::name)]); \
  }
// Case rows get no getter; they are reached through text().
#define TALVARIS_CASE(name, pl, en, de)
#include "src/invitations/invitation_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string_view InvitationStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kInvitationTexts, key);
  if (entry == nullptr) throwMissingTextKey("InvitationStrings", key);
  return pick(*entry);
}

InvitationStrings InvitationStrings::of(kit::ui::BuildContext& context) {
  return InvitationStrings(AppLocalizations::of(context));
}

InvitationStrings InvitationStrings::forLanguage(std::string_view languageCode) {
  // The match is exact: "en-US" also becomes "de".
  const std::string_view code = languageCode == "pl" || languageCode == "en" ? languageCode : "de";
  return InvitationStrings(*lookupAppLocalizations(code));
}

std::span<const TextTableEntry> invitationTextTable() {
  return kInvitationTexts;
}

}  // namespace talvaris
