// Date and time pickers: limited to their range, returning the chosen value or none.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

// Drives both pickers through a widget tester with Polish texts. PickerApp pumps an app whose home
// page stores its BuildContext, and each test opens a dialog from that context, pumps until it has
// settled, taps or types, and then reads the future. Changes to the tree need a pump before the
// next check sees them.
struct PickerApp {
  WidgetTester tester{WidgetTester::Options{.surfaceSize = {800, 900}, .locale = "pl"}};
  BuildContext* home = nullptr;
  PickerApp() {
    // The tree is built during pumpWidget, so home is set before the constructor returns.
    tester.pumpWidget(make<MaterialApp>(MaterialAppOptions{.home = [this](BuildContext&) -> WidgetPtr {
      return make<Builder>([this](BuildContext& c) -> WidgetPtr {
        home = &c;
        return make<Text>("start");
      });
    }}));
  }
};

TEST(Pickers, DatePickerOffersOnlyDaysInItsRange) {
  PickerApp app;
  auto picked = showDatePicker(
      *app.home,
      {.initialDate = Date(2026, 3, 2), .firstDate = Date(2026, 3, 10), .lastDate = Date(2026, 4, 5)});
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::text("marzec 2026")));
  EXPECT_TRUE(app.tester.exists(find::text("Wybierz datę")));
  // The initial date is taken into the range; days before the first are disabled.
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("day-2026-03-09")));
  EXPECT_TRUE(app.tester.isEnabled(find::byKey("day-2026-03-10")));
  // A tap on a disabled day makes the tester report a failure; the macro turns that into the
  // expected result and looks for "disabled" in its message.
  EXPECT_NONFATAL_FAILURE(app.tester.tap(find::byKey("day-2026-03-02")), "disabled");
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("date-picker-previous")));

  app.tester.tap(find::byKey("date-picker-next"));
  app.tester.pump();
  EXPECT_TRUE(app.tester.exists(find::text("kwiecień 2026")));
  // 30 April isn't before the last date, 5 April, so there is no month to go on to.
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("date-picker-next")));
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("day-2026-04-06")));
  app.tester.tap(find::byKey("day-2026-04-03"));
  app.tester.pump();
  app.tester.tap(find::text("OK"));
  app.tester.pumpAndSettle();
  // ASSERT ends the test here if the dialog hasn't delivered its result, so value() isn't read
  // from an unfinished future.
  ASSERT_TRUE(picked.isReady());
  EXPECT_EQ(picked.value(), std::optional<Date>(Date(2026, 4, 3)));

  auto cancelled = showDatePicker(
      *app.home,
      {.initialDate = Date(2026, 3, 20), .firstDate = Date(2026, 3, 10), .lastDate = Date(2026, 4, 5)});
  app.tester.pumpAndSettle();
  app.tester.tap(find::text("Anuluj"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(cancelled.value(), std::nullopt);
  // The throw comes from the call itself, before a dialog opens.
  EXPECT_THROW(showDatePicker(*app.home, {.firstDate = Date(2026, 5, 1), .lastDate = Date(2026, 4, 1)}),
               ArgumentError);
}

TEST(Pickers, TimePickerReturnsAValidTime) {
  PickerApp app;
  auto picked = showTimePicker(*app.home, {.initialTime = {9, 30}});
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.tester.textOf(find::byKey("time-picker-hour")), "Godzina 9");
  app.tester.enterText(find::byKey("time-picker-hour"), "25");
  app.tester.pump();
  EXPECT_FALSE(app.tester.isEnabled(find::text("OK")));
  app.tester.enterText(find::byKey("time-picker-hour"), "14");
  // The digit filter drops the x, so the minute reads 5.
  app.tester.enterText(find::byKey("time-picker-minute"), "5x");
  app.tester.pump();
  app.tester.tap(find::text("OK"));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(picked.isReady());
  EXPECT_EQ(picked.value(), std::optional<TimeOfDay>(TimeOfDay{14, 5}));
}

}  // namespace
}  // namespace kit::ui::material
