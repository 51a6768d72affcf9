// Date and time picker dialogs.
#include "kit/ui/material/pickers.h"

#include <algorithm>
#include <array>

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

namespace {

// Builds the date and time picker dialogs and opens them with showDialog. showDatePicker and
// showTimePicker check the options first, then show a widget whose state holds the unconfirmed
// choice. Choosing a day, changing the month and typing go through setState, and build works out
// from that state which cells and buttons are enabled. Confirming pops the navigator with the
// choice, which completes the caller's future; cancelling pops without one.
struct Words {
  const char* cancel;
  const char* ok;
  const char* selectDate;
  const char* selectTime;
  const char* hour;
  const char* minute;
  std::array<const char*, 12> months;
  std::array<const char*, 7> weekdays;
};

// The tables are function statics, built once, so the returned reference stays valid for later
// calls. The match is exact: a code such as "pl-PL" gets English. Weekday letters begin with
// Monday, and the day grid in DatePickerState counts on that order.
const Words& words(const std::string& language) {
  static const Words pl{"Anuluj",
                        "OK",
                        "Wybierz datę",
                        "Wybierz godzinę",
                        "Godzina",
                        "Minuta",
                        {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień",
                         "wrzesień", "październik", "listopad", "grudzień"},
                        {"P", "W", "Ś", "C", "P", "S", "N"}};
  static const Words de{"Abbrechen",
                        "OK",
                        "Datum auswählen",
                        "Uhrzeit auswählen",
                        "Stunde",
                        "Minute",
                        {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                         "Oktober", "November", "Dezember"},
                        {"M", "D", "M", "D", "F", "S", "S"}};
  static const Words en{"Cancel",
                        "OK",
                        "Select date",
                        "Select time",
                        "Hour",
                        "Minute",
                        {"January", "February", "March", "April", "May", "June", "July", "August",
                         "September", "October", "November", "December"},
                        {"M", "T", "W", "T", "F", "S", "S"}};
  if (language == "pl") return pl;
  if (language == "de") return de;
  return en;
}

std::string orDefault(const std::string& given, const char* fallback) {
  return given.empty() ? std::string(fallback) : given;
}

std::string isoKey(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
  return buf;
}

class DatePickerState final : public State<DatePickerDialog> {
  void initState() override {
    const DatePickerOptions& o = widget().options;
    // An initial date outside the range moves to the nearer end: 2 March with a range from 10
    // March starts on 10 March. std::clamp needs firstDate not after lastDate, which
    // showDatePicker has checked by then.
    selected_ = std::clamp(o.initialDate, o.firstDate, o.lastDate);
    year_ = selected_.year();
    month_ = selected_.month();
  }
  void moveMonth(int delta) {
    setState([&] {
      // Counting months from year 0 carries across years in both directions. One month on from
      // December 2026 is 2026 * 12 + 11 + 1 = 24324, which gives year 2027 and remainder 0, so
      // January.
      int m = year_ * 12 + (month_ - 1) + delta;
      year_ = m / 12;
      month_ = m % 12 + 1;
    });
  }
  WidgetPtr build(BuildContext& context) override {
    const DatePickerOptions& o = widget().options;
    const Words& w = words(LocaleScope::of(context));
    const ThemeData& t = Theme::of(context);
    const ColorScheme& s = t.colorScheme;
    Date first(year_, month_, 1);
    Date last(year_, month_, daysInMonth(year_, month_));
    // Paging stops at the months that hold the ends of the range. With firstDate on 10 March, 1
    // March isn't later, so March has no way back, while April has.
    bool canBack = first > o.firstDate;
    bool canForward = last < o.lastDate;
    WidgetList header{
        make<Expanded>(make<Text>(monthName(LocaleScope::of(context), month_) + " " + std::to_string(year_),
                                  TextOptions{.style = t.textTheme.titleSmall})),
        keyed<IconButton>(
            Key("date-picker-previous"), "chevron_left",
            IconButtonOptions{.onPressed =
                                  canBack ? std::function<void()>([this] { moveMonth(-1); }) : nullptr}),
        keyed<IconButton>(
            Key("date-picker-next"), "chevron_right",
            IconButtonOptions{.onPressed =
                                  canForward ? std::function<void()>([this] { moveMonth(1); }) : nullptr})};
    WidgetList rows;
    WidgetList names;
    for (const char* d : w.weekdays)
      names.push_back(
          make<Expanded>(make<Center>(make<Text>(d, TextOptions{.style = t.textTheme.bodySmall}))));
    rows.push_back(make<Row>(std::move(names)));
    WidgetList week;
    // Blank cells push day 1 under its weekday: a month that starts on a Wednesday, weekday 3,
    // gets two. This needs weekday() to count from Monday as 1, like the letters above.
    for (int i = 1; i < first.weekday(); ++i) week.push_back(make<Expanded>(SizedBox::ofHeight(40)));
    for (int day = 1; day <= last.day(); ++day) {
      Date d(year_, month_, day);
      bool enabled = d >= o.firstDate && d <= o.lastDate;
      bool chosen = d == selected_;
      TextStyle style = t.textTheme.bodyMedium;
      style.color = !enabled ? s.onSurface.withAlpha(0x61) : chosen ? s.onPrimary : s.onSurface;
      BoxDecoration deco;
      deco.color = chosen ? std::optional<Color>(s.primary) : std::nullopt;
      deco.circle = true;
      WidgetPtr cell = make<SizedBox>(
          40, 40,
          make<DecoratedBox>(deco,
                             make<Center>(make<Text>(std::to_string(day), TextOptions{.style = style}))));
      // d is captured by value because the tap comes after this loop has ended. A tap only moves
      // the selection and doesn't close the dialog.
      week.push_back(make<Expanded>(keyed<Center>(
          Key("day-" + isoKey(d)), tapTarget(cell, [this, d] { setState([&] { selected_ = d; }); }, enabled,
                                             std::to_string(day), {}))));
      // std::exchange hands over the full row and leaves week as a known empty list for the next
      // one; a plain move wouldn't promise that.
      if (week.size() == 7) rows.push_back(make<Row>(std::exchange(week, {})));
    }
    // Fillers keep the last row at seven equal shares, so its days stay under their letters. With
    // 6 leading blanks and 31 days, 37 cells make five rows and 2 over, so 5 fillers follow.
    if (!week.empty()) {
      while (week.size() < 7) week.push_back(make<Expanded>(SizedBox::ofHeight(40)));
      rows.push_back(make<Row>(std::move(week)));
    }
    WidgetList column{
        make<Text>(orDefault(o.helpText, w.selectDate), TextOptions{.style = t.textTheme.labelMedium}),
        SizedBox::ofHeight(8), make<Row>(std::move(header))};
    for (auto& r : rows) column.push_back(r);
    column.push_back(SizedBox::ofHeight(8));
    column.push_back(make<Row>(WidgetList{
        make<Spacer>(),
        make<TextButton>(orDefault(o.cancelText, w.cancel),
                         ButtonOptions{.onPressed = [this] { Navigator::of(this->context()).pop(); }}),
        make<TextButton>(orDefault(o.confirmText, w.ok), ButtonOptions{.onPressed = [this] {
                           // Paging doesn't touch selected_, so this returns the chosen day even
                           // when another month is on show.
                           Navigator::of(this->context()).pop(selected_);
                         }})}));
    return make<Dialog>(
        make<Padding>(
            EdgeInsets::all(16),
            make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                        .mainAxisSize = MainAxisSize::min})),
        DialogLayout{.width = 360, .semanticsIdentifier = "date-picker"});
  }
  Date selected_;
  int year_ = 1970, month_ = 1;
};

class TimePickerState final : public State<TimePickerDialog> {
  void initState() override {
    hour_->setText(std::to_string(widget().options.initialTime.hour));
    minute_->setText(std::to_string(widget().options.initialTime.minute));
  }
  // None means no usable number: empty text, or one above max, such as 25 with max 23. std::stoi
  // throws on text without digits and on overflow, so this relies on the fields' formatters, which
  // let through two digits at most. They also drop a minus sign, hence no lower bound.
  std::optional<int> read(const TextEditingController& c, int max) {
    if (c.text().empty()) return std::nullopt;
    int v = std::stoi(c.text());
    return v <= max ? std::optional<int>(v) : std::nullopt;
  }
  WidgetPtr build(BuildContext& context) override {
    const TimePickerOptions& o = widget().options;
    const Words& w = words(LocaleScope::of(context));
    // The empty setState in onChanged is what rebuilds the dialog after an edit, so the error mark
    // and the confirm button follow the text.
    auto field = [&](const std::string& key, const std::shared_ptr<TextEditingController>& c,
                     const char* label, bool bad) {
      InputDecoration d{.labelText = label};
      if (bad) d.errorText = "";
      return make<Expanded>(keyed<TextField>(
          Key(key),
          TextFieldOptions{.controller = c,
                           .decoration = d,
                           .keyboardType = TextInputType::number,
                           .inputFormatters = {formatters::digitsOnly(), formatters::lengthLimit(2)},
                           .onChanged = [this](const std::string&) { setState(); }}));
    };
    std::optional<int> h = read(*hour_, 23), m = read(*minute_, 59);
    WidgetList column{
        make<Text>(w.selectTime, TextOptions{.style = Theme::of(context).textTheme.labelMedium}),
        SizedBox::ofHeight(16),
        make<Row>(WidgetList{field("time-picker-hour", hour_, w.hour, !h), SizedBox::ofWidth(12),
                             field("time-picker-minute", minute_, w.minute, !m)}),
        SizedBox::ofHeight(16),
        make<Row>(WidgetList{
            make<Spacer>(),
            make<TextButton>(orDefault(o.cancelText, w.cancel),
                             ButtonOptions{.onPressed = [this] { Navigator::of(this->context()).pop(); }}),
            make<TextButton>(orDefault(o.confirmText, w.ok),
                             ButtonOptions{.onPressed = h && m ? std::function<void()>([this, h, m] {
                                             // h and m are captured by value from the build that
                                             // enabled this button, and both were set then, so the
                                             // dereferences hold.
                                             Navigator::of(this->context()).pop(TimeOfDay{*h, *m});
                                           })
                                                               : nullptr})})};
    return make<Dialog>(
        make<Padding>(
            EdgeInsets::all(24),
            make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                        .mainAxisSize = MainAxisSize::min})),
        DialogLayout{.width = 320, .semanticsIdentifier = "time-picker"});
  }
  std::shared_ptr<TextEditingController> hour_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> minute_ = std::make_shared<TextEditingController>();
};

}  // namespace

// Months count from 1, the table from 0: month 3 reads index 2, "marzec" in Polish. The check must
// come first, since operator[] on std::array promises none of its own.
std::string monthName(const std::string& language, int month) {
  if (month < 1 || month > 12) throw ArgumentError("month: " + std::to_string(month));
  return words(language).months[static_cast<std::size_t>(month - 1)];
}

std::unique_ptr<StateBase> DatePickerDialog::createState() const {
  return std::make_unique<DatePickerState>();
}

std::unique_ptr<StateBase> TimePickerDialog::createState() const {
  return std::make_unique<TimePickerState>();
}

// Not a coroutine, so the error is thrown at the call and not through the future. initialDate
// needs no check here because the dialog clamps it.
Future<std::optional<Date>> showDatePicker(BuildContext& context, DatePickerOptions options) {
  if (options.firstDate > options.lastDate) throw ArgumentError("firstDate: after lastDate");
  return showDialog<Date>(context, [options](BuildContext&) { return make<DatePickerDialog>(options); });
}

// Unlike the date, a start time out of range is refused, not adjusted. 0:00 and 23:59 are the
// outermost values that pass.
Future<std::optional<TimeOfDay>> showTimePicker(BuildContext& context, TimePickerOptions options) {
  if (options.initialTime.hour < 0 || options.initialTime.hour > 23 || options.initialTime.minute < 0 ||
      options.initialTime.minute > 59)
    throw ArgumentError("initialTime: not a time of day");
  return showDialog<TimeOfDay>(context, [options](BuildContext&) { return make<TimePickerDialog>(options); });
}

}  // namespace kit::ui::material
