// The drawing tool's messages.
#include "src/tools/drawing_to_dxf/drawing_messages.h"

#include "src/tools/platform/sdk/tool_localization.h"

namespace talvaris::drawing_to_dxf {

namespace {

// Finds a message in a table compiled in from drawing_texts.inc and picks the text by the language
// part of the locale, leaving keys that the table lacks to the tool platform with the full locale.
constexpr TextTableEntry kDrawingTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/drawing_to_dxf/drawing_texts.inc"
#include "src/core/text_table_rows.inc"
};
// A row added out of order stops the build.
static_assert(isSortedByKey(kDrawingTexts), "drawing_texts.inc stays sorted by key");

std::string_view languageOf(std::string_view locale) {
  // Both separators count, so "de_AT" and "de-AT" give "de"; a locale without one is taken whole.
  const std::size_t cut = locale.find_first_of("_-");
  return cut == std::string_view::npos ? locale : locale.substr(0, cut);
}

}  // namespace

std::string drawingMessage(std::string_view key, std::string_view locale) {
  // The manifest's text keys name the rows "name" and "description".
  if (key == "drawing.name") key = "name";
  if (key == "drawing.description") key = "description";
  const TextTableEntry* entry = findTextEntry(kDrawingTexts, key);
  if (entry == nullptr) return localizeToolMessage(key, locale);
  return std::string(entry->forLanguage(languageOf(locale)));
}

std::span<const TextTableEntry> drawingTextTable() {
  return kDrawingTexts;
}

}  // namespace talvaris::drawing_to_dxf
