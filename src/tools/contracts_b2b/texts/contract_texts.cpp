// The contract tool's text tables and the creator's issue map.
#include "src/tools/contracts_b2b/texts/contract_texts.h"

#include <utility>

namespace talvaris::contracts_b2b {

namespace {

// The rows come from the .inc file named by the macro, pulled in through a shared include. The
// second table sets the same macro to another path, so that include has to leave it undefined.
constexpr TextTableEntry kContractTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/contracts_b2b/texts/contract_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kContractTexts), "contract_texts.inc stays sorted by key");

constexpr TextTableEntry kCreatorTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/contracts_b2b/texts/creator_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCreatorTexts), "creator_texts.inc stays sorted by key");

// Cuts at the first "_" or "-", so "pl_PL" gives "pl" and "de-AT" gives "de", while "fr" comes
// back whole. Case is kept, and the result is a view into the caller's locale.
std::string_view languageOf(std::string_view locale) {
  const std::size_t cut = locale.find_first_of("_-");
  return cut == std::string_view::npos ? locale : locale.substr(0, cut);
}

// Several codes may share one text key: access_denied and both session codes end in "denied". The
// list is scanned from the top and the first match counts.
constexpr std::pair<std::string_view, std::string_view> kIssueKeys[] = {
    {"contracts.authoring_notice", "authoringHelp"},
    {"contracts.intent_ambiguous_amount", "intentConflict"},
    {"contracts.intent_no_fields", "intentNoFields"},
    {"contracts.intent_conflicting_values", "intentConflict"},
    {"contracts.intent_start_anchor", "intentAnchor"},
    {"contracts.authoring_draft_only", "legalBlocked"},
    {"contracts.legal_review_required", "legalBlocked"},
    {"contracts.finalization_incomplete", "legalBlocked"},
    {"contracts.revision_conflict", "conflict"},
    {"contracts.idempotency_conflict", "conflict"},
    {"contracts.service_unavailable", "service"},
    {"contracts.attachment_not_clean", "quarantine"},
    {"contracts.field_required", "unknown"},
    {"contracts.dependency_unknown", "dependency"},
    {"contracts.confirm_proposal", "proposal"},
    {"contracts.value_out_of_range", "conflict"},
    {"contracts.invalid_term", "conflict"},
    {"contracts.mandatory_clause", "conflict"},
    {"contracts.access_denied", "denied"},
    {"tool.unavailable.session", "denied"},
    {"tool.unavailable.session_changed", "denied"},
};

}  // namespace

// The fallback row is read without a null check, so the table must keep its "error" row.
std::string contractText(std::string_view key, std::string_view locale) {
  const TextTableEntry* entry = findTextEntry(kContractTexts, key);
  if (entry == nullptr) return std::string(findTextEntry(kContractTexts, "error")->en);
  return std::string(entry->forLanguage(languageOf(locale)));
}

// An unknown key swaps in the "error" row before the language is chosen, so "noSuchKey" with "de"
// gives the German error text.
std::string creatorText(std::string_view key, std::string_view locale) {
  const TextTableEntry* entry = findTextEntry(kCreatorTexts, key);
  if (entry == nullptr) entry = findTextEntry(kCreatorTexts, "error");
  return std::string(entry->forLanguage(languageOf(locale)));
}

// The returned view points at a string literal, so it may be kept after the call.
std::string_view creatorIssueKey(std::string_view code) {
  for (const auto& [issue, key] : kIssueKeys) {
    if (issue == code) return key;
  }
  return "error";
}

std::string creatorIssue(std::string_view code, std::string_view locale) {
  return creatorText(creatorIssueKey(code), locale);
}

// Tells a real text from the fallback, which contractText returns without any sign of it.
bool isContractTextKey(std::string_view key) {
  return findTextEntry(kContractTexts, key) != nullptr;
}

bool isCreatorTextKey(std::string_view key) {
  return findTextEntry(kCreatorTexts, key) != nullptr;
}

std::span<const TextTableEntry> contractTextTable() {
  return kContractTexts;
}

std::span<const TextTableEntry> creatorTextTable() {
  return kCreatorTexts;
}

}  // namespace talvaris::contracts_b2b
