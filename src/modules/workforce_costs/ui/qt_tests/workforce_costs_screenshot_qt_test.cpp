// Offscreen screenshots of the worker's costs section, the rate editor and the reconcile confirmation in the
// light theme, in Polish and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/json/testing/json_edit.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "src/modules/workforce_costs/testing/workforce_cost_fakes.h"
#include "src/modules/workforce_costs/ui/workforce_costs_section.h"
#include "src/organizations/scope_record.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::workforce_costs {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Renders the costs section with a scripted store in a real offscreen window and saves pictures of
// three views per language. Each picture gets its own sources and host: the section is shown and
// given time to load, then a dialog is optionally opened by a callback or by a tap, and the window
// is grabbed. The time entries and their cost states are tied together only by the last digit of
// the entry id.
constexpr const char* kShotWorkerId = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";

// n becomes the last group of the id, padded with zeros to 12 digits, so entry 2 ends in
// "000000000002". statusFor relies on that last digit.
workforce::WorkforceTimeEntry entry(int n, const char* day, std::int64_t minutes, const char* description) {
  // The id takes 36 characters and the terminating null, so 48 bytes are enough.
  char id[48];
  std::snprintf(id, sizeof id, "6e8a0c2d-4f5b-4000-8000-%012d", n);
  return workforce::WorkforceTimeEntry{.timeEntryId = workforce::WorkforceTimeEntryId::require(id),
                                       .organizationId = OrganizationId::require(workforce::testing::kOrg),
                                       .workerId = workforce::WorkerId::require(kShotWorkerId),
                                       .workDate = day,
                                       .reportedMinutes = minutes,
                                       .reportedDescription = description,
                                       .submittedBy = ProfileId::require("p-1"),
                                       .status = "approved",
                                       .approvedMinutes = minutes,
                                       .approvedDescription = description,
                                       .revision = 2};
}

// Chooses the state by the last character of the id: 1 is applied, 2 has no rate, anything else is
// unavailable. An entry numbered 11 would count as applied too.
WorkforceCostStatus statusFor(const workforce::WorkforceTimeEntryId& timeEntry) {
  const std::string& timeId = timeEntry.value();
  if (timeId.back() == '1') {
    kit::Json applied = testing::costStatusJson("applied");
    // Matches entry 1 at the scripted rate: 480 minutes are 8 hours, and 8 times 4500 is 36000
    // minor units, shown as 360.00.
    applied = kit::testing::jsonWith(applied, {"amountMinor"}, kit::Json(36000));
    applied = kit::testing::jsonWith(applied, {"currency"}, kit::Json("PLN"));
    applied = kit::testing::jsonWith(applied, {"amountBasis"}, kit::Json("net"));
    return testing::statusOf(applied);
  }
  // This state, together with a configured rate, is what puts the reconcile button on entry 2; the
  // confirmation picture taps it.
  if (timeId.back() == '2') return testing::statusOf(testing::costStatusJson("rate_missing"));
  return testing::statusOf(testing::costStatusJson("unavailable", false));
}

class WorkforceCostsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // open gets the home context and the current scope once the section is up; tapKey is tapped
  // after that. Both are optional, and with neither the plain section is pictured.
  static kit::qt::testing::Picture render(const std::string& language,
                                          const std::vector<kit::ui::Finder>& shows,
                                          const std::function<void(BuildContext&, ScopeRecord)>& open = {},
                                          const std::string& tapKey = {}) {
    // Declared before the host, so the sources are destroyed after it.
    testing::CostingSources sources;
    // A fallback is not used up, so repeated reads get the same rate.
    sources.costing->rateResults.fallback = testing::rateOf(3, 4500, "PLN");
    sources.costing->statusOf = statusFor;
    sources.operations->timeResults.fallback =
        workforce::WorkforceOperationsPage<workforce::WorkforceTimeEntry>{
            .items = {entry(1, "2026-12-16", 480, "Montaż zaworów mieszających."),
                      entry(2, "2026-12-15", 540, "Demontaż starego kotła (bez dojazdu)."),
                      entry(3, "2026-12-14", 300, "Przegląd regałów magazynowych.")},
            .nextCursor = std::nullopt};
    talvaris::testing::ScreenshotHost app("workforce-costs", {1100, 900}, sources.overrides());
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [&app] {
          // Read from the host's own container, so the section gets the scope that the overrides
          // produce.
          const ScopeRecord scope = readScopeRecord(app.container());
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                  kit::ui::EdgeInsets::all(24),
                  make<WorkforceCostsSection>(scope, workforce::WorkerId::require(kShotWorkerId), true)))});
        },
        &home, language));
    app.show();
    // Nothing may be opened or tapped before the first frame is painted.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // Lets the scripted reads arrive and the rows appear; the reconcile button exists only after
    // its status is loaded.
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    // home is filled in while the app builds. If it were still null, the callback would be skipped
    // and the expected editor would be absent from the picture.
    if (open && home != nullptr) open(*home, readScopeRecord(app.container()));
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    if (!tapKey.empty()) EXPECT_TRUE(talvaris::testing::tapOnScreen(app, find::byKey(kit::ui::Key(tapKey))));
    // Gives an opened dialog time to finish appearing before the grab.
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    return kit::qt::testing::grabPicture(app, shows);
  }
};

TEST_F(WorkforceCostsScreenshots, TheSectionTheRateEditorAndTheConfirmationInPolishAndEnglish) {
  // The elements are C strings; the loop variable is a std::string so that the comparison below
  // compares text and the file names can be joined.
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    // The rate of 4500 is expected in each locale's form, with the non-breaking space on the side
    // where the currency stands.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language,
               {find::semanticsId("workforce-costs-section"),
                find::text(language == "pl" ? "45,00\u00A0PLN / h · Netto" : "PLN\u00A045.00 / h · Net")}),
        path("workforce-costs-section-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(render(language, {find::semanticsId("workforce-rate-editor")},
                                                      [](BuildContext& home, ScopeRecord scope) {
                                                        // Spawned and not awaited, since the picture has to
                                                        // be taken while the editor is still open.
                                                        kit::spawn(showWorkforceRateEditor(
                                                            home, std::move(scope),
                                                            workforce::WorkerId::require(kShotWorkerId),
                                                            testing::rateOf(3, 4500, "PLN")));
                                                      }),
                                               path("workforce-rate-editor-" + language + ".png")));
    // No callback here: the dialog is reached through the button of entry 2, the one entry whose
    // state offers it.
    EXPECT_TRUE(
        kit::qt::testing::savedShowing(render(language, {find::semanticsId("time-cost-confirmation")}, {},
                                              "time-cost-reconcile-6e8a0c2d-4f5b-4000-8000-000000000002"),
                                       path("workforce-time-cost-confirmation-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::workforce_costs
