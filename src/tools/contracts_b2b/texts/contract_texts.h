// The contract tool's two three-language tables: the form's (contractText) and the guided creator's
// (creatorText), and the creator's map from issue codes to its texts (creatorIssue). The language is
// the locale's code before "_" or "-": "pl" and "de" have their own texts, any other is English; an unknown
// key gives the table's "error" text (the form's in English, the creator's in the chosen language).
//
//   contractText("pdf", "fr");                        // "Download PDF"
//   creatorIssue("contracts.invalid_term", "en");     // "Document or terms changed. ..."
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace talvaris::contracts_b2b {

std::string contractText(std::string_view key, std::string_view locale);
std::string creatorText(std::string_view key, std::string_view locale);
// The creator key of an issue or failure code ("error" for an unknown one).
std::string_view creatorIssueKey(std::string_view code);
std::string creatorIssue(std::string_view code, std::string_view locale);

bool isContractTextKey(std::string_view key);
bool isCreatorTextKey(std::string_view key);

std::span<const TextTableEntry> contractTextTable();
std::span<const TextTableEntry> creatorTextTable();

}  // namespace talvaris::contracts_b2b
