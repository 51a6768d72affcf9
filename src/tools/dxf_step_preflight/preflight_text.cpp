// The preflight's texts and guide address.
#include "src/tools/dxf_step_preflight/preflight_text.h"

#include "kit/intl/language.h"
#include "src/tools/platform/sdk/tool_guide_pages.h"

namespace talvaris::dxf_step_preflight {

namespace {

// The rows are compiled in: text_table_rows.inc is included while TALVARIS_TEXT_ROWS names the
// file that holds them.
constexpr TextTableEntry kPreflightTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/dxf_step_preflight/dxf_step_preflight_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kPreflightTexts), "dxf_step_preflight_texts.inc stays sorted by key");

}  // namespace

std::string preflightLanguage(std::string_view locale) {
  const std::string language = kit::intl::canonicalLanguageSubtag(locale);
  // The region plays no part: "de-AT" gives "de", and "fr" falls to "en".
  return language == "pl" || language == "de" ? language : "en";
}

std::string preflightText(std::string_view key, std::string_view locale) {
  const TextTableEntry* entry = findTextEntry(kPreflightTexts, key);
  // The second result is used without a null test, so the table must keep its "unknown" row.
  if (entry == nullptr) entry = findTextEntry(kPreflightTexts, "unknown");
  return std::string(entry->forLanguage(preflightLanguage(locale)));
}

bool isPreflightTextKey(std::string_view key) {
  // No fallback here, so a missing key gives false, where preflightText would hide it behind the
  // "unknown" text.
  return findTextEntry(kPreflightTexts, key) != nullptr;
}

std::span<const TextTableEntry> preflightTextTable() {
  // The span points at a constexpr array of static storage duration and stays valid for the whole
  // run.
  return kPreflightTexts;
}

std::optional<std::string> preflightGuideUri(std::string_view publicSiteUrl, std::string_view locale) {
  static constexpr ToolGuidePage kGuide[] = {{"dxf_step_preflight", "/narzedzia/kontrola-dxf-step",
                                              "/en/narzedzia/compare-dxf-and-step",
                                              "/de/narzedzia/dxf-und-step-vergleichen"}};
  return toolGuideAddress(kGuide, "dxf_step_preflight", publicSiteUrl, locale);
}

}  // namespace talvaris::dxf_step_preflight
