// The tools SDK's message table.
#include "src/tools/platform/sdk/tool_localization.h"

#include "kit/intl/language.h"

namespace talvaris {

namespace {

// The rows in texts/tool_message_rows.inc.
constexpr ToolMessageRow kToolMessages[] = {
#include "src/tools/platform/sdk/texts/tool_message_rows.inc"
};

enum class Column { pl, en, de };

// An unhandled or English column ends at the final return, so English is the default here too.
std::string_view textIn(const ToolMessageRow& row, Column column) {
  switch (column) {
    case Column::pl:
      return row.pl;
    case Column::de:
      return row.de;
    case Column::en:
      break;
  }
  return row.en;
}

// The first row with the key wins. A missing key and an empty text both come back as an empty
// view, and the callers below treat the two alike.
std::string_view lookup(std::span<const ToolMessageRow> table, std::string_view key, Column column) {
  for (const auto& row : table) {
    if (row.key == key) return textIn(row, column);
  }
  return {};
}

}  // namespace

std::span<const ToolMessageRow> toolMessageTable() {
  return kToolMessages;
}

std::string localizeToolMessage(std::string_view key, std::string_view locale) {
  return localizeToolMessage(kToolMessages, key, locale);
}

// Tests the English column only, since every other language falls back to it.
bool hasToolMessage(std::string_view key) {
  return !lookup(kToolMessages, key, Column::en).empty();
}

std::string localizeToolMessage(std::span<const ToolMessageRow> table, std::string_view key,
                                std::string_view locale) {
  const std::string language = kit::intl::canonicalLanguageSubtag(locale);
  // Only the canonical language subtag is compared, so "de-AT" picks German, while a language
  // other than Polish or German picks English.
  const Column column = language == "pl" ? Column::pl : language == "de" ? Column::de : Column::en;
  std::string_view text = lookup(table, key, column);
  if (text.empty()) text = lookup(table, key, Column::en);
  // The result is an empty string when the table has no fallback row for this column either.
  if (text.empty()) text = lookup(table, "tool.message.fallback", column);
  return std::string(text);
}

}  // namespace talvaris
