// The workforce module's own three-language tables: WorkerJourneyStrings (the worker list's invitation
// state and "my card", the employment forms and onboarding hint, the day section, the contract journey) and
// WorkforceOperationsStrings (the role card, assignments and time, the edit dialog's job and contact
// fields). Polish for "pl", German for "de", English for any other language ("de_AT" is German, "fr"
// English). A key missing from WorkerJourneyStrings is a programming error; WorkforceOperationsStrings
// answers a missing key with the English "unavailable" text, since callers pass data values as keys.
//
//   talvaris::workforce::WorkerJourneyStrings::of(context).text("myCard");   // "My card and my day"
//   talvaris::workforce::WorkforceOperationsStrings::of(context).text("jobName");
#pragma once

#include "src/core/text_table.h"

#include <span>

#include <optional>
#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::workforce {

// 0 Polish, 1 English, 2 German for a language tag, after canonicalisation ("iw" is "he").
int workforceTextColumn(std::string_view languageTag);

class WorkerJourneyStrings {
 public:
  explicit WorkerJourneyStrings(int column) : column_(column) {}
  static WorkerJourneyStrings of(kit::ui::BuildContext& context);
  static WorkerJourneyStrings forLanguage(std::string_view languageTag) {
    return WorkerJourneyStrings(workforceTextColumn(languageTag));
  }
  int column() const { return column_; }
  // A key outside the table: TextArgumentError "workforce localization".
  std::string_view text(std::string_view key) const;
  // "invitationStatus" with the localised label of the invitation state ("pending", "accepted", "revoked",
  // "expired"; any other state reads as pending, as the invitation values do).
  std::string invitationStatus(std::string_view state) const;
  // A stored employment form: its text when the table has it, "other" for none, else the value as stored.
  std::string employment(const std::optional<std::string>& form) const;

 private:
  int column_;
};

class WorkforceOperationsStrings {
 public:
  explicit WorkforceOperationsStrings(int column) : column_(column) {}
  static WorkforceOperationsStrings of(kit::ui::BuildContext& context);
  static WorkforceOperationsStrings forLanguage(std::string_view languageTag) {
    return WorkforceOperationsStrings(workforceTextColumn(languageTag));
  }
  int column() const { return column_; }
  std::string_view text(std::string_view key) const;

 private:
  int column_;
};

// The rows of worker_journey_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> workerJourneyTextTable();

// The rows of workforce_operations_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> workforceOperationsTextTable();

}  // namespace talvaris::workforce
