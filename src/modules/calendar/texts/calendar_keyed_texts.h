// CalendarTexts: the texts of the calendar screens, read by key with the rules of KeyedStrings (strict keys,
// composed keys falling back, Polish for "pl", German for "de", English for any other language). The rows are
// in calendar_keyed_texts.inc.
//
//   talvaris::calendar::CalendarTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::calendar {

class CalendarTexts final : public KeyedStrings {
 public:
  explicit CalendarTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static CalendarTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static CalendarTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> calendarKeyedTextTable();

}  // namespace talvaris::calendar
