// The WorkspaceTexts rows and lookups.
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kWorkspaceTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/workspace/texts/workspace_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kWorkspaceTextsRows), "workspace_keyed_texts.inc stays sorted by key");

constexpr std::string_view kWorkspaceTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/workspace/texts/workspace_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kWorkspaceTextsTable{
    .rows = kWorkspaceTextsRows, .name = "WorkspaceTexts", .sentenceKeys = kWorkspaceTextsSentences};

}  // namespace

WorkspaceTexts::WorkspaceTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kWorkspaceTextsTable) {}

WorkspaceTexts WorkspaceTexts::of(kit::ui::BuildContext& context) {
  return WorkspaceTexts(languageOf(context));
}

WorkspaceTexts WorkspaceTexts::ofScope(kit::ui::BuildContext& context) {
  return WorkspaceTexts(scopeLanguageOf(context, "WorkspaceTexts::ofScope"));
}

bool WorkspaceTexts::hasKey(std::string_view key) {
  return WorkspaceTexts("en").contains(key);
}

std::span<const TextTableEntry> workspaceKeyedTextTable() {
  return kWorkspaceTextsRows;
}

}  // namespace talvaris
