// The DXF-to-document texts and links.
#include "src/tools/dxf_to_document/dxf_text.h"

#include "kit/intl/language.h"
#include "src/tools/platform/sdk/tool_guide_pages.h"

namespace talvaris::dxf_to_document {

namespace {

// Resolves the tool's text keys and page names to strings for one locale. The table is compiled in
// from the .inc rows, and rowOf maps the two dotted keys to rows whose names are C++ names.
// dxfText goes from a key to a row and from there to one language, while the two link functions
// name an entry of kPages and leave building the address to toolGuideAddress.
constexpr TextTableEntry kDxfTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/dxf_to_document/dxf_to_document_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kDxfTexts), "dxf_to_document_texts.inc stays sorted by key");

constexpr std::string_view kPrefix = "dxf_document.";

// The table's row of a key; the tool's "dxf.name" and "dxf.description" are written dxf_name and
// dxf_description, since a row's key is a C++ name.
const TextTableEntry* rowOf(std::string_view key) {
  if (key == "dxf.name") return findTextEntry(kDxfTexts, "dxf_name");
  if (key == "dxf.description") return findTextEntry(kDxfTexts, "dxf_description");
  return findTextEntry(kDxfTexts, key);
}

constexpr ToolGuidePage kPages[] = {
    {"dxf_to_document", "/narzedzia/dxf-do-pdf", "/en/narzedzia/dxf-do-pdf", "/de/narzedzia/dxf-do-pdf"},
    {"tools", "/narzedzia", "/en/narzedzia", "/de/narzedzia"}};

}  // namespace

std::string dxfText(std::string_view key, std::string_view locale) {
  const TextTableEntry* entry = rowOf(key);
  if (entry == nullptr && key.starts_with(kPrefix)) entry = rowOf(key.substr(kPrefix.size()));
  // The "failed" row has to stay in the table, because entry is dereferenced below without a null
  // check.
  if (entry == nullptr) entry = findTextEntry(kDxfTexts, "failed");
  // The subtag alone decides: "de-DE" gives the German text, "fr" the English one.
  const std::string language = kit::intl::canonicalLanguageSubtag(locale);
  return std::string(entry->forLanguage(language == "pl" || language == "de" ? language : "en"));
}

std::span<const TextTableEntry> dxfTextTable() {
  return kDxfTexts;
}

std::optional<std::string> dxfGuideUri(std::string_view publicSiteUrl, std::string_view locale) {
  return toolGuideAddress(kPages, "dxf_to_document", publicSiteUrl, locale);
}

std::optional<std::string> dxfToolsUri(std::string_view publicSiteUrl, std::string_view locale) {
  return toolGuideAddress(kPages, "tools", publicSiteUrl, locale);
}

}  // namespace talvaris::dxf_to_document
