// The PersonalToolsStrings table and its lookups.
#include "src/tools/platform/catalogue/personal_tools_strings.h"

#include <utility>

#include "src/core/text_table.h"
#include "src/l10n/localization_scope.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"

namespace talvaris {

namespace {

// text_table_rows.inc expands the file named by TALVARIS_TEXT_ROWS inside these braces, so a text
// is added or changed in the .inc file and not here.
constexpr TextTableEntry kPersonalToolsTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/platform/catalogue/personal_tools_texts.inc"
#include "src/core/text_table_rows.inc"
};
// Checked at compile time, so a row added out of order stops the build.
static_assert(isSortedByKey(kPersonalToolsTexts), "personal_tools_texts.inc stays sorted by key");

// Failure code to text key. The right-hand names are plain strings the compiler does not check
// against the table: a misspelt one makes text() throw when that failure is shown.
constexpr std::pair<std::string_view, std::string_view> kFailureTexts[] = {
    {"tool.currency.unavailable", "currencyUnavailable"},
    {"tool.discount.unavailable", "discountUnavailable"},
    {"tool.discount.unsupported", "discountUnsupported"},
    {"tool.discount.changed", "discountChanged"},
    {"tool.discount.invalid", "discountInvalid"},
    {"tool.unavailable.session", "failureSignIn"},
    {"tool.unavailable.session_changed", "failureSessionChanged"},
    {"tool.capability.access_required", "failureNoPermission"},
    {"tool.service.timeout", "failureTimeout"},
    {"tool.service.busy", "failureBusy"},
    {"tool.service.configuration_required", "failureConfiguration"},
    {"tool.draft.revision_conflict", "failureRevisionConflict"},
};

}  // namespace

// Falls back to English when the scope gives no language code.
PersonalToolsStrings PersonalToolsStrings::of(kit::ui::BuildContext& context) {
  return PersonalToolsStrings(scopeLanguageCode(context).value_or("en"));
}

bool PersonalToolsStrings::has(std::string_view key) const {
  return findTextEntry(kPersonalToolsTexts, key) != nullptr;
}

std::string_view PersonalToolsStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kPersonalToolsTexts, key);
  if (entry == nullptr) throw TextArgumentError("key", std::string(key), "Unknown personal commerce text");
  return entry->forLanguage(language_);
}

// The fallback goes through text() as well, so the "other" row must stay in the table or an
// unknown status would throw.
std::string_view PersonalToolsStrings::status(std::string_view key) const {
  return has(key) ? text(key) : text("other");
}

// "active" looks up "provideractive"; "exploded" has no such row and ends at "providerunknown".
std::string_view PersonalToolsStrings::providerStatus(std::string_view status) const {
  const std::string key = "provider" + std::string(status);
  return has(key) ? text(key) : text("providerunknown");
}

// An empty optional compares unequal to both literals, so it reaches the last line without a
// separate check.
std::string_view PersonalToolsStrings::unitValidity(std::optional<std::string_view> value) const {
  if (value == "never") return text("unitValidityNever");
  if (value == "period_end") return text("unitValidityPeriodEnd");
  return text("unitValidityUnavailable");
}

// Exact match over a short list: "tool.service.busy" gives the text of "failureBusy", while a code
// with no row, such as "tool.capability.pending", gets the general service text.
std::string_view PersonalToolsStrings::failureForCode(std::string_view code) const {
  for (const auto& [failureCode, key] : kFailureTexts) {
    if (failureCode == code) return text(key);
  }
  return text("failureServiceUnavailable");
}

// Reduces the exception to its code first, so thrown errors and bare codes share one table.
std::string_view PersonalToolsStrings::failure(std::exception_ptr error) const {
  return failureForCode(personalToolFailureCode(std::move(error)));
}

// The span points at an array with static storage, so it stays valid for the whole program.
std::span<const TextTableEntry> personalToolsTextTable() {
  return kPersonalToolsTexts;
}

}  // namespace talvaris
