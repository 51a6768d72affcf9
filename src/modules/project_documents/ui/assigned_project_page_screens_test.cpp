// The assigned project page as a worker meets it: the read-only facts, the work plan and the shared files,
// each list paging on its own, the failure texts and their retry, downloads saved under the safe name,
// download failures under the lists, nothing saved without the right or after a refresh, and "denied" for
// a scope that went stale.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/project_documents/testing/assigned_project_sources.h"
#include "src/modules/project_documents/texts/project_documents_strings.h"
#include "src/modules/project_documents/ui/assigned_project_page.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"

namespace talvaris::project_documents {
namespace {

namespace find = kit::ui::find;
using kit::Json;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using projects::testing::workTaskJson;
using projects::testing::workUuidOf;
using namespace testing;

// Runs the assigned project page in a widget tester against scripted stores and a fake file
// picker. A shared fixture wires the fakes, signs a role in with its capability keys and opens the
// page with the scope captured at that moment. Tests script the card or download answers before
// opening the page, then tap by widget key and compare texts, recorded store calls and picker
// requests. Downloads that must be caught halfway are held open with a completer, so the state can
// change before the bytes arrive.
std::string projectsText(std::string_view key) {
  return std::string(projects::ProjectsStrings(*lookupAppLocalizations("en")).text(key));
}
std::string documentsText(std::string_view key) {
  return std::string(ProjectDocumentsStrings("en").text(key));
}

// Numbers run from the first argument: tasks(51, 3) yields items 51, 52 and 53, so a second page
// continues where tasks(1, 50) stopped.
std::vector<Json> tasks(int from, int count) {
  std::vector<Json> list;
  for (int i = from; i < from + count; ++i) list.push_back(workTaskJson(i));
  return list;
}
std::vector<Json> sharedDocuments(int from, int count) {
  std::vector<Json> list;
  for (int i = from; i < from + count; ++i) list.push_back(sharedDocumentJson(i));
  return list;
}

// Repeats the version's own file name, so the name offered to the save dialog can be traced back
// to the version that was requested.
kit::Future<ProjectDocumentDownload> downloaded(const ProjectDocumentVersion& version) {
  return kit::Future<ProjectDocumentDownload>::ready(
      ProjectDocumentDownload{.bytes = "plan bytes", .safeFileName = version.safeFileName});
}

// Joins the scripted stores with the keyed screen helpers. Set the answers first and call start()
// afterwards, because opening the page already requests a card.
struct AssignedScreens : AssignedProjectTestSources, talvaris::testing::KeyedScreen {
  std::shared_ptr<kit::testing::FakeFilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();
  projects::ProjectScope scope;
  // Answers by the cursors asked (the first pages when none).
  std::function<AssignedProjectCard(const ScriptedAssignedProjectStore::Call&)> cards =
      [](const ScriptedAssignedProjectStore::Call&) { return assignedCardOf(); };

  AssignedScreens() {
    // Looks up the cards member on each call instead of copying it, so a test may assign a new
    // function after construction and still have it used.
    assigned->onGet = [this](const ScriptedAssignedProjectStore::Call& call) {
      return kit::Future<AssignedProjectCard>::ready(cards(call));
    };
    documents->onDownload = downloaded;
  }
  void start(std::set<std::string> granted = {"projects.view_assigned", "technicians.self_service"},
             const std::string& role = "member") {
    // The file picker override is added to the ones from the sources, so saves land in the fake,
    // where tests can inspect them.
    std::vector<kit::Override> all = overrides();
    all.push_back(appFilePickerProvider.overrideWithValue(std::static_pointer_cast<kit::FilePicker>(picker)));
    open(
        std::move(all), [&](kit::ui::WidgetTester& t) { actAs(t.container(), role, std::move(granted)); },
        [this](kit::ui::WidgetTester& t) {
          // Read after the role and keys are in place, so the page opens with a scope that is
          // current.
          scope = readScopeRecord(t.container());
          // The builder keeps this copy. When a test changes the container's context later, the
          // page still holds the old scope, which is what makes it stale.
          const projects::ProjectScope captured = scope;
          return [captured]() -> WidgetPtr { return make<AssignedProjectPage>(captured, projectIdOf(1)); };
        });
  }
  // Taps a control inside the page's scrolling body, scrolled into view first.
  void tapBelow(const std::string& key) {
    // A failed assertion leaves only this helper, not the calling test; the key in the message
    // tells which control was not found.
    ASSERT_TRUE(tester->scrollUntilVisible(find::byKey(Key(key)), 400)) << key;
    tap(key);
  }
  std::string textAt(const std::string& key) { return tester->textOf(find::byKey(Key(key))); }
};

// Uses the default card, which has one stage, one task and two documents that fit on a single
// page, and compares what is drawn with the project's facts.
TEST(AssignedProjectPage, ShowsTheFactsTheWorkPlanAndTheSharedFilesReadOnly) {
  AssignedScreens screens;
  screens.start();
  EXPECT_TRUE(screens.shows(projectsText("assignedCard")));
  EXPECT_EQ(screens.textAt("assigned-project-title"), "Hala 1");
  EXPECT_EQ(screens.textAt("assigned-project-number"), "R-1");
  EXPECT_TRUE(screens.shows("In progress"));
  EXPECT_TRUE(screens.shows(projectsText("assignedReadOnly")));
  EXPECT_TRUE(screens.shows("Wymiana kotłów i modernizacja kotłowni."));
  EXPECT_TRUE(screens.shows(projectsText("startsOn") + ": May 10, 2025"));
  EXPECT_TRUE(screens.shows(projectsText("siteAddress") + ": ul. Przemysłowa 12, 00-001 Warszawa"));
  EXPECT_TRUE(screens.shows(projectsText("dueOn") + ": Jun 30, 2025"));
  // A stage with its due date; a task with its description, state and no date.
  EXPECT_TRUE(screens.tester->exists(
      find::descendant(find::byKey(Key("assigned-work-" + workUuidOf(1))), find::icon("list"))));
  EXPECT_TRUE(screens.shows("Jun 1, 2025"));
  EXPECT_TRUE(screens.tester->exists(
      find::descendant(find::byKey(Key("assigned-work-" + workUuidOf(2))), find::icon("check"))));
  // The whole subtitle is compared, so this also shows that a task without a due date gets no
  // third line.
  EXPECT_TRUE(screens.shows("Opis zadania\n" + projectsText("workStatus_in_progress")));
  EXPECT_TRUE(screens.shows("Plan 1"));
  EXPECT_TRUE(screens.shows("plan.pdf"));
  EXPECT_TRUE(screens.enabled("assigned-document-download-" + documentUuidOf(2)));
  // The default card carries no next cursors, so neither paging button may appear.
  EXPECT_FALSE(screens.has("assigned-work-more"));
  EXPECT_FALSE(screens.has("assigned-document-more"));
  EXPECT_FALSE(screens.has("assigned-project-no-files"));
  // Nothing to edit anywhere.
  EXPECT_FALSE(screens.tester->exists(find::icon("edit")));
}

TEST(AssignedProjectPage, LeavesOutWhatTheProjectDoesNotHaveAndSaysWhenNoFilesAreShared) {
  AssignedScreens screens;
  screens.cards = [](const ScriptedAssignedProjectStore::Call&) {
    kit::JsonObjectBuilder bare(operationalProjectJson());
    // Removes the optional members from the JSON before parsing, so the card reaches the page with
    // those fields unset rather than empty.
    for (const char* key : {"description", "siteAddress", "startsOn", "dueOn"}) bare.remove(key);
    return AssignedProjectCard::fromJson(assignedCardJson({}, {}, nullptr, nullptr, bare.build()));
  };
  screens.start();
  EXPECT_TRUE(screens.has("assigned-project-no-files"));
  EXPECT_FALSE(screens.tester->exists(find::textContaining(projectsText("startsOn"))));
  EXPECT_FALSE(screens.tester->exists(find::textContaining(projectsText("siteAddress"))));
  // The colon limits the match to the "label: date" form in which the page writes the project's
  // own date.
  EXPECT_FALSE(screens.tester->exists(find::textContaining(projectsText("dueOn") + ":")));
}

TEST(AssignedProjectPage, EachListPagesOnItsOwnAndARefreshReturnsBothToTheFirstPage) {
  AssignedScreens screens;
  // Each list is answered from its own cursor. Without one it returns items 1 to 50 and a next
  // cursor; with one it returns the short remainder and no cursor. A mixed call can therefore have
  // work items on page two and documents on page one.
  screens.cards = [](const ScriptedAssignedProjectStore::Call& call) {
    const bool workFirst = !call.afterWork;
    const bool documentsFirst = !call.afterDocument;
    return AssignedProjectCard::fromJson(
        assignedCardJson(workFirst ? tasks(1, 50) : tasks(51, 3),
                         documentsFirst ? sharedDocuments(1, 50) : sharedDocuments(51, 2),
                         workFirst ? Json(workUuidOf(50)) : Json(nullptr),
                         documentsFirst ? Json(documentUuidOf(50)) : Json(nullptr)));
  };
  screens.start();
  ASSERT_EQ(screens.assigned->calls.size(), 1u);
  screens.tapBelow("assigned-work-more");
  ASSERT_EQ(screens.assigned->calls.size(), 2u);
  EXPECT_EQ(screens.assigned->calls[1].afterWork, workUuidOf(50));
  // Paging the work items must leave the document cursor unset.
  EXPECT_FALSE(screens.assigned->calls[1].afterDocument);
  EXPECT_TRUE(screens.has("assigned-work-" + workUuidOf(51)));
  EXPECT_FALSE(screens.has("assigned-work-more"));
  screens.tapBelow("assigned-document-more");
  ASSERT_EQ(screens.assigned->calls.size(), 3u);
  // The work items stay on their second page.
  EXPECT_EQ(screens.assigned->calls[2].afterWork, workUuidOf(50));
  // The new document cursor is sent along with the unchanged work cursor, so one request carries
  // both positions.
  EXPECT_EQ(screens.assigned->calls[2].afterDocument, documentIdOf(50));
  EXPECT_TRUE(screens.has("assigned-document-" + documentUuidOf(51)));

  screens.tap("assigned-project-refresh");
  // Takes the latest call instead of a fixed index, so the check doesn't depend on how many loads
  // the refresh causes.
  const ScriptedAssignedProjectStore::Call& refreshed = screens.assigned->calls.back();
  EXPECT_FALSE(refreshed.afterWork);
  EXPECT_FALSE(refreshed.afterDocument);
  // Back on the first page there is a next cursor again, so the button that was gone on page two
  // returns.
  EXPECT_TRUE(screens.has("assigned-work-more"));
}

// Each row pairs a cause with the wording it must produce. A null error stands for a store that
// answers normally while the module itself is switched off.
TEST(AssignedProjectPage, ShowsUnavailableForNoAccessAndLoadFailedOtherwiseWithARetry) {
  const struct {
    const char* name;
    std::exception_ptr error;
    bool workforceAllowed;
    const char* shown;
  } cases[] = {
      {"a backend refusal", std::make_exception_ptr(projects::ProjectFailure("projects.access_denied")), true,
       "assignedUnavailable"},
      {"the workforce module off", nullptr, false, "assignedUnavailable"},
      {"an unavailable backend", std::make_exception_ptr(projects::ProjectFailure("projects.unavailable")),
       true, "loadFailed"},
      {"a malformed card", std::make_exception_ptr(kit::FormatError("Invalid assigned card")), true,
       "loadFailed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssignedScreens screens;
    const std::exception_ptr error = c.error;
    int answered = 0;
    screens.assigned->onGet = [error, &answered](const ScriptedAssignedProjectStore::Call&) {
      // Only the first request fails: the counter is 0, so the error is returned and it becomes 1,
      // and the retry then gets a card. With a null error the counter is never reached and the
      // card is returned at once.
      if (error && answered++ == 0) return kit::Future<AssignedProjectCard>::failed(error);
      return kit::Future<AssignedProjectCard>::ready(assignedCardOf());
    };
    screens.start();
    // The module is switched off after the page has opened, so this case covers a card that was
    // already shown and is then withdrawn.
    if (!c.workforceAllowed) {
      screens.tester->container().read(screens.relationAvailable.notifier())->setState(false);
      screens.tester->pumpAndSettle();
    }
    EXPECT_EQ(screens.textAt("assigned-project-failure"), projectsText(c.shown));
    // Retrying is pointless while the module stays off, so recovery is checked only for the cases
    // where the store failed.
    if (c.workforceAllowed) {
      screens.tap("assigned-project-retry");
      EXPECT_EQ(screens.textAt("assigned-project-title"), "Hala 1");
    }
  }
}

// The name contains two dots: it must be suggested unchanged, while the dialog's filter takes just
// the last part, "jpg".
TEST(AssignedProjectPage, SavesADownloadUnderItsSafeNameWithItsExtension) {
  AssignedScreens screens;
  screens.cards = [](const ScriptedAssignedProjectStore::Call&) {
    return AssignedProjectCard::fromJson(assignedCardJson(
        {}, {withMember(sharedDocumentJson(1), "currentVersion",
                        versionJson(1, "plan bytes", "image/jpeg", "verified", "kotlownia.przed.jpg"))}));
  };
  screens.start();
  // Scripted before the tap, because the dialog is requested as part of handling it.
  screens.picker->answerSave("kotlownia.przed.jpg");
  screens.tapBelow("assigned-document-download-" + documentUuidOf(1));
  ASSERT_EQ(screens.documents->downloads.size(), 1u);
  EXPECT_EQ(screens.documents->downloads[0].versionId, versionUuidOf(1));
  ASSERT_EQ(screens.picker->savedFiles().size(), 1u);
  const kit::SaveFileOptions& save = screens.picker->savedFiles()[0].options;
  EXPECT_EQ(save.suggestedName, "kotlownia.przed.jpg");
  ASSERT_EQ(save.filters.size(), 1u);
  EXPECT_EQ(save.filters[0].extensions, std::vector<std::string>{"jpg"});
  EXPECT_EQ(screens.picker->savedFiles()[0].contents, "plan bytes");
  EXPECT_FALSE(screens.has("assigned-project-busy"));
  EXPECT_FALSE(screens.has("assigned-project-message"));
}

TEST(AssignedProjectPage, AVersionThatIsNotVerifiedIsNeverFetched) {
  AssignedScreens screens;
  screens.cards = [](const ScriptedAssignedProjectStore::Call&) {
    // Past the reader (which refuses such a card): the page's own guard.
    AssignedProjectCard card = assignedCardOf();
    // Two separate reasons to refuse: the first document has a version that is not verified, the
    // second has no version at all.
    card.documents[0].currentVersion->verified = false;
    card.documents[1].currentVersion.reset();
    return card;
  };
  screens.start();
  // Both buttons are enabled, since nothing is busy, so these taps do reach the download method
  // and its opening check has to stop them.
  screens.tapBelow("assigned-document-download-" + documentUuidOf(1));
  screens.tapBelow("assigned-document-download-" + documentUuidOf(2));
  EXPECT_TRUE(screens.documents->downloads.empty());
  // The check comes before the busy flag is set, so a refused tap must not leave the progress bar
  // behind.
  EXPECT_FALSE(screens.has("assigned-project-busy"));
}

// Covers a refusal, which has its own text, and two other failures that share the general one.
TEST(AssignedProjectPage, ShowsDownloadFailuresUnderTheListsWhichStayUsable) {
  const struct {
    const char* name;
    std::exception_ptr error;
    const char* shown;
  } cases[] = {
      {"a refusal", std::make_exception_ptr(ProjectDocumentFailure("project_documents.access_denied")),
       "denied"},
      {"an unconfirmed transfer",
       std::make_exception_ptr(ProjectDocumentFailure("project_documents.unconfirmed")), "downloadFailed"},
      {"a transport fault", std::make_exception_ptr(kit::TimeoutError("timeout")), "downloadFailed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssignedScreens screens;
    const std::exception_ptr error = c.error;
    screens.documents->onDownload = [error](const ProjectDocumentVersion&) {
      return kit::Future<ProjectDocumentDownload>::failed(error);
    };
    screens.start();
    screens.tapBelow("assigned-document-download-" + documentUuidOf(1));
    EXPECT_EQ(screens.textAt("assigned-project-message"), documentsText(c.shown));
    // The fetch fails before the picker is reached, so no save dialog may have been requested.
    EXPECT_TRUE(screens.picker->saveRequests().empty());
    // The other row's button being enabled proves that the busy flag was cleared after the
    // failure.
    EXPECT_TRUE(screens.enabled("assigned-document-download-" + documentUuidOf(2)));
  }
}

TEST(AssignedProjectPage, OneDownloadAtATimeAndARefreshDropsItsOutcome) {
  AssignedScreens screens;
  screens.cards = [](const ScriptedAssignedProjectStore::Call&) {
    // The next work cursor is there so that the paging button exists and can be seen disabled
    // during a download.
    return AssignedProjectCard::fromJson(
        assignedCardJson(tasks(1, 50), sharedDocuments(1, 2), Json(workUuidOf(50)), nullptr));
  };
  // Leaves the download waiting until the test completes it, so the busy state can be observed and
  // the refresh can come in between.
  kit::Completer<ProjectDocumentDownload> held;
  screens.documents->onDownload = [held](const ProjectDocumentVersion&) { return held.future(); };
  screens.start();
  screens.tapBelow("assigned-document-download-" + documentUuidOf(1));
  EXPECT_TRUE(screens.has("assigned-project-busy"));
  EXPECT_FALSE(screens.enabled("assigned-document-download-" + documentUuidOf(2)));
  EXPECT_FALSE(screens.enabled("assigned-work-more"));

  screens.tap("assigned-project-refresh");
  // The bar disappears although the transfer is still open, because the refresh itself clears the
  // busy flag.
  EXPECT_FALSE(screens.has("assigned-project-busy"));
  // The bytes arrive after the refresh. The download's ticket is no longer the latest, so neither
  // a dialog nor a message may follow.
  held.complete(ProjectDocumentDownload{.bytes = "plan bytes", .safeFileName = "plan.pdf"});
  screens.tester->pumpAndSettle();
  EXPECT_TRUE(screens.picker->saveRequests().empty());
  EXPECT_FALSE(screens.has("assigned-project-message"));
  EXPECT_TRUE(screens.enabled("assigned-document-download-" + documentUuidOf(2)));
}

// Nothing is refreshed here, so the download's ticket stays the latest and the scope stays
// current. What prevents the save is the second reading of the capability keys after the await.
TEST(AssignedProjectPage, SavesNothingWhenTheRightIsWithdrawnDuringTheDownload) {
  AssignedScreens screens;
  kit::Completer<ProjectDocumentDownload> held;
  screens.documents->onDownload = [held](const ProjectDocumentVersion&) { return held.future(); };
  screens.start();
  screens.tapBelow("assigned-document-download-" + documentUuidOf(1));
  // The right is withdrawn while the bytes travel: the card is refused, and nothing is saved.
  screens.tester->container().read(screens.keys.notifier())->setState({"technicians.self_service"});
  screens.tester->pumpAndSettle();
  held.complete(ProjectDocumentDownload{.bytes = "plan bytes", .safeFileName = "plan.pdf"});
  screens.tester->pumpAndSettle();
  EXPECT_TRUE(screens.picker->saveRequests().empty());
  // The page reports an unavailable card and not a stale scope: losing the key blocks the card
  // while the scope remains the same.
  EXPECT_EQ(screens.textAt("assigned-project-failure"), projectsText("assignedUnavailable"));
}

TEST(AssignedProjectPage, AStaleScopeShowsDenied) {
  AssignedScreens screens;
  screens.start();
  // Moves the session to another organization while the page keeps the scope it was opened with,
  // so the two no longer match.
  screens.tester->container()
      .read(screens.context.notifier())
      ->setState(projects::testing::projectContext("member", kOtherOrg));
  screens.tester->pumpAndSettle();
  EXPECT_EQ(screens.textAt("assigned-project-denied"), projectsText("denied"));
  // The denied view has an app bar without actions, so a stale page cannot be refreshed from
  // there.
  EXPECT_FALSE(screens.has("assigned-project-refresh"));
}

}  // namespace
}  // namespace talvaris::project_documents
