// Date and time pickers in dialogs: showDatePicker (a month grid limited to first..last date) and
// showTimePicker (hour and minute fields); each returns the chosen value, or none when cancelled.
//
//   DatePickerOptions options{.initialDate = today, .firstDate = today, .lastDate = today.addDays(365)};
//   std::optional<kit::Date> due = co_await showDatePicker(context, std::move(options));
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/time/date.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

struct DatePickerOptions {
  Date initialDate{};  // kept within first..last
  Date firstDate{};
  Date lastDate{};
  std::string helpText{};  // empty: by language
  std::string cancelText{};
  std::string confirmText{};
};

// The month names and button texts of "pl", "de" and "en" (the default).
std::string monthName(const std::string& language, int month);

// An ArgumentError when firstDate is after lastDate.
Future<std::optional<Date>> showDatePicker(BuildContext& context, DatePickerOptions options);

class DatePickerDialog final : public StatefulWidget {
 public:
  explicit DatePickerDialog(DatePickerOptions options) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const DatePickerOptions options;
};

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

struct TimePickerOptions {
  TimeOfDay initialTime{};
  std::string cancelText{};
  std::string confirmText{};
};

Future<std::optional<TimeOfDay>> showTimePicker(BuildContext& context, TimePickerOptions options);

class TimePickerDialog final : public StatefulWidget {
 public:
  explicit TimePickerDialog(TimePickerOptions options) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const TimePickerOptions options;
};

}  // namespace kit::ui::material
