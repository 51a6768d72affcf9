// The photo tool's texts, failure messages and guide link.
#include "src/tools/photo_to_documentation/photo_text.h"

#include "kit/intl/language.h"
#include "src/tools/platform/sdk/tool_guide_pages.h"

namespace talvaris::photo_to_documentation {

namespace {

// Turns a text key, or a code from a manifest or a failure, into a sentence in the user's
// language. The rows are compiled in from the .inc file named by the macro, and the build stops if
// their keys are out of order. `photoMessage` maps a code to a key and leaves the rest to
// `photoText`, so both end in the same "error" text when nothing matches.
constexpr TextTableEntry kPhotoTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/photo_to_documentation/texts/photo_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kPhotoTexts), "photo_texts.inc stays sorted by key");

struct MessageRow {
  std::string_view code;
  std::string_view key;
};

// Searched from the top, so the order is free. Several calibration codes share one text, and a
// code without a row here gets the "error" text.
constexpr MessageRow kMessages[] = {
    {"photo.name", "name"},
    {"photo.description", "description"},
    {"photo.source_size", "fileSizeError"},
    {"photo.original_resolution", "originalResolutionError"},
    {"photo.source_resolution", "workingResolutionError"},
    {"photo.prepared_source_size", "preparedSizeError"},
    {"photo.invalid_source", "invalidSource"},
    {"photo.import_unavailable", "importUnavailable"},
    {"photo.import_failed", "importFailed"},
    {"photo.complexity_limit", "complexityError"},
    {"photo.contour_limit", "contourError"},
    {"photo.calibration_check_failed", "calibrationError"},
    {"photo.independent_check_required", "calibrationError"},
    {"photo.perspective_needs_four_points", "calibrationError"},
    {"photo.reference_order", "calibrationError"},
    {"photo.independent_check_not_independent", "calibrationError"},
    {"photo.uncertainty_required", "calibrationError"},
};

constexpr ToolGuidePage kPages[] = {{"photo_to_documentation", "/narzedzia/zdjecie-kontur-pdf",
                                     "/en/narzedzia/zdjecie-kontur-pdf", "/de/narzedzia/zdjecie-kontur-pdf"}};

}  // namespace

std::string photoText(std::string_view key, std::string_view locale) {
  const TextTableEntry* entry = findTextEntry(kPhotoTexts, key);
  // The fallback relies on the table keeping its "error" row, as the entry is used right after
  // this.
  if (entry == nullptr) entry = findTextEntry(kPhotoTexts, "error");
  return std::string(entry->forLanguage(kit::intl::canonicalLanguageSubtag(locale)));
}

std::string photoMessage(std::string_view keyOrCode, std::string_view locale) {
  // Only codes are compared: a bare table key such as "name" matches no row and gives the "error"
  // text.
  for (const MessageRow& row : kMessages) {
    if (row.code == keyOrCode) return photoText(row.key, locale);
  }
  return photoText("error", locale);
}

std::span<const TextTableEntry> photoTextTable() {
  return kPhotoTexts;
}

std::optional<std::string> photoGuideUri(std::string_view publicSiteUrl, std::string_view locale) {
  const std::optional<std::string> page =
      toolGuideAddress(kPages, "photo_to_documentation", publicSiteUrl, locale);
  if (!page) return std::nullopt;
  // The section is added last because a fragment ends an address.
  return *page + "#poradnik";
}

}  // namespace talvaris::photo_to_documentation
