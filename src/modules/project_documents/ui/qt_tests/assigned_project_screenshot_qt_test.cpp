// Offscreen screenshots of the assigned project page in the light theme, in Polish and in English, written
// into the build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/project_documents/testing/assigned_project_sources.h"
#include "src/modules/project_documents/ui/assigned_project_page.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::project_documents {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace find = kit::ui::find;
using namespace testing;

Json demoWorkItem(int n, const char* kind, const char* title, const char* status, Json description,
                  Json dueOn) {
  Json item = std::string(kind) == "stage" ? projects::testing::workStageJson(n)
                                           : projects::testing::workTaskJson(n, status ? status : "todo");
  item = withMember(item, "title", title);
  item = withMember(item, "description", std::move(description));
  return withMember(item, "dueOn", std::move(dueOn));
}

// The mime type and file name go into currentVersion, not the document itself. Each version is
// "verified" and built from the same short text, so documents differ by n and by the given texts.
Json demoSharedDocument(int n, const char* title, const char* kind, const char* mime, const char* file) {
  Json document = sharedDocumentJson(n);
  document = withMember(document, "title", title);
  document = withMember(document, "kind", kind);
  return withMember(document, "currentVersion", versionJson(n, "demo bytes", mime, "verified", file));
}

// The card goes through fromJson like a stored one, so the demo values must satisfy the parser.
// The items mix a stage with done, running and blocked tasks, with and without a description or
// due date.
AssignedProjectCard demoCard() {
  kit::JsonObjectBuilder project(operationalProjectJson());
  project.set("number", "R/2026/014").set("title", "Modernizacja kotłowni — hala B");
  return AssignedProjectCard::fromJson(assignedCardJson(
      {demoWorkItem(1, "stage", "Demontaż starych kotłów", nullptr, nullptr, Json("2027-01-12")),
       demoWorkItem(2, "task", "Odłączenie instalacji gazowej", "done",
                    Json("Protokół odłączenia podpisany przez gazownię."), Json("2027-01-08")),
       demoWorkItem(3, "task", "Wymiana palnika kotła K2", "in_progress", nullptr, Json("2027-01-20")),
       demoWorkItem(4, "task", "Próba szczelności", "blocked", Json("Czekamy na manometr z kalibracji."),
                    nullptr)},
      {demoSharedDocument(1, "Projekt wykonawczy kotłowni", "documentation", "application/pdf",
                          "projekt-wykonawczy.pdf"),
       demoSharedDocument(2, "Kotłownia przed demontażem", "photo", "image/jpeg", "kotlownia-przed.jpg")},
      nullptr, nullptr, project.build()));
}

class AssignedProjectScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Each call builds its own sources and host, so one language's run leaves no state for the next.
  static kit::qt::testing::Picture render(const std::string& language) {
    AssignedProjectTestSources sources;
    const AssignedProjectCard card = demoCard();
    // The card is captured by value, so the handler owns its copy, and the future is already
    // complete when the page receives it.
    sources.assigned->onGet = [card](const ScriptedAssignedProjectStore::Call&) {
      return kit::Future<AssignedProjectCard>::ready(card);
    };
    std::vector<kit::Override> overrides = sources.overrides();
    // The cast gives the provider the interface pointer instead of the fake's own type. Overrides
    // must be complete before the host below takes them.
    overrides.push_back(appFilePickerProvider.overrideWithValue(
        std::static_pointer_cast<kit::FilePicker>(std::make_shared<kit::testing::FakeFilePicker>())));
    talvaris::testing::ScreenshotHost app("assigned-project", {1180, 1100}, overrides);
    const auto page = [] {
      return make<kit::ui::Consumer>([](BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
        return make<AssignedProjectPage>(watchScopeRecord(ref), projectIdOf(1));
      });
    };
    app.setRootWidget(talvaris::testing::themedApp(false, page, nullptr, language));
    app.show();
    // EXPECT is needed here: ASSERT returns without a value, which does not compile in a function
    // returning a Picture. The further 600 ms let the page settle after its first frame.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    // This is the title of the second document in demoCard, so the two texts must change together.
    return kit::qt::testing::grabPicture(app, {find::text("Kotłownia przed demontażem")});
  }
};

// EXPECT lets the English picture be made even if the Polish one fails, and the trace names the
// language.
TEST_F(AssignedProjectScreenshots, TheAssignedProjectInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    EXPECT_TRUE(
        kit::qt::testing::savedShowing(render(language), path("assigned-project-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::project_documents
