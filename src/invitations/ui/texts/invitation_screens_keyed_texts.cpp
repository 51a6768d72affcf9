// The InvitationScreensTexts rows and lookups.
#include "src/invitations/ui/texts/invitation_screens_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kInvitationScreensTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/invitations/ui/texts/invitation_screens_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kInvitationScreensTextsRows),
              "invitation_screens_keyed_texts.inc stays sorted by key");

constexpr std::string_view kInvitationScreensTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/invitations/ui/texts/invitation_screens_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kInvitationScreensTextsTable{.rows = kInvitationScreensTextsRows,
                                                       .name = "InvitationScreensTexts",
                                                       .sentenceKeys = kInvitationScreensTextsSentences};

}  // namespace

InvitationScreensTexts::InvitationScreensTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kInvitationScreensTextsTable) {}

InvitationScreensTexts InvitationScreensTexts::of(kit::ui::BuildContext& context) {
  return InvitationScreensTexts(languageOf(context));
}

InvitationScreensTexts InvitationScreensTexts::ofScope(kit::ui::BuildContext& context) {
  return InvitationScreensTexts(scopeLanguageOf(context, "InvitationScreensTexts::ofScope"));
}

bool InvitationScreensTexts::hasKey(std::string_view key) {
  return InvitationScreensTexts("en").contains(key);
}

std::span<const TextTableEntry> invitationScreensKeyedTextTable() {
  return kInvitationScreensTextsRows;
}

}  // namespace talvaris
