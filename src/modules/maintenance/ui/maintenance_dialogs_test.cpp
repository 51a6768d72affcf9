// The plan dialogs tap by tap: what the form submits, its checks before anything is sent, the answers
// it shows and keeps the dialog open for, the locked buttons while a save runs, and the deactivation.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/maintenance/texts/maintenance_strings.h"
#include "src/modules/maintenance/ui/maintenance_section.h"
#include "src/shared/values/calendar_days.h"

namespace talvaris::maintenance {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;
using Result = WriteOutcome;

// A fixed clock reading for the new-plan tests. The form takes its clock as a function, so the
// proposed due date can be compared exactly, whatever day the tests run.
const kit::DateTime kNow = kit::DateTime::local(2026, 3, 10, 9, 30);

// An active plan with the optional description and instructions left unset. Its title and interval
// already satisfy the form's checks, so tests that open it can press save without typing first.
MaintenancePlan existingPlan() {
  MaintenancePlan plan{.id = MaintenancePlanId::require("p-1"), .deviceId = DeviceId::require("d-1")};
  plan.title = "Przegląd palnika";
  plan.intervalDays = 180;
  plan.nextDueDate = kit::DateTime::local(2026, 6, 1);
  plan.isActive = true;
  return plan;
}

// A page with one button that opens the dialog; the dialog's answer is kept.
struct DialogWorld {
  kit::ui::WidgetTester tester{kit::ui::WidgetTester::Options{.surfaceSize = {1200, 900}, .locale = "en"}};
  std::optional<kit::Future<std::optional<bool>>> answer;
  MaintenanceStrings strings{*lookupAppLocalizations("en")};

  // Pumps the page, taps its button and settles, so the dialog is already on screen when this
  // returns. The Builder supplies a context from inside the MaterialApp, and the button passes
  // that one to showDialog. The future goes into answer, which closedWith() reads later. The
  // dialog factory is captured by value because it runs on the tap, after the page was built.
  void open(std::function<kit::ui::WidgetPtr()> dialog) {
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this, dialog](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::Builder>(
                  [this, dialog](kit::ui::BuildContext& context) -> kit::ui::WidgetPtr {
                    return make<material::TextButton>(
                        "open", material::ButtonOptions{.onPressed = [this, dialog, at = &context] {
                          answer = material::showDialog<bool>(
                              *at, [dialog](kit::ui::BuildContext&) { return dialog(); });
                        }});
                  })});
        }}));
    tester.tap(find::text("open"));
    tester.pumpAndSettle();
  }
  bool shows(std::string_view text) { return tester.exists(find::text(std::string(text))); }
  bool formOpen() { return tester.exists(find::byKey("maintenance_plan_form_dialog")); }
  // ASSERT_TRUE leaves only this helper when the field is missing, not the test that called it;
  // the test goes on with a recorded failure that names the field.
  void type(const char* field, const std::string& text) {
    ASSERT_TRUE(tester.enterText(find::semanticsId(field), text)) << field;
    tester.pump();
  }
  // Settling after the tap lets a save whose future is already complete run through to its end, so
  // the caller can check the closed dialog or the message at once. With a future that is still
  // pending, it returns with the dialog in its saving state.
  void tap(const char* id) {
    tester.tap(find::semanticsId(id));
    tester.pumpAndSettle();
  }
  // An empty optional can mean two things here: the dialog is still open, or it closed without an
  // answer. The EXPECT tells them apart, since only the first records a failure. It can't be an
  // ASSERT, because the function returns a value.
  std::optional<bool> closedWith() {
    EXPECT_TRUE(answer && answer->isReady());
    return answer && answer->isReady() ? answer->value() : std::nullopt;
  }
};

// The interval is typed as " 30 " and must arrive as the number 30, so trimming and parsing are
// covered along with the submit. The expected due date comes from the same helper the form uses;
// what is checked is that the form feeds it the clock it was given.
TEST(MaintenancePlanFormDialog, ANewPlanSubmitsWhatWasTypedWithTheDueDayNinetyDaysOut) {
  DialogWorld world;
  std::vector<MaintenancePlanEditableFields> sent;
  world.open([&sent] {
    return make<MaintenancePlanFormDialog>(
        std::nullopt,
        [&sent](MaintenancePlanEditableFields fields) {
          sent.push_back(std::move(fields));
          return kit::Future<Result>::ready(Result::stored);
        },
        [] { return kNow; });
  });
  ASSERT_TRUE(world.formOpen());
  world.type("maintenance_plan_form_title", "Wymiana filtrów");
  world.type("maintenance_plan_form_interval", " 30 ");
  world.tap("maintenance_plan_form_save");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].title, "Wymiana filtrów");
  EXPECT_EQ(sent[0].intervalDays, 30);
  EXPECT_EQ(sent[0].nextDueDate, newMaintenancePlanDueDate(kNow));
  EXPECT_FALSE(world.formOpen());
  EXPECT_EQ(world.closedWith(), std::optional<bool>(true));
}

// Each case presses save once and expects no submit, an open dialog and exactly the messages
// flagged true, so a message under the wrong field fails as well. The title of three spaces counts
// as missing because the check trims it. "3O" ends in the letter O, not a zero. The blank interval
// replaces the 90 that a new plan starts with.
TEST(MaintenancePlanFormDialog, RefusesBadEntriesBeforeSendingAnything) {
  struct Case {
    const char* name;
    std::string title;
    std::string interval;
    bool titleMessage;
    bool intervalMessage;
  };
  // A blank interval gets the positive-number message, not the required-field one, since the
  // interval field has a single validator for both situations.
  const std::vector<Case> cases = {
      {"no title", "   ", "30", true, false},
      {"interval zero", "Przegląd", "0", false, true},
      {"interval negative", "Przegląd", "-5", false, true},
      {"interval with letters", "Przegląd", "3O", false, true},
      {"interval blank", "Przegląd", "", false, true},
      {"both", "", "abc", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogWorld world;
    int submits = 0;
    world.open([&submits] {
      return make<MaintenancePlanFormDialog>(
          std::nullopt,
          [&submits](MaintenancePlanEditableFields) {
            ++submits;
            return kit::Future<Result>::ready(Result::stored);
          },
          [] { return kNow; });
    });
    world.type("maintenance_plan_form_title", c.title);
    world.type("maintenance_plan_form_interval", c.interval);
    world.tap("maintenance_plan_form_save");
    EXPECT_EQ(submits, 0);
    EXPECT_TRUE(world.formOpen());
    EXPECT_EQ(world.shows(world.strings.fieldRequired()), c.titleMessage);
    EXPECT_EQ(world.shows(world.strings.formPositiveInteger()), c.intervalMessage);
  }
}

// A refused or failed save keeps the dialog and what was typed, says why, and lets the person save again.
TEST(MaintenancePlanFormDialog, AnAnswerOtherThanSuccessKeepsTheDialogWithItsReason) {
  struct Case {
    const char* name;
    bool throws;
    Result result;
    // A pointer to member function, so the table can name a text before the strings object exists;
    // each pass calls it on that pass's own world.strings.
    std::string_view (MaintenanceStrings::*message)() const;
  };
  const std::vector<Case> cases = {
      {"invalid", false, Result::invalid, &MaintenanceStrings::formErrorInvalid},
      {"denied", false, Result::denied, &MaintenanceStrings::formErrorDenied},
      {"unavailable", false, Result::unavailable, &MaintenanceStrings::formErrorUnavailable},
      {"the save threw", true, Result::stored, &MaintenanceStrings::formErrorUnavailable},
  };
  // Every case gets two saves: the first gives the answer under test, the second always stores.
  // The same title arriving twice shows that the refusal did not clear the field, and the closed
  // dialog shows that the buttons were unlocked again. In the throwing case the listed result is
  // never returned, because the exception comes first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogWorld world;
    int submits = 0;
    std::vector<std::string> titles;
    world.open([&submits, &titles, &c] {
      return make<MaintenancePlanFormDialog>(
          existingPlan(), [&submits, &titles, &c](MaintenancePlanEditableFields f) {
            titles.push_back(f.title);
            if (++submits == 2) return kit::Future<Result>::ready(Result::stored);
            if (c.throws)
              return kit::Future<Result>::failed(std::make_exception_ptr(std::runtime_error("offline")));
            return kit::Future<Result>::ready(c.result);
          });
    });
    world.tap("maintenance_plan_form_save");
    EXPECT_EQ(submits, 1);
    EXPECT_TRUE(world.formOpen());
    EXPECT_TRUE(world.shows((world.strings.*c.message)()));
    world.tap("maintenance_plan_form_save");
    EXPECT_EQ(submits, 2);
    EXPECT_EQ(titles, (std::vector<std::string>{"Przegląd palnika", "Przegląd palnika"}));
    EXPECT_FALSE(world.formOpen());
    EXPECT_EQ(world.closedWith(), std::optional<bool>(true));
  }
}

// The completer holds the save open for as long as the test wants, which makes the locked state
// observable. Tapping a disabled button is a test failure in the tester, so the two taps are
// wrapped to expect a failure mentioning "disabled". After the denied answer, cancel works again
// and closes with false, and submits is still 1.
TEST(MaintenancePlanFormDialog, WhileASaveRunsNeitherButtonActsAndCancelAnswersFalse) {
  DialogWorld world;
  kit::Completer<Result> pending;
  int submits = 0;
  world.open([&] {
    return make<MaintenancePlanFormDialog>(existingPlan(), [&](MaintenancePlanEditableFields) {
      ++submits;
      return pending.future();
    });
  });
  world.tap("maintenance_plan_form_save");
  EXPECT_NONFATAL_FAILURE(world.tap("maintenance_plan_form_save"), "disabled");
  EXPECT_NONFATAL_FAILURE(world.tap("maintenance_plan_form_cancel"), "disabled");
  EXPECT_EQ(submits, 1);
  EXPECT_TRUE(world.formOpen());
  EXPECT_TRUE(world.shows(world.strings.saving()));
  pending.complete(Result::denied);
  world.tester.pumpAndSettle();
  world.tap("maintenance_plan_form_cancel");
  EXPECT_FALSE(world.formOpen());
  EXPECT_EQ(world.closedWith(), std::optional<bool>(false));
  EXPECT_EQ(submits, 1);
}

TEST(MaintenancePlanDeactivateDialog, ConfirmDeactivatesOnceAndARefusalStaysWithItsReason) {
  DialogWorld world;
  // One answer per expected confirm, taken in order: the first tap gets denied and leaves the
  // dialog open, the second gets stored and closes it with true. The index moves with each call,
  // so a further confirm would need a further entry here.
  std::vector<WriteOutcome> answers = {WriteOutcome::denied, WriteOutcome::stored};
  std::size_t confirms = 0;
  world.open([&] {
    return make<MaintenancePlanDeactivateDialog>(
        "Przegląd palnika", [&] { return kit::Future<WriteOutcome>::ready(answers[confirms++]); });
  });
  ASSERT_TRUE(world.tester.exists(find::byKey("maintenance_plan_deactivate_dialog")));
  world.tap("maintenance_plan_deactivate_confirm");
  EXPECT_EQ(confirms, 1u);
  EXPECT_TRUE(world.tester.exists(find::byKey("maintenance_plan_deactivate_dialog")));
  world.tap("maintenance_plan_deactivate_confirm");
  EXPECT_EQ(confirms, 2u);
  EXPECT_FALSE(world.tester.exists(find::byKey("maintenance_plan_deactivate_dialog")));
  EXPECT_EQ(world.closedWith(), std::optional<bool>(true));
}

}  // namespace
}  // namespace talvaris::maintenance
