// The worker contract section and page as a user meets them: who sees the button, what the creator is
// told, a PDF attached once under one request id (a retry reuses it), a stored version that is not the
// file, other files with and without the save dialog, a context change that removes dialog and page, and
// the upload the page makes through the shared fault matrix.
#include "src/modules/worker_documents/ui/worker_contract_page.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"
#include "src/modules/worker_documents/logic/worker_contract.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/worker_documents/testing/worker_document_faults.h"
#include "src/modules/worker_documents/testing/worker_document_json.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/testing/workforce_screen_world.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::worker_documents {
namespace {

using kit::Json;
using kit::ui::make;
using talvaris::testing::ControlledTool;
using talvaris::testing::RecordingExportPort;
using workforce::testing::WorkforceScreens;
using namespace worker_documents::testing;
namespace find = kit::ui::find;

// Seventeen bytes. A stored receipt built from any other content must fail the page's check, and
// one built from exactly these bytes must pass it.
const std::string kPdf = "%PDF-1.4 contract";

ToolExportFile fileOf(const std::string& bytes, const std::string& mime, const std::string& name) {
  return ToolExportFile(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), mime, name);
}

// The stored receipt of `bytes`: document 7 of worker 1, its version verified.
WorkerDocument storedOf(const std::string& bytes, const char* mime = "application/pdf") {
  // The receipt goes through fromJson like a backend answer does, so the page compares a parsed
  // document and not one assembled field by field.
  return WorkerDocument::fromJson(withMember(workerDocumentJson(7), "currentVersion",
                                             versionJson(7, bytes, mime, "verified", "umowa.pdf")));
}

// Fixture of this file. Set worker, startKeys, canManage, withHostExport and storePort before
// open(), which builds the overrides from them; answers may be queued at any time, because the
// store callback looks at the queue on each upload. The callbacks capture `this`, so an instance
// must stay where it was created.
struct ContractScreens : WorkforceScreens {
  // Kept under its scripted type so that tests can read the recorded uploads, while the page sees
  // it through storePort.
  std::shared_ptr<ScriptedWorkerDocumentStore> store = std::make_shared<ScriptedWorkerDocumentStore>();
  // Declared after `store`, because it is initialized from it. Once a test points it at another
  // store, `store` records nothing more.
  std::shared_ptr<WorkerDocumentStore> storePort = store;  // the store the page reaches
  // The manifest id has to match the tool in the launch address, /tools/contracts_b2b, and the
  // registry built in open() holds this one tool.
  std::shared_ptr<ControlledTool> tool = std::make_shared<ControlledTool>(
      talvaris::testing::testManifest("contracts_b2b", {ToolAccessMode::signedIn}));
  // Exists even when withHostExport is false, so a test can show that nothing was saved through
  // it.
  std::shared_ptr<RecordingExportPort> hostExport = std::make_shared<RecordingExportPort>();
  bool withHostExport = false;
  bool canManage = true;
  // Scripted upload results, taken from the front. When the queue is empty, an upload succeeds
  // with a receipt of its own bytes.
  std::deque<kit::Future<WorkerDocument>> answers;
  // Counts the onChanged calls, which is how the tests tell a confirmed attach from a failed one.
  int changes = 0;
  workforce::OrganizationWorker worker = workforce::testing::workerOf(1);

  ContractScreens() {
    startKeys = {"technicians.view", "technicians.manage"};
    // A queued answer wins over the default, so a test scripts just the attempts that should go
    // differently. One queued failure, for example, makes the first upload fail and the second
    // succeed.
    store->onUpload = [this](const WorkerDocumentUpload& sent) {
      if (!answers.empty()) {
        auto next = answers.front();
        answers.pop_front();
        return next;
      }
      // Echoing the sent bytes gives a receipt with the same content, so the page's comparison
      // with the exported file passes.
      return kit::Future<WorkerDocument>::ready(storedOf(sent.bytes));
    };
    // Any listing gets an empty page; the tests here judge the uploads and the change counter, not
    // the list.
    store->onList = [](const WorkerDocumentListQuery&) {
      return kit::Future<WorkerDocumentPage>::ready(WorkerDocumentPage{});
    };
  }
  // Call it once per instance: it appends to `extra` and then starts the screen. The role reaches
  // start() alone, while the rights come from startKeys.
  void open(const std::string& role = "owner") {
    extra.push_back(workerDocumentStoreProvider.overrideWithValue(storePort));
    extra.push_back(talvarisToolRegistryProvider.overrideWithValue(
        std::make_shared<const ToolRegistry>(std::vector<std::shared_ptr<const TalvarisTool>>{tool})));
    // A null port stands for an app without a save dialog. The flag is read here, so changing it
    // after open() has no effect.
    extra.push_back(talvarisToolExportPortProvider.overrideWithValue(
        withHostExport ? std::static_pointer_cast<ToolExportPort>(hostExport) : nullptr));
    // The role card is a second source of rights beside startKeys. It reads canManage when it is
    // asked, so the button can be visible while the attach is still refused.
    extra.push_back(workforce::workerRoleCardProvider.overrideWith(
        [this](kit::Ref&, const workforce::WorkerRoleCardKey&) {
          return kit::Future<workforce::WorkerRoleCard>::ready(
              workforce::WorkerRoleCard{.worker = worker, .canManage = canManage});
        }));
    // The section gets a copy taken now. A later change to `worker` would reach the role card but
    // not the widget on screen.
    const workforce::OrganizationWorker shown = worker;
    start(
        [this, shown](const workforce::WorkforceScope& s) {
          return make<WorkerContractSection>(
              WorkerContractOptions{.worker = shown, .scope = s, .onChanged = [this] { ++changes; }});
        },
        role);
  }
  // The services the page hands the contract creator.
  ToolHostServices creatorServices() {
    const auto* host = tester->widget<TalvarisToolsHost>(find::byType<TalvarisToolsHost>());
    EXPECT_NE(host, nullptr);
    return host ? host->options.servicesFor(*tool) : ToolHostServices{};
  }
  // The creator exports `file`; the page answers through its port.
  kit::Future<void> exportFile(const ToolExportFile& file) {
    // The save starts before the pump, so the file dialog has a frame to appear in. For a PDF the
    // returned future is normally still open; the test then taps a dialog button and reads the
    // outcome with failureOf().
    kit::Future<void> saved = creatorServices().exportPort->save(file);
    tester->pumpAndSettle();
    return saved;
  }
  // Folds the three outcomes into one string: "pending" while open, empty on success, otherwise
  // the exception's message. Readiness is tested first, so an open future is never taken for a
  // success.
  std::string failureOf(const kit::Future<void>& saved) {
    if (!saved.isReady()) return "pending";
    if (!saved.hasError()) return "";
    try {
      std::rethrow_exception(saved.error());
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  std::string journey(std::string_view key) {
    return std::string(workforce::WorkerJourneyStrings::forLanguage("en").text(key));
  }
};

TEST(WorkerContractSection, ShowsTheButtonOnlyForAWritableWorker) {
  struct Case {
    const char* name;
    bool active;
    const char* role;
    std::set<std::string> keys;
    bool shown;
  };
  // The first row is a plain member, so the manage key is enough without the owner role. The
  // second is an owner with both keys, so an archived worker hides the button whatever the rights.
  // The third keeps the view key alone.
  const Case cases[] = {
      {"an active worker", true, "member", {"technicians.view", "technicians.manage"}, true},
      {"an archived worker", false, "owner", {"technicians.view", "technicians.manage"}, false},
      {"a member without the manage right", true, "member", {"technicians.view"}, false},
  };
  // A new fixture per row, because open() adds its overrides to the instance and may run just once
  // on it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContractScreens screens;
    screens.worker.active = c.active;
    screens.startKeys = c.keys;
    screens.open(c.role);
    EXPECT_EQ(screens.has("worker-create-contract"), c.shown);
    EXPECT_EQ(screens.shows(screens.journey("creatorHint")), c.shown);
  }
}

TEST(WorkerContractLaunch, TheFormOfEmploymentChoosesTheContractType) {
  struct Case {
    std::optional<std::string> form;
    std::string address;
  };
  // Six forms map to a contract type. "other", no form and "UOP_TRIAL" drop the contractType
  // parameter but keep mode=draft, so an unknown form still opens the creator. The match is
  // case-sensitive: "uop_trial" gives pl.employment.trial, its upper-case spelling gives nothing.
  const Case cases[] = {
      {"uop_trial", "/tools/contracts_b2b?contractType=pl.employment.trial&mode=draft"},
      {"uop_fixed", "/tools/contracts_b2b?contractType=pl.employment.fixed_term&mode=draft"},
      {"uop_open", "/tools/contracts_b2b?contractType=pl.employment.open_ended&mode=draft"},
      {"zlecenie", "/tools/contracts_b2b?contractType=pl.civil.mandate&mode=draft"},
      {"dzielo", "/tools/contracts_b2b?contractType=pl.civil.specific_work&mode=draft"},
      {"b2b", "/tools/contracts_b2b?contractType=pl.business.b2b_services&mode=draft"},
      {"other", "/tools/contracts_b2b?mode=draft"},
      {std::nullopt, "/tools/contracts_b2b?mode=draft"},
      {"UOP_TRIAL", "/tools/contracts_b2b?mode=draft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form.value_or("none"));
    EXPECT_EQ(workerContractLaunchAddress(workerContractType(c.form)), c.address);
  }
}

TEST(WorkerContractPage, TheCreatorIsToldOnlyTheContractTypeAndTheDraftMode) {
  ContractScreens screens;
  // Set before open(), which copies the worker into the section.
  screens.worker.roleDetails.employmentForm = "zlecenie";
  screens.open();
  screens.tap("worker-create-contract");
  ASSERT_TRUE(screens.has("worker-contract-hint"));
  const ToolHostServices services = screens.creatorServices();
  // The service is looked up by name and then cast. A missing service or one of another type both
  // end as null, and the assertion below stops the test before it is used.
  auto launch =
      std::dynamic_pointer_cast<ContractLaunchService>(services.externalServices->find("contract_launch"));
  ASSERT_NE(launch, nullptr);
  EXPECT_TRUE(launch->contextStamp().has_value());
  auto intent = launch->invoke(Json::object(), ToolRunContext{});
  // The intent arrives through a future, so the loop has to run before value() is read.
  screens.tester->pumpAndSettle();
  // The whole object is compared, so any extra member, such as a worker's name, would fail the
  // test.
  EXPECT_EQ(intent.value(), (Json{{"contractType", "pl.civil.mandate"}, {"mode", "draft"}}));
}

TEST(WorkerContractPage, TheSamePdfIsUploadedOnceAndARetryReusesItsRequestId) {
  ContractScreens screens;
  screens.open();
  screens.tap("worker-create-contract");
  // One file object serves all three exports. Name and content stay equal, which is what makes the
  // page treat them as the same file.
  const ToolExportFile pdf = fileOf(kPdf, "application/pdf", "umowa.pdf");

  // An unconfirmed first attempt, then the retry.
  screens.answers.push_back(kit::Future<WorkerDocument>::failed(
      std::make_exception_ptr(WorkerDocumentFailure("worker_documents.unconfirmed"))));
  auto first = screens.exportFile(pdf);
  EXPECT_TRUE(screens.shows(screens.journey("fileAction")));
  EXPECT_FALSE(screens.has("worker-contract-download"));  // no save dialog in this world
  screens.tap("worker-contract-attach");
  // The failure goes two ways: the creator receives the store's code through its port, and the
  // page shows its own message.
  EXPECT_EQ(screens.failureOf(first), "worker_documents.unconfirmed");
  EXPECT_TRUE(screens.shows(screens.journey("attachFailed")));

  auto retry = screens.exportFile(pdf);
  screens.tap("worker-contract-attach");
  EXPECT_EQ(screens.failureOf(retry), "");
  EXPECT_TRUE(screens.shows(screens.journey("attached")));
  // The page still asks what to do with a file it has already attached; choosing attach then
  // succeeds without another upload.
  auto again = screens.exportFile(pdf);
  screens.tap("worker-contract-attach");
  EXPECT_EQ(screens.failureOf(again), "");

  // Three attaches but two uploads: the failed one and its retry. The assertion also guards the
  // indexing below.
  ASSERT_EQ(screens.store->uploads.size(), 2u);  // the third attach stored nothing
  const WorkerDocumentUpload& sent = screens.store->uploads[0];
  EXPECT_EQ(screens.store->uploads[1].requestId, sent.requestId);
  EXPECT_EQ(sent.kind, WorkerDocumentKind::agreement);
  // Revision 0 goes with an upload that creates a document and does not replace an existing one.
  EXPECT_EQ(sent.expectedRevision, 0);
  EXPECT_EQ(sent.fileName, "umowa.pdf");
  EXPECT_EQ(sent.bytes, kPdf);
  EXPECT_EQ(sent.organizationId, workforce::testing::kOrg);
  EXPECT_EQ(sent.workerId, workforce::testing::workerUuidOf(1));
  // The failed attempt adds nothing, the retry adds one and the repeated attach adds one more, so
  // onChanged runs even when nothing had to be sent.
  EXPECT_EQ(screens.changes, 2);  // each confirmed attach
}

TEST(WorkerContractPage, AStoredVersionThatIsNotTheFileIsRefused) {
  struct Case {
    const char* name;
    WorkerDocument stored;
  };
  // The accepted receipt belongs to worker 1, is verified, is application/pdf and holds exactly
  // kPdf. Each row breaks part of that; the last two keep the bytes and the type and change just
  // the owner or the state.
  const Case cases[] = {
      {"another hash", storedOf("other bytes, same size")},
      {"another type", storedOf(kPdf, "image/png")},
      {"another size", storedOf(kPdf + " ")},
      {"another worker",
       WorkerDocument::fromJson(withMember(workerDocumentJson(7, kOrg, 2), "currentVersion",
                                           versionJson(7, kPdf, "application/pdf", "verified")))},
      {"not verified",
       WorkerDocument::fromJson(withMember(workerDocumentJson(7), "currentVersion",
                                           versionJson(7, kPdf, "application/pdf", "pending")))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContractScreens screens;
    screens.open();
    screens.tap("worker-create-contract");
    // The store reports success here, so the refusal can come only from the page's own comparison.
    screens.answers.push_back(kit::Future<WorkerDocument>::ready(c.stored));
    auto saved = screens.exportFile(fileOf(kPdf, "application/pdf", "umowa.pdf"));
    screens.tap("worker-contract-attach");
    // All mismatches share one message, so the creator does not learn which part differed.
    EXPECT_EQ(screens.failureOf(saved), "Worker document version mismatch");
    EXPECT_TRUE(screens.shows(screens.journey("attachFailed")));
    // A refused receipt must not count as attached, so onChanged stays silent.
    EXPECT_EQ(screens.changes, 0);
  }
}

TEST(WorkerContractPage, WithoutTheRightToManageTheWorkerNothingIsUploaded) {
  ContractScreens screens;
  // startKeys still grant the manage right, so the button shows and the page opens. The refusal
  // comes from the role card, when the attach is chosen.
  screens.canManage = false;
  screens.open();
  screens.tap("worker-create-contract");
  auto saved = screens.exportFile(fileOf(kPdf, "application/pdf", "umowa.pdf"));
  screens.tap("worker-contract-attach");
  EXPECT_EQ(screens.failureOf(saved), "workforce.access_denied");
  EXPECT_TRUE(screens.store->uploads.empty());
}

TEST(WorkerContractPage, OtherFilesGoToTheSaveDialogOrFailWithoutOne) {
  for (bool withPort : {false, true}) {
    SCOPED_TRACE(withPort ? "with the save dialog" : "without one");
    ContractScreens screens;
    screens.withHostExport = withPort;
    screens.open();
    screens.tap("worker-create-contract");
    auto docx = screens.exportFile(fileOf("PK docx",
                                          "application/vnd.openxmlformats-officedocument."
                                          "wordprocessingml.document",
                                          "umowa.docx"));
    // No tap is needed before reading the result: a file that is not a PDF skips the dialog and
    // goes straight to the save port, or fails at once without one.
    EXPECT_EQ(screens.failureOf(docx), withPort ? "" : "tool.export.unavailable");
    EXPECT_EQ(screens.hostExport->saved.size(), withPort ? 1u : 0u);

    auto pdf = screens.exportFile(fileOf(kPdf, "application/pdf", "umowa.pdf"));
    // A PDF brings up the dialog in both worlds; the download choice appears only when there is a
    // port to save through.
    EXPECT_EQ(screens.has("worker-contract-download"), withPort);
    if (withPort) {
      screens.tap("worker-contract-download");
      // The list keeps the order of saving, so the earlier docx comes first.
      EXPECT_EQ(screens.hostExport->saved, (std::vector<std::string>{"umowa.docx", "umowa.pdf"}));
    } else {
      screens.tap("worker-contract-cancel");
    }
    // Cancelling counts as a normal end, not as a failure: the creator sees success after both the
    // download and the cancel.
    EXPECT_EQ(screens.failureOf(pdf), "");
    EXPECT_TRUE(screens.store->uploads.empty());
  }
}

TEST(WorkerContractPage, AnOrganizationSwitchRemovesTheDialogAndThePage) {
  ContractScreens screens;
  screens.open();
  screens.tap("worker-create-contract");
  // Taken before the switch, because the host widget it is read from goes away with the page.
  const std::shared_ptr<ToolExportPort> port = screens.creatorServices().exportPort;
  auto saved = screens.exportFile(fileOf(kPdf, "application/pdf", "umowa.pdf"));
  ASSERT_TRUE(screens.shows(screens.journey("fileAction")));
  screens.switchOrganization();
  EXPECT_FALSE(screens.shows(screens.journey("fileAction")));
  EXPECT_FALSE(screens.has("worker-contract-hint"));
  // The save that was waiting for an answer in the dialog is ended with an error; left open, the
  // creator would wait forever.
  EXPECT_EQ(screens.failureOf(saved), "workforce.context_changed");
  // A creator that outlives the page gets nothing through its port.
  auto late = port->save(fileOf(kPdf, "application/pdf", "umowa.pdf"));
  screens.tester->pumpAndSettle();
  EXPECT_EQ(screens.failureOf(late), "workforce.context_changed");
  EXPECT_TRUE(screens.store->uploads.empty());
}

// The upload as the page makes it, over the backend adapter, through every fault of the shared matrix: each
// failure reaches the creator as the store gives it, after attachFailed, and attaches nothing; every attempt
// carries the first one's request id, and the same file goes through once the backend answers.
TEST(WorkerContractPage, ItsUploadRunsTheFaultMatrix) {
  using talvaris::testing::FaultOutcome;
  talvaris::testing::StoreTestWorld world;
  // The healthy answer returns the request body as the stored version, so an upload that gets
  // through also passes the page's comparison.
  world.fake->onFunction(
      "worker-documents", [](const kit::http::Request& request, const kit::backend::testing::CallContext&) {
        return kit::backend::testing::FakeBackend::jsonResponse(
            200, Json{{"document", withMember(workerDocumentJson(7), "currentVersion",
                                              versionJson(7, request.body, "application/pdf", "verified"))}});
      });
  ContractScreens screens;
  // Must precede open(), which hands storePort to the provider. From here the uploads are seen in
  // world.fake and not in screens.store.
  screens.storePort = std::make_shared<SupabaseWorkerDocumentStore>(world.client);
  screens.open();
  screens.tap("worker-create-contract");
  const ToolExportFile pdf = fileOf(kPdf, "application/pdf", "umowa.pdf");
  bool looked = false;               // at this attempt's outcome
  std::vector<std::string> unshown;  // failures the page did not report
  const auto attach = [&] {
    looked = false;
    kit::Future<void> saved = screens.exportFile(pdf);
    screens.tap("worker-contract-attach");
    return saved;
  };
  // The matrix drives each fault through `attach` and watches the change counter as the published
  // state, so a fault that still attached the file would show as a changed number. The foreign
  // reply names another organization and has to end in "Invalid document scope".
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/functions/v1/worker-documents",
       .foreignReply = Json{{"document", workerDocumentJson(7, kOtherOrg)}},
       .call = attach,
       .published = [&] { return std::to_string(screens.changes); },
       .settle =
           [&](const kit::Future<void>& saved) {
             // Time moves in steps of 11 seconds, at most four of them (44 seconds), and stops as
             // soon as the result is in, so attempts that wait on a timer can finish without a
             // real delay.
             screens.tester->pump();
             for (int i = 0; i < 4 && !saved.isReady(); ++i) {
               screens.tester->loop().advance(std::chrono::seconds(11));
               screens.tester->pump();
             }
             // Looks at the page once per attempt, at the first settled result; `attach` clears
             // the flag for the next one. Failures without a message are collected and reported
             // together after the run.
             if (!looked && saved.isReady()) {
               looked = true;
               if (saved.hasError() && !screens.shows(screens.journey("attachFailed")))
                 unshown.push_back(screens.failureOf(saved));
             }
           }},
      uploadFunctionFaults(FaultOutcome::formatError(),
                           FaultOutcome::throws<kit::FormatError>("Invalid document scope")));
  EXPECT_TRUE(unshown.empty()) << "not reported: " << ::testing::PrintToString(unshown);

  auto last = attach();
  screens.tester->pumpAndSettle();
  EXPECT_EQ(screens.failureOf(last), "");
  EXPECT_TRUE(screens.shows(screens.journey("attached")));
  // One change in total: this last attach. Any fault that had attached the file would have raised
  // the number.
  EXPECT_EQ(screens.changes, 1);
  // A set folds equal ids into one entry, so a second entry means that some attempt was sent under
  // a different id.
  std::set<std::string> requestIds;
  for (const kit::http::Request& sent : world.fake->callsTo("POST", "/functions/v1/worker-documents"))
    requestIds.insert(sent.headers.get("x-request-id").value_or(""));
  EXPECT_EQ(requestIds.size(), 1u) << "every attempt of the one file carries one request id";
}

}  // namespace
}  // namespace talvaris::worker_documents
