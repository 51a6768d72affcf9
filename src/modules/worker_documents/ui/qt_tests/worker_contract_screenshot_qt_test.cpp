// Offscreen screenshots of the worker contract draft: the section above the worker's documents, the page
// with a stand-in of the contract creator (the creator itself is a tool of its own), and the dialog a
// generated PDF opens, in the light theme, in Polish and in English (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/worker_documents/testing/worker_document_json.h"
#include "src/modules/worker_documents/ui/worker_contract_page.h"
#include "src/modules/worker_documents/ui/worker_documents_section.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_manifest.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::worker_documents {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace find = kit::ui::find;
using namespace testing;

// A stand-in of the contract creator: it shows what the page told it, the contract type and the mode of
// its launch service.
std::shared_ptr<const TalvarisTool> standInCreator() {
  // The key has to be the one the contract page selects, "contracts_b2b"; under another key the
  // host would not find this tool in the registry. The first function builds the tool's page, the
  // second answers its texts.
  return std::make_shared<talvaris::testing::PageTool>(
      ToolManifest({.key = ToolKey("contracts_b2b"),
                    .productVersion = "2.3.1",
                    .nameKey = "contracts_b2b.name",
                    .descriptionKey = "contracts_b2b.description",
                    .accessModes = {ToolAccessMode::anonymous},
                    .inputSchemaId = "contracts_b2b.input",
                    .inputSchemaVersion = 2,
                    .outputSchemaId = "contracts_b2b.output",
                    .outputSchemaVersion = 2,
                    .maxInputBytes = 2097152,
                    .maxOutputBytes = 50331648}),
      [](const ToolInputBinding& binding, const std::string& language) -> WidgetPtr {
        // Keeps its defaults when the page passed no services or none named "contract_launch". A
        // missing contract type is then drawn as "-", which makes a lost launch service visible in
        // the picture.
        ContractLaunchIntent intent;
        if (binding.externalServices) {
          // The registry holds services under a common base type. The cast yields null for a
          // service of another type, and the block is then skipped.
          if (auto launch = std::dynamic_pointer_cast<ContractLaunchService>(
                  binding.externalServices->find("contract_launch"))) {
            // Reads back the address that the page built from the worker's form of employment, so
            // the picture shows the result of that mapping and not a fixed text.
            intent = ContractLaunchIntent::fromUri(launch->launchAddress());
          }
        }
        const bool pl = language == "pl";
        return make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(16),
            make<kit::ui::Column>(
                kit::ui::WidgetList{make<kit::ui::Text>(pl ? "Kreator umów (wersja zastępcza)"
                                                           : "Contract creator (stand-in)"),
                                    make<kit::ui::SizedBox>(0, 8),
                                    make<kit::ui::Text>((pl ? "Rodzaj umowy: " : "Contract type: ") +
                                                        intent.contractType.value_or("-") +
                                                        (pl ? " · tryb: " : " · mode: ") + intent.mode)},
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start}));
      },
      [](const std::string& key, const std::string& language) -> std::string {
        // Only the name key is told apart; the description answers for every other key.
        if (key == "contracts_b2b.name") return language == "pl" ? "Kreator umów" : "Contract creator";
        return language == "pl" ? "Szkic umowy z rodzajem dobranym do formy zatrudnienia."
                                : "A contract draft of the type the form of employment asks for.";
      });
}

// The version has 3417 bytes, the same figure the scripted budget reports as used, so the section
// shows numbers that agree with each other.
WorkerDocument contractDocument() {
  Json json = withMember(workerDocumentJson(1), "title", "Umowa zlecenie");
  json = withMember(json, "currentVersion",
                    versionJson(1, std::string(3417, 'x'), "application/pdf", "verified", "umowa.pdf"));
  return WorkerDocument::fromJson(json);
}

// Hands the page a PDF as the creator's export does; the page asks what to do with it.
bool exportPdf(talvaris::testing::ScreenshotHost& app, const TalvarisTool& creator) {
  // Takes the first host in the element tree and returns on it either way. The result is false
  // when no tools host is on the screen or when it offers no export port.
  for (kit::ui::Element* element : find::byType<TalvarisToolsHost>().evaluate(*app.root().rootElement())) {
    const auto& host = static_cast<const TalvarisToolsHost&>(element->widget());
    // Asks for the services just as the host does for its tool, so the port found here is the
    // page's own and the export runs through the page's real path.
    const ToolHostServices services = host.options.servicesFor(creator);
    if (!services.exportPort) return false;
    // The page decides by the MIME type, not by these bytes. The future of save is dropped because
    // it stays open until someone picks an action in the dialog, and the picture is taken while
    // the dialog is still waiting.
    const std::string pdf = "%PDF-1.4 umowa";
    (void)services.exportPort->save(
        ToolExportFile(std::vector<std::uint8_t>(pdf.begin(), pdf.end()), "application/pdf", "umowa.pdf"));
    return true;
  }
  return false;
}

// The shots build on each other: page presses the button of the section, and fileDialog does the
// same and then exports a PDF.
enum class Shot { section, page, fileDialog };

// Renders each picture with its own sources, store and host, so a page or dialog opened for one
// shot cannot show up in the next.
class WorkerContractScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  static kit::qt::testing::Picture render(const std::string& language, Shot shot,
                                          const std::vector<kit::ui::Finder>& shows) {
    workforce::testing::WorkforceTestSources sources;
    auto store = std::make_shared<ScriptedWorkerDocumentStore>();
    // Only the list is scripted, and it answers every query with the same document. These shots do
    // not upload, so the other handlers stay unset.
    store->onList = [](const WorkerDocumentListQuery&) {
      WorkerDocumentPage page;
      page.budget = OrganizationFileBudget::fromJson(availableBudget(3417, 5000000000));
      page.documents = {contractDocument()};
      return kit::Future<WorkerDocumentPage>::ready(std::move(page));
    };
    const std::shared_ptr<const TalvarisTool> creator = standInCreator();
    workforce::OrganizationWorker worker = workforce::testing::workerOf(1);
    // The page turns this form into a contract type when it opens, and the creator shown here
    // prints that type.
    worker.roleDetails.employmentForm = "zlecenie";
    std::vector<kit::Override> overrides = sources.overrides();
    // The casts hand each provider its interface type in place of the concrete test class.
    overrides.push_back(
        workerDocumentStoreProvider.overrideWithValue(std::static_pointer_cast<WorkerDocumentStore>(store)));
    overrides.push_back(appFilePickerProvider.overrideWithValue(
        std::static_pointer_cast<kit::FilePicker>(std::make_shared<kit::testing::FakeFilePicker>())));
    // The registry holds the creator alone. The same object is passed to exportPdf later, so the
    // services asked for there are those of the tool on the screen.
    overrides.push_back(talvarisToolRegistryProvider.overrideWithValue(
        std::make_shared<const ToolRegistry>(std::vector<std::shared_ptr<const TalvarisTool>>{creator})));
    // The worker is captured by value because the provider calls this function later. It is the
    // same worker, with the changed form of employment, that the section gets through its options.
    overrides.push_back(workforce::workerRoleCardProvider.overrideWith(
        [worker](kit::Ref&, const workforce::WorkerRoleCardKey&) {
          return kit::Future<workforce::WorkerRoleCard>::ready(
              workforce::WorkerRoleCard{.worker = worker, .canManage = true});
        }));
    talvaris::testing::ScreenshotHost app("worker-contract", {1280, 900}, overrides);
    // Set before the screen is shown, so the first build already reads these keys.
    app.container().read(sources.keys.notifier())->setState({"technicians.view", "technicians.manage"});
    BuildContext* home = nullptr;
    // The scope is read inside the Consumer and therefore matches the active organization and
    // session. The contract section draws nothing when its scope differs from them, and the button
    // would be missing.
    const auto screen = [worker] {
      return make<kit::ui::Consumer>([worker](BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
        const workforce::WorkforceScope scope = watchScopeRecord(ref);
        return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(24),
            make<kit::ui::Column>(
                kit::ui::WidgetList{
                    make<WorkerContractSection>(WorkerContractOptions{.worker = worker, .scope = scope}),
                    make<kit::ui::SizedBox>(0, 24),
                    make<WorkerDocumentsSection>(WorkerDocumentsSectionOptions{
                        .scope = scope, .workerId = worker.workerId, .workerActive = true})},
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch})));
      });
    };
    talvaris::testing::showOnScaffold(app, screen, &home, language);
    // Both later shots need the page open. The 600 ms leave the pushed route time to settle before
    // the next step.
    if (shot != Shot::section) {
      EXPECT_TRUE(talvaris::testing::tapOnScreen(app, find::byKey(kit::ui::Key("worker-create-contract")),
                                                 std::chrono::milliseconds(600)));
    }
    // The export opens its dialog on top of the page. Running the event loop for another 600 ms
    // lets it appear in full before the picture is grabbed.
    if (shot == Shot::fileDialog) {
      EXPECT_TRUE(exportPdf(app, *creator));
      kit::qt::testing::runFor(std::chrono::milliseconds(600));
    }
    return kit::qt::testing::grabPicture(app, shows);
  }
};

TEST_F(WorkerContractScreenshots, TheSectionThePageAndTheFileDialogInPolishAndEnglish) {
  // The expected texts of each language. The creator column repeats the literals of
  // standInCreator, and the button and dialog columns follow the app's own text table, so a change
  // of wording there has to be repeated here.
  const struct {
    const char* language;
    const char* button;
    const char* creator;
    const char* dialog;
  } languages[] = {
      {"pl", "Utwórz szkic umowy", "Kreator umów (wersja zastępcza)", "Co zrobić z wygenerowanym PDF?"},
      {"en", "Create contract draft", "Contract creator (stand-in)",
       "What would you like to do with this PDF?"}};
  for (const auto& l : languages) {
    // Adds the language to every failure message below, since both rounds run the same
    // expectations.
    SCOPED_TRACE(l.language);
    const std::string language = l.language;
    // The button comes from the contract section and the title from the documents section beneath
    // it, so both have to be on the picture, the second one with its list loaded.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, Shot::section, {find::text(l.button), find::text("Umowa zlecenie")}),
        path("worker-contract-section-" + language + ".png")));
    // The hint belongs to the page and the text to the creator inside it. The language is part of
    // the file name, which keeps the second round from overwriting the first.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, Shot::page,
               {find::byKey(kit::ui::Key("worker-contract-hint")), find::text(l.creator)}),
        path("worker-contract-page-" + language + ".png")));
    // The dialog is looked up both by its semantics id, which is the same in each language, and by
    // its translated title.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, Shot::fileDialog,
               {find::semanticsId("worker-contract-file-action"), find::text(l.dialog)}),
        path("worker-contract-file-dialog-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::worker_documents
