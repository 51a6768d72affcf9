// B5Formats: locale-aware dates, weekdays, numbers and PLN amounts for the scope's language.
//
//   talvaris::B5Formats formats("pl");
//   formats.date(createdAt);   // "1 mar 2026" (local time, skeleton yMMMd)
//   formats.currency(kit::Decimal::parse("1234.5"));  // "1234,50 zł"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {
class DateTime;
class Decimal;
}  // namespace kit
namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class B5Formats {
 public:
  explicit B5Formats(std::string localeName) : locale_(std::move(localeName)) {}
  // The nearest localisation scope's language, which must exist (kit::StateError otherwise).
  static B5Formats of(kit::ui::BuildContext& context);

  const std::string& localeName() const { return locale_; }

  // None gives the "commonNoData" text; otherwise local time in the skeleton yMMMd.
  std::string date(const std::optional<kit::DateTime>& value) const;
  // yMMMd followed by the hour-and-minute skeleton jm.
  std::string dateTime(const std::optional<kit::DateTime>& value) const;
  // The full weekday name of ISO weekday 1 (Monday) to 7 (Sunday).
  std::string weekday(int isoWeekday) const;
  // The locale's decimal pattern.
  std::string number(double value) const;
  // The locale's simple currency format for PLN (short symbol, two decimals, rounded half up).
  std::string currency(const kit::Decimal& value) const;
  // A whole count grouped by the locale ("10 633" in Polish).
  std::string count(std::int64_t value) const;

 private:
  std::string locale_;
};

}  // namespace talvaris
