// Offscreen screenshots of a worker's documents section (the shotDocuments, one open position with its
// files, and the metadata dialog) in the light theme, in Polish and in English, written into the build
// folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/worker_documents/testing/worker_document_json.h"
#include "src/modules/worker_documents/ui/worker_documents_section.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::worker_documents {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace find = kit::ui::find;
using namespace testing;

// Starts from the shared worker document JSON and replaces what the picture shows. By default the
// result is a verified, unarchived document without a parent, that is, a position of its own.
WorkerDocument demoDocument(int n, const char* title, const char* kind, const char* mime, const char* file,
                            std::optional<std::string> parent = std::nullopt, const char* state = "verified",
                            bool archived = false) {
  Json json = workerDocumentJson(n, kOrg, 1, std::move(parent));
  json = withMember(json, "title", title);
  json = withMember(json, "kind", kind);
  // The base JSON has null here, so leaving it alone is what keeps a document unarchived.
  if (archived) json = withMember(json, "archivedAt", "2026-10-01T08:00:00Z");
  // The size grows with n so that the rows show different numbers: document 1 gets 3483 bytes and
  // document 11 gets 13483. The sum is unsigned, so n must not be negative, or it would wrap to a
  // huge length. n is also the number of the version.
  json = withMember(json, "currentVersion",
                    versionJson(n, std::string(1000u * n + 2483u, 'x'), mime, state, file));
  return WorkerDocument::fromJson(json);
}

// The third document differs on purpose in type and state, an image still pending, so one picture
// covers more than verified PDFs.
std::vector<WorkerDocument> shotDocuments() {
  return {demoDocument(1, "Umowa o pracę", "agreement", "application/pdf", "umowa-o-prace.pdf"),
          demoDocument(2, "Badania okresowe", "protocol", "application/pdf", "badania-okresowe.pdf"),
          demoDocument(3, "Szkolenie BHP", "documentation", "image/jpeg", "zaswiadczenie-bhp.jpg",
                       std::nullopt, "pending")};
}

// All three name document 1 as their parent, the position that the test opens. Numbers from 11 on
// keep their ids apart from those of shotDocuments, and the last one is archived to show that
// state as well.
std::vector<WorkerDocument> filesOfTheContract() {
  const std::string contract = documentUuidOf(1);
  return {demoDocument(11, "Aneks nr 1", "agreement", "application/pdf", "aneks-1.pdf", contract),
          demoDocument(12, "Skan podpisanej umowy", "agreement", "image/png", "skan-umowy.png", contract),
          demoDocument(13, "Wypowiedzenie (cofnięte)", "other", "application/pdf", "wypowiedzenie.pdf",
                       contract, "verified", true)};
}

class WorkerDocumentsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Without a value for pressed the section is drawn as it first appears; otherwise the control
  // with that id is pressed once before the picture.
  static kit::qt::testing::Picture render(const std::string& language,
                                          const std::vector<kit::ui::Finder>& shows,
                                          const std::string& pressed = {}) {
    workforce::testing::WorkforceTestSources sources;
    auto store = std::make_shared<ScriptedWorkerDocumentStore>();
    // The parent in the query decides the answer: none means the positions, any parent means the
    // files of the contract. It does not look at which parent it is, so opening position 2 would
    // show the same files.
    store->onList = [](const WorkerDocumentListQuery& query) {
      WorkerDocumentPage page;
      page.budget = OrganizationFileBudget::fromJson(availableBudget(48500000, 5000000000));
      page.documents = query.parentDocumentId ? filesOfTheContract() : shotDocuments();
      return kit::Future<WorkerDocumentPage>::ready(std::move(page));
    };
    std::vector<kit::Override> overrides = sources.overrides();
    overrides.push_back(
        workerDocumentStoreProvider.overrideWithValue(std::static_pointer_cast<WorkerDocumentStore>(store)));
    overrides.push_back(appFilePickerProvider.overrideWithValue(
        std::static_pointer_cast<kit::FilePicker>(std::make_shared<kit::testing::FakeFilePicker>())));
    // The section is given a card for worker 1 without setting canManage, which keeps its default.
    overrides.push_back(
        workforce::workerRoleCardProvider.overrideWith([](kit::Ref&, const workforce::WorkerRoleCardKey&) {
          return kit::Future<workforce::WorkerRoleCard>::ready(
              workforce::WorkerRoleCard{.worker = workforce::testing::workerOf(1)});
        }));
    talvaris::testing::ScreenshotHost app("worker-documents", {1280, 1400}, overrides);
    BuildContext* home = nullptr;
    const auto screen = [] {
      return make<kit::ui::Consumer>([](BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
        return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(24),
            make<WorkerDocumentsSection>(WorkerDocumentsSectionOptions{
                .scope = watchScopeRecord(ref), .workerId = workerIdOf(1), .workerActive = true})));
      });
    };
    talvaris::testing::showOnScaffold(app, screen, &home, language);
    // The id of the control is added to the failure message, since the same line serves different
    // controls.
    if (!pressed.empty()) EXPECT_TRUE(talvaris::testing::pressControl(app, pressed)) << pressed;
    // Runs in every case, so the first list, the files of an opened position or the dialog have
    // time to appear before the grab.
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    return kit::qt::testing::grabPicture(app, shows);
  }
};

TEST_F(WorkerDocumentsScreenshots, ThePositionsAnOpenPositionAndTheMetadataDialogInPolishAndEnglish) {
  // The loop variable is a std::string, not a const char*, so the file names and ids below can be
  // joined with +.
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    EXPECT_TRUE(kit::qt::testing::savedShowing(render(language, {find::text("Badania okresowe")}),
                                               path("worker-documents-" + language + ".png")));
    // "Aneks nr 1" is found only among the files of the contract. Seeing it means that the
    // position was opened and that the section asked for the list with a parent.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::text("Aneks nr 1")}, "worker-document-open-" + documentUuidOf(1)),
        path("worker-documents-position-" + language + ".png")));
    // The dialog is found by its semantics id, so one finder serves both languages. The document's
    // id at the end of the control's name chooses whose metadata is opened.
    EXPECT_TRUE(
        kit::qt::testing::savedShowing(render(language, {find::semanticsId("worker-document-metadata")},
                                              "worker-document-metadata-" + documentUuidOf(1)),
                                       path("worker-document-metadata-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::worker_documents
