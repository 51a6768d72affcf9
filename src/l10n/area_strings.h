// The bases of the text tables of modules and packages, both over the sorted `.inc` rows of text_table.h:
// - AreaStrings: a table of getters, its column chosen once from the localisation object's class;
// - KeyedStrings: a table read by key with the main table's rules: Polish for "pl", German for "de",
//   English for any other language; a key the table lacks is a programming error, keys composed from a
//   backend code fall back, and a known Polish failure sentence shows translated.
//
//   DeviceStrings(*lookupAppLocalizations("de")).columnModel();   // "Modell" (src/modules/devices/texts)
//   PartiesTexts::of(context).text("partyCardTitle");             // (src/modules/parties/texts)
#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class AreaStrings {
 public:
  explicit AreaStrings(const AppLocalizations& localizations) : column_(areaTextColumn(localizations)) {}

  // 0 Polish, 1 English, 2 German.
  int column() const { return column_; }

 protected:
  explicit AreaStrings(int column) : column_(column) {}
  std::string_view pick(const TextTableEntry& entry) const { return entry.inColumn(column_); }

 private:
  int column_;
};

class KeyedStrings : public AreaStrings {
 public:
  struct Table {
    std::span<const TextTableEntry> rows;
    // The table's name in the error of a missing key.
    std::string_view name;
    // The rows a caller may also name by their Polish text (a sentence another part of the application
    // hands over in place of a key).
    std::span<const std::string_view> sentenceKeys = {};
    // The rows whose Polish text a failure may carry (see failure); they are named by it too.
    std::span<const std::string_view> failureKeys = {};
  };

  // `table` outlives the object (a table is a constant of its owner).
  KeyedStrings(std::string languageCode, const Table& table);

  const std::string& languageCode() const { return language_; }
  const Table& table() const { return *table_; }
  // The row of `key`, or the sentence or failure row whose Polish text `key` is. Throws TextArgumentError
  // (argument "key") naming the table when there is none.
  std::string_view text(std::string_view key) const;
  // The text as `text` finds it, or `key` itself; the view lives as long as `key` then.
  std::string_view textOrKey(std::string_view key) const;
  // Whether `text` finds a row for `key`.
  bool contains(std::string_view key) const;
  // The text of prefix + code when the table holds it, else of `fallbackKey`, else of
  // "operationUnconfirmed", so an unknown backend code never breaks a screen.
  std::string_view composedText(std::string_view prefix, std::string_view code,
                                std::string_view fallbackKey = "operationUnconfirmed") const;
  // A Write/ReadFailure keyed by a failure row, or a kit::StateError whose message is such a row's Polish
  // text, shows that row; anything else shows the text of "operationUnconfirmed".
  std::string_view failure(const std::exception& error) const;
  std::string_view failure(const std::exception_ptr& error) const;
  // True for the Polish texts of the failure rows.
  bool isKnownFailureSentence(std::string_view message) const;

 protected:
  // The language of the nearest localisation scope (the element rebuilds when it changes); the platform's
  // language when there is no scope above. Never fails.
  static std::string languageOf(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError naming `lookup`).
  static std::string scopeLanguageOf(kit::ui::BuildContext& context, std::string_view lookup);

 private:
  const TextTableEntry* find(std::string_view key) const;
  const TextTableEntry* rowWithPolishText(std::span<const std::string_view> keys,
                                          std::string_view text) const;

  const Table* table_;
  std::string language_;
};

}  // namespace talvaris
