// Offscreen screenshots of the worker list, the worker edit dialog and the invitation dialog in the light
// theme, in Polish and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce/ui/worker_edit_dialog.h"
#include "src/modules/workforce/ui/worker_invitation_dialog.h"
#include "src/modules/workforce/ui/workforce_page.h"
#include "src/organizations/scope_record.h"
#include "src/parties/testing/party_fixtures.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::workforce {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;
using testing::with;

struct DemoWorker {
  const char* name;
  const char* type;
  const char* jobs[2];
  const char* notes;
  bool linked;
  const char* invitation;  // the invitation's state, or none
  bool archived;
};

OrganizationWorker demoWorker(int n, const DemoWorker& d) {
  kit::Json json = testing::workerJson(n);
  json = with(json, "party",
              talvaris::testing::partyJson({.partyId = testing::personUuidOf(n),
                                            .revision = 2,
                                            .kind = "person",
                                            .displayName = d.name,
                                            .source = "manual",
                                            .accountLinked = d.linked}));
  json = with(json, "collaborationType", d.type);
  kit::JsonArrayBuilder jobs;
  for (const char* job : d.jobs) {
    if (!job) continue;
    const std::string key = std::string(job) == "Technik" ? "technician" : "warehouse";
    jobs.push(kit::Json{{"key", key}, {"displayName", job}});
  }
  json = with(json, "jobFunctions", std::move(jobs).build());
  json = with(json, "localNotes", d.notes);
  if (d.linked) json = with(with(json, "profileId", testing::kProfile), "accountLinked", true);
  if (d.invitation)
    json = with(with(json, "invitationId", testing::invitationUuidOf(n)), "invitationState", d.invitation);
  if (d.archived) json = with(json, "archivedAt", "2026-02-27T15:00:00Z");
  json = with(json, "roleDetails",
              kit::Json{{"contactEmail", "anna.zielinska@example.com"},
                        {"contactPhone", "+48 600 100 200"},
                        {"employmentForm", "uop_open"},
                        {"startsOn", "2024-04-01"},
                        {"endsOn", nullptr}});
  return OrganizationWorker::fromJson(json);
}

std::vector<OrganizationWorker> demoWorkers() {
  const DemoWorker rows[] = {
      {"Anna Zielińska", "employee", {"Technik", nullptr}, "Uprawnienia SEP do 1 kV", true, nullptr, false},
      {"Jan Kowalski",
       "collaborator",
       {"Technik", "Magazynier"},
       "Dyżury w weekendy",
       false,
       "pending",
       false},
      {"Piotr Wróbel", "external", {"Magazynier", nullptr}, "", false, nullptr, false},
  };
  std::vector<OrganizationWorker> workers;
  int n = 1;
  for (const DemoWorker& row : rows) workers.push_back(demoWorker(n++, row));
  return workers;
}

class WorkforceScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  static kit::qt::testing::Picture render(
      const std::string& language, const std::vector<kit::ui::Finder>& shows,
      const std::function<void(BuildContext&, WorkforceScope)>& openDialog = {}) {
    testing::WorkforceTestSources sources;
    sources.repository->listResults.fallback = testing::pageOf(demoWorkers());
    talvaris::testing::ScreenshotHost app("workforce", {1280, 800}, sources.overrides());
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [] { return make<material::Scaffold>(material::ScaffoldOptions{.body = make<WorkforcePage>()}); },
        &home, language));
    app.show();
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    if (openDialog && home != nullptr) openDialog(*home, readScopeRecord(app.container()));
    kit::qt::testing::runFor(std::chrono::milliseconds(600));  // frames and animations
    return kit::qt::testing::grabPicture(app, shows);
  }
};

TEST_F(WorkforceScreenshots, TheListTheEditDialogAndTheInvitationDialogInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::text("Anna Zielińska"), find::text("Jan Kowalski")}),
        path("workforce-page-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("worker-edit-dialog")},
               [](BuildContext& home, WorkforceScope scope) {
                 kit::spawn(
                     showWorkerEditDialog(home, std::move(scope), "update", demoWorkers().front(), {}));
               }),
        path("worker-edit-dialog-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("worker-invitation-dialog")},
               [](BuildContext& home, WorkforceScope scope) {
                 kit::spawn(showWorkerInvitationDialog(home, std::move(scope), demoWorkers()[2]));
               }),
        path("worker-invitation-dialog-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::workforce
