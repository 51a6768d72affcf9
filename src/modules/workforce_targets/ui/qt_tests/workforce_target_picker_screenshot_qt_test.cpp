// Offscreen screenshots of the work-target picker and of a work order's workforce section in the light
// theme, in Polish and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/json/testing/json_edit.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/text.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"
#include "src/modules/workforce_targets/logic/workforce_target_providers.h"
#include "src/modules/workforce_targets/testing/workforce_target_json.h"
#include "src/modules/workforce_targets/ui/workforce_service_section.h"
#include "src/modules/workforce_targets/ui/workforce_target_picker.h"
#include "src/organizations/scope_record.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::workforce_targets {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Renders the picker dialog and the work order's workforce section offscreen, once per language,
// and saves a picture of each. Each round builds its own sources and host, so no state passes from
// the Polish picture to the English one. The order of calls matters: the fakes are filled first,
// then the root widget is set and the app shown, and the picture is taken only after the event
// loop has run for a while. The data goes through the real fromJson parsers, so it must be valid
// for them.
class WorkforceTargetPickerScreenshots : public talvaris::testing::ScreenshotTest {};

TEST_F(WorkforceTargetPickerScreenshots, ThePickerInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    workforce::testing::WorkforceTestSources sources;
    auto search = std::make_shared<testing::FakeWorkforceTargetSearch>();
    // Each search gets this same page, whatever its kind, text or cursor. The third target is
    // inaccessible and has no label, which brings the picker's fallback text into the picture. The
    // cursor is the third target's id, as the parser requires of the last target, and its presence
    // makes the next-page button appear.
    search->pages = [](const testing::SearchCall&) {
      return workforceTargetOptionsFromJson(
          testing::targetsReply({testing::targetJson(1, "projects", true, "Modernizacja kotłowni"),
                                 testing::targetJson(2, "projects", true, "Magazyn części zamiennych"),
                                 testing::targetJson(3, "projects", false, nullptr)},
                                kit::Json(testing::targetIdOf(3))),
          "projects", OrganizationId::require(workforce::testing::kOrg));
    };
    std::vector<kit::Override> overrides = sources.overrides();
    // The fake is passed on as its interface type, while the test's own pointer keeps it alive as
    // well.
    overrides.push_back(workforceTargetSearchProvider.overrideWithValue(
        std::static_pointer_cast<WorkforceTargetSearch>(search)));
    talvaris::testing::ScreenshotHost app("workforce-targets", {1100, 800}, overrides);
    // Filled in through the pointer given to themedApp, so it may be used only after the app has
    // been shown; the assertion further down stops the test if it is still null.
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [] { return make<material::Scaffold>(material::ScaffoldOptions{.body = make<kit::ui::Text>("")}); },
        &home, language));
    app.show();
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    ASSERT_NE(home, nullptr);
    // The future completes only when the dialog closes, which nobody does here, so it is spawned
    // rather than awaited.
    kit::spawn(chooseWorkforceTarget(*home, std::nullopt, readScopeRecord(app.container())));
    // Gives the dialog time to open and the search's answer time to be built into it before the
    // picture is taken.
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    // The language is part of the file name, so the second round does not overwrite the first.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::semanticsId("workforce-target-picker")}),
        path("workforce-target-picker-" + language + ".png")));
  }
}

TEST_F(WorkforceTargetPickerScreenshots, TheWorkOrdersWorkforceInPolishAndEnglish) {
  using kit::testing::jsonWith;
  const char* const workOrder = "6a2f8c1e-9b3d-4e7a-8c5f-1d2e3f4a5b61";
  const kit::Json target{{"namespace", "machine_service_work_orders"},
                         {"subjectId", workOrder},
                         {"label", "Serwis agregatu Carrier 30RB"},
                         {"accessible", true}};
  // Both pages are built once, ahead of the language loop, so the two pictures differ in the
  // interface texts and not in the data.
  workforce::WorkforceOperationsPage<workforce::WorkforceAssignment> assignments;
  const char* const workers[] = {"Jan Kowalski", "Piotr Nowak"};
  const char* const briefs[] = {"Diagnoza sprężarki i wymiana czujnika ciśnienia",
                                "Próba szczelności po naprawie"};
  const char* const statuses[] = {"completed", "assigned"};
  for (int n = 0; n < 2; ++n) {
    // Each jsonWith call replaces the value at one path and its result feeds the next call. With n
    // = 0 this gives a completed assignment dated 2026-03-12, with n = 1 an assigned one dated
    // 2026-03-16, both on the same order.
    kit::Json a = jsonWith(workforce::testing::assignmentJson(n + 1), {"targetRef"}, target);
    a = jsonWith(a, {"workerName"}, kit::Json(workers[n]));
    a = jsonWith(a, {"brief"}, kit::Json(briefs[n]));
    a = jsonWith(a, {"status"}, kit::Json(statuses[n]));
    a = jsonWith(a, {"workDate"}, kit::Json(n == 0 ? "2026-03-12" : "2026-03-16"));
    assignments.items.push_back(workforce::WorkforceAssignment::fromJson(a));
  }
  workforce::WorkforceOperationsPage<workforce::WorkforceTimeEntry> time;
  const char* const timeStatuses[] = {"approved", "pending"};
  for (int n = 0; n < 2; ++n) {
    kit::Json entry =
        jsonWith(workforce::testing::timeEntryJson(n + 1, timeStatuses[n]), {"targetRef"}, target);
    entry = jsonWith(entry, {"workerName"}, kit::Json(workers[n]));
    entry = jsonWith(entry, {"reportedDescription"}, kit::Json(briefs[n]));
    // Only entry 0 has the status "approved", so only it gets an approved description; the pending
    // one keeps what its base JSON holds.
    if (n == 0) entry = jsonWith(entry, {"approvedDescription"}, kit::Json("Diagnoza i wymiana czujnika"));
    time.items.push_back(workforce::WorkforceTimeEntry::fromJson(entry));
  }
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    workforce::testing::WorkforceTestSources sources;
    sources.operations->assignmentResults.fallback = assignments;
    sources.operations->timeResults.fallback = time;
    talvaris::testing::ScreenshotHost app("workforce-targets", {1100, 900}, sources.overrides());
    // The section's own builder is called inside a Builder widget, because it needs a context
    // below the app to find the provider container. No home context is asked for, as this test
    // opens no dialog.
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [workOrder] {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                  kit::ui::EdgeInsets::all(24), make<kit::ui::Builder>([workOrder](BuildContext& context) {
                    const ScopeRecord scope = readScopeRecord(kit::ui::providerContainerOf(context));
                    return workforceServiceSection().builder(context, WorkOrderId::require(workOrder), scope);
                  })))});
        },
        nullptr, language));
    app.show();
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    // The name comes from row 0 and the description from row 1, so the picture is tied to both
    // rows of data.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::text("Jan Kowalski"), find::text("Próba szczelności po naprawie")}),
        path("work-order-workforce-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::workforce_targets
