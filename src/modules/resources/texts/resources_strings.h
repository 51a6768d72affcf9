// ResourcesStrings and ResourceDocumentsStrings: every visible text of the resources module and of its
// documents section in Polish, English and German (Polish for "pl", German for "de", English for any
// other language). Kinds, tenures, statuses, attributes, record fields, failure kinds and document
// categories are keys by their wire names. A key missing from a table is a programming error:
// TextArgumentError "resource localization" (or "resource document localization").
//
//   talvaris::resources::ResourcesStrings::of(context).text("vehicle");           // "Vehicles"
//   talvaris::resources::ResourceDocumentsStrings("pl").text("protocol");          // "Protokół"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::resources {

class ResourcesStrings {
 public:
  explicit ResourcesStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static ResourcesStrings of(kit::ui::BuildContext& context);
  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  std::string str(std::string_view key) const { return std::string(text(key)); }

 private:
  std::string language_;
};

class ResourceDocumentsStrings {
 public:
  explicit ResourceDocumentsStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static ResourceDocumentsStrings of(kit::ui::BuildContext& context);
  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  std::string str(std::string_view key) const { return std::string(text(key)); }
  // "{used} of {limit} bytes used." with both numbers as plain integers.
  std::string usage(std::int64_t used, std::int64_t limit) const;

 private:
  std::string language_;
};

// The rows, sorted by key (for the tables' own tests).
std::span<const TextTableEntry> resourcesTextTable();
std::span<const TextTableEntry> resourceDocumentsTextTable();

}  // namespace talvaris::resources
