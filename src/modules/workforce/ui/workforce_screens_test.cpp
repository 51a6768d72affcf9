// The workforce screens as a user meets them: what the page shows by the person's capabilities, the list's
// paging and filter, the edit dialog's payloads, search, jobs and pending write, and the invitation
// dialog's proposal and its held bind call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/app_user.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/testing/fake_party_directory.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"
#include "src/modules/workforce/testing/workforce_screen_world.h"
#include "src/modules/workforce/texts/workforce_keyed_texts.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/worker_edit_dialog.h"
#include "src/modules/workforce/ui/worker_invitation_dialog.h"
#include "src/modules/workforce/ui/workforce_page.h"
#include "src/organizations/scope_record.h"
#include "src/platform/membership_role.h"

namespace talvaris::workforce {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::kOrg;
using testing::kOtherOrg;
using testing::pageOf;
using testing::Screen;
using testing::workerFrom;
using testing::workerJson;
using testing::workerOf;
using testing::workerUuidOf;
using testing::WorkforceScreens;

// Looks a text up by key in English, so an expectation names the key and not the wording. The
// result is copied into a std::string within the same expression, while the temporary
// WorkforceTexts still exists, so the caller owns its characters.
std::string b5(std::string_view key) {
  return std::string(WorkforceTexts("en").text(key));
}

// Builds the answer of a successful create call: outcome created, mail sent, organization kOrg.
// Tests that need another outcome call this first and then overwrite the outcome field, as the
// resend and the already-pending tests do.
AccessInvitationCreateResult createdInvitation(const std::string& id) {
  AccessInvitationCreateResult result;
  result.outcome = AccessInvitationCreateOutcome::created;
  result.deliveryState = AccessInvitationDeliveryState::sent;
  result.invitationId = InvitationId::require(id);
  result.organizationId = OrganizationId::require(kOrg);
  return result;
}

// The scope argument goes unused because WorkforcePage is made without arguments, unlike the
// dialogs, which get the scope passed in by their openers.
Screen pageScreen() {
  return [](const WorkforceScope&) -> WidgetPtr { return make<WorkforcePage>(); };
}

// A page with one button that opens a dialog and keeps its answer.
struct DialogOutcome {
  // Kept apart from saved, because saved is empty both while the dialog is still open and when it
  // closed without an answer. This flag turns true as soon as the dialog's future has completed,
  // whatever it returned.
  bool answered = false;
  // Holds what showWorkerEditDialog returned: true after a save, false after a cancel. The
  // invitation helper leaves it unset, since that dialog returns no value.
  std::optional<bool> saved;
  // Filled through the onSaved callback, not from the dialog's return value, so a test can check
  // the worker the dialog reported as well as the plain yes or no.
  std::optional<OrganizationWorker> worker;
};
// Runs as a coroutine that stays suspended for as long as the dialog is open. Everything but the
// context is therefore taken by value, so the arguments live in the coroutine frame. The context
// is a reference and must outlive the call.
kit::Future<void> openEdit(kit::ui::BuildContext& context, WorkforceScope scope, std::string command,
                           std::optional<OrganizationWorker> worker, std::shared_ptr<DialogOutcome> outcome) {
  // Captures the shared pointer by value, so the outcome stays alive for the callback even if the
  // test has already dropped its own pointer.
  WorkerSaved onSaved = [outcome](const OrganizationWorker& w) { outcome->worker = w; };
  std::optional<bool> saved = co_await showWorkerEditDialog(context, std::move(scope), std::move(command),
                                                            std::move(worker), std::move(onSaved));
  outcome->saved = saved;
  outcome->answered = true;
}
// The counterpart of openEdit for the invitation dialog. There is no result to keep, so answered
// is the one sign a test gets that the dialog has closed; what was sent is read from the recorded
// calls.
kit::Future<void> openInvitation(kit::ui::BuildContext& context, WorkforceScope scope,
                                 OrganizationWorker worker, std::shared_ptr<DialogOutcome> outcome) {
  co_await showWorkerInvitationDialog(context, std::move(scope), std::move(worker));
  outcome->answered = true;
}
// Turns an open function into a screen with a single button keyed "open". The dialog then starts
// from a real context below the app, with the scope that was current when the screen was built,
// just as a page would start it.
Screen opener(std::function<void(kit::ui::BuildContext&, const WorkforceScope&)> open) {
  return [open](const WorkforceScope& scope) -> WidgetPtr {
    return make<kit::ui::Builder>([open, scope](kit::ui::BuildContext& context) -> WidgetPtr {
      // The handler captures a pointer by value, so it works with the context the builder was
      // given and not with a copy of it. The pointer may be used only while that button is on the
      // screen.
      kit::ui::BuildContext* at = &context;
      return kit::ui::keyed<material::TextButton>(
          Key("open"), "open", material::ButtonOptions{.onPressed = [open, at, scope] { open(*at, scope); }});
    });
  };
}
// Captures command, worker and outcome by copy, because the press comes long after this function
// has returned. Each press passes fresh copies on to openEdit, so the captured ones stay usable
// for another press.
Screen editOpener(std::string command, std::optional<OrganizationWorker> worker,
                  std::shared_ptr<DialogOutcome> outcome) {
  return opener([=](kit::ui::BuildContext& context, const WorkforceScope& scope) {
    // A press handler returns nothing and cannot wait for the dialog, so the coroutine is spawned
    // and left to run. Its progress is visible to the test only through the shared outcome.
    kit::spawn(openEdit(context, scope, command, worker, outcome));
  });
}
Screen invitationOpener(OrganizationWorker worker, std::shared_ptr<DialogOutcome> outcome) {
  return opener([=](kit::ui::BuildContext& context, const WorkforceScope& scope) {
    kit::spawn(openInvitation(context, scope, worker, outcome));
  });
}

// Names just the worker; the other members of the write result keep their defaults. Pushed as the
// answer of both the edit commands and the invitation bind.
WorkerWriteResult savedAs(const OrganizationWorker& worker) {
  return WorkerWriteResult{.worker = worker};
}

// --- The page -----------------------------------------------------------------------------------------

TEST(WorkforcePageScreen, ShowsTheListOrTheOwnPageAndTheActionsByThePersonsCapabilities) {
  // One person and what the page must show them. The role and keys go in; the five flags are the
  // expected result, and list also decides whether the list or the own page is looked for.
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool list, add, edit, archive, invite;
  };
  const Row rows[] = {
      {"the owner may do everything", "owner", {}, true, true, true, true, true},
      {"a viewer only reads", "member", {"technicians.view"}, true, false, false, false, false},
      {"a manager edits but does not invite",
       "member",
       {"technicians.view", "technicians.manage"},
       true,
       true,
       true,
       false,
       false},
      {"an archiver archives",
       "member",
       {"technicians.view", "technicians.archive"},
       true,
       false,
       false,
       true,
       false},
      {"a worker sees only the own page",
       "member",
       {"technicians.self_service"},
       false,
       false,
       false,
       false,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new app for each row, so no open row, recorded call or capability carries over from the
    // person before.
    WorkforceScreens app;
    app.startKeys = row.keys;
    app.repository->listResults.fallback = pageOf({workerOf(1)});
    // An answer that arrives but holds no role card. The own page must then show its empty state,
    // which is what the workforce-self-empty key stands for. The list answer above is set in the
    // same way for every row, and the page chooses which one it reads.
    app.operations->selfResults.fallback = std::optional<WorkerRoleCard>();
    app.start(pageScreen(), row.role);
    EXPECT_EQ(app.has("worker-" + workerUuidOf(1)), row.list);
    // Exactly one of the two views may appear: the same flag is expected here in its negated form.
    EXPECT_EQ(app.has("workforce-self-empty"), !row.list);
    EXPECT_EQ(app.has("worker-add"), row.add);
    // The own page has no worker row to expand, so the checks below would fail on their first tap.
    if (!row.list) continue;
    // The note must be hidden before the tap. Without this check, finding it afterwards would not
    // show that expanding the row is what reveals it.
    EXPECT_FALSE(app.shows("Prawo jazdy kat. B"));
    app.tap("worker-expand-" + workerUuidOf(1));
    // Expanded: the working relationship, the job functions, the notes, then the actions.
    EXPECT_TRUE(app.shows(b5("workforceRelationemployee")));
    EXPECT_TRUE(app.shows("Technik"));
    EXPECT_TRUE(app.shows("Prawo jazdy kat. B"));
    EXPECT_TRUE(app.has("worker-card-" + workerUuidOf(1)));
    // Comparing presence with the flag tests both directions: a granted action must be there, and
    // an action that is not granted must be absent, not merely disabled.
    EXPECT_EQ(app.has("worker-edit-" + workerUuidOf(1)), row.edit);
    EXPECT_EQ(app.has("worker-archive-" + workerUuidOf(1)), row.archive);
    EXPECT_EQ(app.has("worker-invite-" + workerUuidOf(1)), row.invite);
  }
}

TEST(WorkforcePageScreen, PagesOverCursorsAndTheArchivedFilterStartsAgainAtTheFirstPage) {
  WorkforceScreens app;
  // Queued answers are used up in order before the fallback: the first read gets workers 1 to 50
  // with more to follow, the second gets worker 51 alone, and the read after the filter gets the
  // fallback.
  app.repository->listResults.push(testing::fullPage(1, true));
  app.repository->listResults.push(pageOf({workerOf(51)}));
  app.repository->listResults.fallback = pageOf({workerOf(1)});
  app.start(pageScreen());
  ASSERT_TRUE(app.has("workforce-next"));
  // On the first page there is nothing to go back to; on the last page, below, there is nothing to
  // go on to. The two buttons are checked on both pages.
  EXPECT_FALSE(app.has("workforce-previous"));
  app.tap("workforce-next");
  EXPECT_TRUE(app.has("worker-" + workerUuidOf(51)));
  ASSERT_TRUE(app.has("workforce-previous"));
  EXPECT_FALSE(app.has("workforce-next"));
  // Tapped while page two is open. A page that kept its position would ask for archived workers
  // after worker 50 and skip the first fifty.
  app.tap("workforce-include-archived");
  const std::vector<testing::ListCall>& calls = app.repository->listCalls;
  // One read for the start, one for the next page and one for the filter. The size is asserted
  // before the elements are indexed.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].afterId, std::nullopt);
  // The cursor is the last worker of the page just shown: the first page ends at worker 50, so the
  // second read asks for what comes after 50.
  EXPECT_EQ(calls[1].afterId, std::optional<WorkerId>(WorkerId::require(workerUuidOf(50))));
  EXPECT_EQ(calls[2].afterId, std::nullopt);
  EXPECT_TRUE(calls[2].includeArchived);
  // The way back is forgotten together with the cursor, because the earlier pages belonged to the
  // unfiltered list.
  EXPECT_FALSE(app.has("workforce-previous"));
  for (const testing::ListCall& call : calls) EXPECT_EQ(call.organizationId, kOrg);
}

TEST(WorkforcePageScreen, TheSubtitleJoinsStateAccountAndInvitationWithDots) {
  WorkforceScreens app;
  kit::Json linked = testing::linkedWorkerJson(2);
  // Worker 2 gets all three parts: an account from the linked JSON, a pending invitation here, and
  // an archived date added just before it is served. Worker 1 keeps its defaults and so has no
  // third part.
  linked = testing::with(testing::with(linked, "invitationId", testing::invitationUuidOf(1)),
                         "invitationState", "pending");
  app.repository->listResults.fallback =
      pageOf({workerOf(1), workerFrom(testing::with(linked, "archivedAt", "2026-03-05T10:00:00Z"))});
  app.start(pageScreen());
  // No invitation means no third part and no trailing dot: the text ends after the account part.
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("worker-subtitle-" + workerUuidOf(1)))),
            b5("workforceActive") + " · " + b5("workforceNoAccount"));
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("worker-subtitle-" + workerUuidOf(2)))),
            b5("workforceArchived") + " · " + b5("workforceAccountLinked") + " · " +
                WorkerJourneyStrings::forLanguage("en").invitationStatus("pending"));
}

TEST(WorkforcePageScreen, AFailedListOffersARetryThatReadsAgain) {
  WorkforceScreens app;
  // The failure is queued first and the page second, so the first read fails and the read after
  // the retry tap succeeds.
  app.repository->listResults.fail(WorkforceFailure("workforce.unavailable"));
  app.repository->listResults.push(pageOf({workerOf(3)}));
  app.start(pageScreen());
  ASSERT_TRUE(app.has("workforce-failure"));
  app.tap("workforce-retry");
  EXPECT_TRUE(app.has("worker-" + workerUuidOf(3)));
  // Two reads in all, the failed one and the one after the tap: the page must not repeat a failed
  // read by itself.
  EXPECT_EQ(app.repository->listCalls.size(), 2u);
}

TEST(WorkforcePageScreen, AnotherOrganizationStartsANewListOnItsFirstPageWithoutTheFilter) {
  WorkforceScreens app;
  app.repository->listResults.push(testing::fullPage(1, true));
  app.repository->listResults.push(testing::fullPage(51, true));
  // Worker 200 lies outside both pages of the first organization, so seeing it proves that the
  // list on the screen came from the new organization's read.
  app.repository->listResults.fallback = pageOf({workerOf(200, kOtherOrg)});
  app.start(pageScreen());
  app.tap("workforce-next");
  // The switch happens on page two. The last read must therefore drop the cursor as well as change
  // the organization; a cursor from one organization means nothing in another.
  app.switchOrganization();
  EXPECT_TRUE(app.has("worker-" + workerUuidOf(200)));
  EXPECT_FALSE(app.has("workforce-previous"));
  const testing::ListCall& last = app.repository->listCalls.back();
  EXPECT_EQ(last.organizationId, kOtherOrg);
  EXPECT_EQ(last.afterId, std::nullopt);
  EXPECT_FALSE(last.includeArchived);
}

TEST(WorkforcePageScreen, AnOldListReloadsAndOpensNothingAfterTheOrganizationChanged) {
  WorkforceScreens app;
  app.repository->listResults.push(pageOf({workerOf(1)}));
  app.repository->listResults.fallback = pageOf({workerOf(200, kOtherOrg)});
  app.start(pageScreen());
  app.tap("worker-add");
  // Makes sure that the add dialog is really open before the switch, as the check that it is gone
  // would otherwise pass without testing anything.
  ASSERT_TRUE(app.has("worker-save"));
  app.switchOrganization();
  EXPECT_FALSE(app.has("worker-save"));
  // The comparison yields 0 or 1, so the sum counts the reads made for the other organization.
  std::size_t otherLists = 0;
  for (const testing::ListCall& call : app.repository->listCalls)
    otherLists += call.organizationId == kOtherOrg;
  // One read is the new list's own first page. A second one would mean that the old list took the
  // closing of its dialog as a reason to reload, now against the new organization.
  EXPECT_EQ(otherLists, 1u);
  // No single worker was read either, so the closed dialog led to no follow-up in the organization
  // that is now current.
  EXPECT_TRUE(app.repository->getCalls.empty());
  EXPECT_TRUE(app.has("worker-" + workerUuidOf(200)));
}

TEST(WorkforcePageScreen, ACreatedWorkerOpensOnItsPageAndTheListReloads) {
  WorkforceScreens app;
  const PartyProjection person = PartyProjection::fromJson(testing::personJson(7));
  // Answers with person 7 whatever was asked, which is why the test can press search further down
  // without typing a query.
  app.parties->onFindVisible = [&](const talvaris::parties::testing::RecordedSearch&) {
    return kit::Future<std::vector<PartyProjection>>::ready({person});
  };
  app.repository->listResults.fallback = pageOf({workerOf(1)});
  // The saved worker has to be number 7 again, because the page opens the worker returned by the
  // save and the role card prepared below belongs to that id.
  app.repository->commandResults.push(savedAs(workerOf(7)));
  app.operations->roleCardResults.fallback = WorkerRoleCard::fromJson(
      testing::roleCardJson(7), OrganizationId::require(kOrg), WorkerId::require(workerUuidOf(7)));
  // The opened worker page also reads time entries and assignments. Empty pages answer those
  // reads, so it can settle on the role card alone.
  app.operations->timeResults.fallback = WorkforceOperationsPage<WorkforceTimeEntry>{};
  app.operations->assignmentResults.fallback = WorkforceOperationsPage<WorkforceAssignment>{};
  app.start(pageScreen());
  // Counted before the save, so the later check asks only that at least one more read followed and
  // does not depend on how many the start needed.
  const std::size_t listed = app.repository->listCalls.size();
  app.tap("worker-add");
  app.tap("worker-search-button");
  app.tap("worker-result-" + person.ref.id().value());
  app.tap("worker-save");
  EXPECT_GT(app.repository->listCalls.size(), listed);
  ASSERT_EQ(app.operations->roleCardCalls.size(), 1u);
  // The fake records a role card read as organization, slash, worker id. One comparison thus
  // checks both that the right worker opened and that it was read in the current organization.
  EXPECT_EQ(app.operations->roleCardCalls[0], std::string(kOrg) + "/" + workerUuidOf(7));
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("worker-card-name"))), "Osoba 7");
}

// --- The edit dialog ----------------------------------------------------------------------------------

TEST(WorkerCommandPayload, SendsThePersonByHowItWasChosenAndTheNameOnlyWhenItChanged) {
  const OrganizationWorker worker = workerOf(1);
  const PartyProjection picked = PartyProjection::fromJson(testing::personJson(7));
  struct Row {
    const char* name;
    const char* command;
    // Applied on top of the prefilled form values in the loop, so each row states just what the
    // user changed.
    std::function<void(WorkerFormValues&)> change;
    std::vector<std::string> present;
    // Checked as strictly as the present keys: a payload that names both an existing person and a
    // new one would be ambiguous, so the keys of the other way must not appear.
    std::vector<std::string> absent;
  };
  const Row rows[] = {
      {"a picked person",
       "create",
       [&](WorkerFormValues& v) { v.selectedParty = picked; },
       {"partyId", "partyRevision", "collaborationType", "jobFunctions", "roleDetails", "localNotes"},
       {"personFields", "partyFields"}},
      {"a new person",
       "create",
       [](WorkerFormValues& v) { v.name = "  Nowa Osoba "; },
       {"personFields", "collaborationType"},
       {"partyId", "partyRevision", "partyFields"}},
      {"an update without a new name",
       "update",
       [](WorkerFormValues&) {},
       {"collaborationType", "jobFunctions"},
       {"partyFields", "expectedPartyRevision", "personFields", "partyId"}},
      {"an update with a new name",
       "update",
       [](WorkerFormValues& v) { v.name = "Osoba Zmieniona"; },
       {"partyFields", "expectedPartyRevision"},
       {"personFields", "partyId"}},
      {"a restore", "restore", [](WorkerFormValues& v) { v.name = "ignored"; }, {}, {"collaborationType"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkerFormValues values;
    // Starts from the worker's present name. An update that leaves it alone therefore has equal
    // names and sends no partyFields, while the row that sets another name does.
    values.name = worker.displayName;
    // The spaces around the name here, and around the day below, are there to be trimmed: "
    // Technik " must leave as "Technik" and " 2026-03-01 " as "2026-03-01".
    values.jobs = {{"technician", " Technik "}};
    values.startsOn = " 2026-03-01 ";
    row.change(values);
    // A create has no worker yet; update and restore get the stored one, which is what a changed
    // name is compared with.
    const std::optional<OrganizationWorker> w =
        std::string(row.command) == "create" ? std::nullopt : std::optional<OrganizationWorker>(worker);
    const kit::Json payload = workerCommandPayload(row.command, values, w);
    for (const std::string& key : row.present) EXPECT_TRUE(payload.contains(key)) << key;
    for (const std::string& key : row.absent) EXPECT_FALSE(payload.contains(key)) << key;
    // A restore is not a form save, so these checks apply just to the payloads that carry the
    // form's fields.
    if (payload.contains("jobFunctions")) {
      EXPECT_EQ(payload["jobFunctions"][0]["displayName"].asString(), "Technik");
      EXPECT_EQ(payload["roleDetails"]["startsOn"].asString(), "2026-03-01");
      // Two kinds of empty: a contact e-mail left blank is sent as null, while blank notes are
      // sent as an empty string.
      EXPECT_TRUE(payload["roleDetails"]["contactEmail"].isNull());
      EXPECT_EQ(payload["localNotes"].asString(), "");
    }
  }
  WorkerFormValues named;
  named.name = "  Nowa Osoba ";
  EXPECT_EQ(workerCommandPayload("create", named, std::nullopt)["personFields"]["displayName"].asString(),
            "Nowa Osoba");
  named.name = "Osoba Zmieniona";
  const kit::Json renamed = workerCommandPayload("update", named, worker);
  EXPECT_EQ(renamed["partyFields"]["displayName"].asString(), "Osoba Zmieniona");
  // The person has a revision of their own. This value comes from the party reference and not from
  // the worker's revision, which travels separately as the command's expectedRevision.
  EXPECT_EQ(renamed["expectedPartyRevision"].asInt(), worker.party.ref.revision());
}

TEST(WorkerCommandPayload, ACustomJobKeyIsThirtyTwoLowerCaseHexDigitsAfterItsPrefix) {
  const std::string key = newCustomJobKey();
  // Seven characters of prefix and 32 digits make 39. It is an assertion, since substr(7) below
  // throws if the key is shorter than its prefix.
  ASSERT_EQ(key.size(), 7u + 32u);
  EXPECT_EQ(key.substr(0, 7), "custom_");
  for (char c : key.substr(7)) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << key;
  // Two calls must differ, or two custom jobs added in one form would share a key.
  EXPECT_NE(newCustomJobKey(), key);
}

TEST(WorkerEditDialogScreen, ACreateAsksForASearchFirstThenSendsThePickedPerson) {
  WorkforceScreens app;
  const PartyProjection person = PartyProjection::fromJson(testing::personJson(7));
  app.parties->onFindVisible = [&](const talvaris::parties::testing::RecordedSearch&) {
    return kit::Future<std::vector<PartyProjection>>::ready({person});
  };
  // A single answer is enough: the first save is refused in the dialog and must not reach the
  // repository, so this one is still there for the second save.
  app.repository->commandResults.push(savedAs(workerOf(7)));
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener("create", std::nullopt, outcome));
  app.tap("open");
  // A name alone could create a second record of a person who already exists, so a save before any
  // search is refused with a text and nothing is sent.
  app.type("worker-name", "Ktoś Nowy");
  app.tap("worker-save");
  EXPECT_TRUE(app.shows(b5("workforceSearchFirst")));
  EXPECT_TRUE(app.repository->commandCalls.empty());
  app.type("worker-search", "  Osoba ");
  app.tap("worker-search-button");
  ASSERT_EQ(app.parties->searches.size(), 1u);
  // The query is trimmed before it leaves the dialog: "  Osoba " is searched as "Osoba".
  EXPECT_EQ(app.parties->searches[0].query, "Osoba");
  app.tap("worker-result-" + person.ref.id().value());
  app.tap("worker-job-technician");
  app.tap("worker-save");
  ASSERT_EQ(app.repository->commandCalls.size(), 1u);
  const testing::WorkerCommandCall& call = app.repository->commandCalls[0];
  EXPECT_EQ(call.command, "create");
  // There is no stored worker to compare with, so a create sends revision 0 and, below, no worker
  // id.
  EXPECT_EQ(call.expectedRevision, 0);
  EXPECT_EQ(call.workerId, std::nullopt);
  EXPECT_EQ(call.payload["partyId"].asString(), person.ref.id().value());
  EXPECT_EQ(call.payload["jobFunctions"][0]["key"].asString(), "technician");
  // An offered job is sent with its fixed key and with the label shown in the user's language.
  EXPECT_EQ(call.payload["jobFunctions"][0]["displayName"].asString(), b5("workforceJobtechnician"));
  // The dialog closed by itself after the save. It reported the result twice, as the returned true
  // and as the worker handed to the callback.
  EXPECT_TRUE(outcome->answered);
  EXPECT_EQ(outcome->saved, std::optional<bool>(true));
  ASSERT_TRUE(outcome->worker);
  EXPECT_EQ(outcome->worker->workerId, workerUuidOf(7));
}

TEST(WorkerEditDialogScreen, OnlyTheLatestSearchWritesItsResults) {
  WorkforceScreens app;
  // One completer for each search, in the order the searches started. The test decides when each
  // is answered, and so can answer the second before the first.
  std::vector<kit::Completer<std::vector<PartyProjection>>> held;
  app.parties->onFindVisible = [&](const talvaris::parties::testing::RecordedSearch&) {
    held.emplace_back();
    return held.back().future();
  };
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener("create", std::nullopt, outcome));
  app.tap("open");
  app.type("worker-search", "a");
  // The search button is tapped and one frame pumped, with the answer still held open. Entering
  // the second search now gives the overlap that the test needs.
  ASSERT_TRUE(app.tester->tap(find::byKey(Key("worker-search-button"))));
  app.tester->pump();
  ASSERT_EQ(held.size(), 1u);
  // A second search by enter while the first runs.
  ASSERT_TRUE(app.tester->submitText(find::semanticsId("worker-search")));
  app.tester->pump();
  ASSERT_EQ(held.size(), 2u);
  const PartyProjection late = PartyProjection::fromJson(testing::personJson(8));
  const PartyProjection latest = PartyProjection::fromJson(testing::personJson(9));
  // The newer search answers first, the older one afterwards. A dialog that wrote every answer as
  // it came would end up showing person 8; it has to remember which search is the latest and drop
  // the other.
  held[1].complete({latest});
  app.tester->pumpAndSettle();
  held[0].complete({late});
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.has("worker-result-" + latest.ref.id().value()));
  EXPECT_FALSE(app.has("worker-result-" + late.ref.id().value()));
}

TEST(WorkerEditDialogScreen, ATypedCustomJobIsAddedOnSaveAndASameNamedOneAddsNothing) {
  WorkforceScreens app;
  app.repository->commandResults.push(savedAs(workerOf(1)));
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener("update", workerOf(1), outcome));
  app.tap("open");
  // The worker holds "Technik"; the same name in other letters adds nothing and only clears the field.
  app.type("worker-custom-job", "TECHNIK");
  // The comparison with the jobs already held ignores letter case, so "TECHNIK" counts as the
  // existing "Technik" and no second job appears.
  app.tap("worker-add-job");
  EXPECT_FALSE(app.shows("TECHNIK"));
  // Typed but not added with the button. The save itself must pick up what is still in the field,
  // or the user's last entry would be lost without notice.
  app.type("worker-custom-job", "Spawacz");
  app.tap("worker-save");
  ASSERT_EQ(app.repository->commandCalls.size(), 1u);
  const kit::Json& jobs = app.repository->commandCalls[0].payload["jobFunctions"];
  // The worker's own job and the one typed last. A third entry would mean that "TECHNIK" had been
  // added after all.
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0]["key"].asString(), "technician");
  EXPECT_EQ(jobs[1]["displayName"].asString(), "Spawacz");
  EXPECT_EQ(jobs[1]["key"].asString().substr(0, 7), "custom_");
  // The name was not touched, so an edit of the jobs must not write to the person's record.
  EXPECT_FALSE(app.repository->commandCalls[0].payload.contains("partyFields"));
  // The revision the dialog was opened with, so that the repository can refuse the save if the
  // worker has changed since then.
  EXPECT_EQ(app.repository->commandCalls[0].expectedRevision, 4);
}

// Two jobs added and one of them removed again, by its remove button or its chip: the save carries the
// worker's own job and the other added one, nothing else.
TEST(WorkerEditDialogScreen, RemovingOneOfTwoAddedJobsSavesTheOther) {
  // The same job can be taken away in two places, and both must leave the same list behind.
  for (const char* removal : {"worker-remove-job-serviceman", "worker-job-serviceman"}) {
    SCOPED_TRACE(removal);
    WorkforceScreens app;
    app.repository->commandResults.push(savedAs(workerOf(1)));
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(editOpener("update", workerOf(1), outcome));
    app.tap("open");
    app.tap("worker-job-serviceman");
    app.tap("worker-job-warehouse");
    // Present only because the chip was tapped: this shows that the job was added, so the later
    // absence is the work of the removal.
    ASSERT_TRUE(app.has("worker-remove-job-serviceman"));
    app.tap(removal);
    EXPECT_FALSE(app.has("worker-remove-job-serviceman"));
    app.tap("worker-save");
    ASSERT_EQ(app.repository->commandCalls.size(), 1u);
    std::vector<std::string> keys;
    for (const kit::Json& job : app.repository->commandCalls[0].payload["jobFunctions"].elements())
      keys.emplace_back(job["key"].asString());
    // Order counts as well as content: the worker's own job comes first, then the added ones.
    // Technician, serviceman and warehouse without serviceman leave technician and warehouse.
    EXPECT_EQ(keys, (std::vector<std::string>{"technician", "warehouse"}));
  }
}

TEST(WorkerEditDialogScreen, AnEmploymentFormOutsideTheOfferedOnesOpensAsOther) {
  WorkforceScreens app;
  app.repository->commandResults.push(savedAs(workerOf(1)));
  // Replaces the whole roleDetails object, so all five fields are given again; only the employment
  // form has a value, and it is one that the dialog does not offer.
  kit::Json json = testing::with(workerJson(1), "roleDetails",
                                 kit::Json{{"contactEmail", nullptr},
                                           {"contactPhone", nullptr},
                                           {"employmentForm", "staż"},
                                           {"startsOn", nullptr},
                                           {"endsOn", nullptr}});
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener("update", workerFrom(json), outcome));
  app.tap("open");
  ASSERT_TRUE(app.has("worker-employment-other"));
  // The stored text must show up in the free field. Opening the dialog must not lose a value
  // merely because no offered choice matches it.
  EXPECT_TRUE(app.shows("staż"));
  ASSERT_TRUE(app.tester->tap(find::semanticsId("worker-employment-form")));
  app.tester->pumpAndSettle();
  // The choice is picked by its visible label, while the payload checked at the end carries the
  // code "b2b".
  app.tapText(std::string(WorkerJourneyStrings::forLanguage("en").text("b2b")));
  EXPECT_FALSE(app.has("worker-employment-other"));
  app.tap("worker-save");
  ASSERT_EQ(app.repository->commandCalls.size(), 1u);
  // The chosen form replaces the stored free text completely; nothing of the old value may come
  // along from the field that has disappeared.
  EXPECT_EQ(app.repository->commandCalls[0].payload["roleDetails"]["employmentForm"].asString(), "b2b");
}

TEST(WorkerEditDialogScreen, BadDaysAreRefusedBeforeAnythingIsSent) {
  // Four different faults: a month that does not exist, a day that February does not have, an end
  // one day before its start, and a day not written as year, month, day. The second row shows that
  // the end is checked even without a start.
  const std::pair<const char*, const char*> rows[] = {
      {"2026-13-01", ""}, {"", "2026-02-30"}, {"2026-03-10", "2026-03-09"}, {"1.3.2026", ""}};
  for (const auto& [starts, ends] : rows) {
    SCOPED_TRACE(std::string(starts) + " / " + ends);
    WorkforceScreens app;
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(editOpener("update", workerOf(1), outcome));
    app.tap("open");
    app.tap("worker-optional");
    app.type("worker-role-startsOn", starts);
    app.type("worker-role-endsOn", ends);
    app.tap("worker-save");
    EXPECT_TRUE(app.shows(b5("workforceInvalid")));
    // The refusal comes from the dialog's own check: no command reached the repository, so no
    // answer had to be queued for it.
    EXPECT_TRUE(app.repository->commandCalls.empty());
  }
}

TEST(WorkerEditDialogScreen, AnUnconfirmedSaveRepeatsTheSameRequestUntilADefiniteAnswer) {
  WorkforceScreens app;
  // Three saves, three answers: one that leaves the result open, one that settles it as refused,
  // and one success.
  app.repository->commandResults.fail(WorkforceFailure("workforce.unavailable"));
  app.repository->commandResults.fail(WorkforceFailure("workforce.revision_conflict"));
  app.repository->commandResults.push(savedAs(workerOf(1)));
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener("update", workerOf(1), outcome));
  app.tap("open");
  app.type("worker-notes", "Nowa notatka");
  app.tap("worker-save");
  // Unavailable does not tell whether the write took place. The dialog therefore holds on to the
  // request and offers to send the same one again.
  EXPECT_TRUE(app.shows(b5("workforceUnconfirmed")));
  EXPECT_TRUE(app.shows(b5("workforceRetrySame")));
  // The fields are locked while a request is open. If they could be edited, the repeat would carry
  // other content under the same request id.
  EXPECT_FALSE(app.tester->isEnabled(find::semanticsId("worker-notes")));
  app.tap("worker-save");
  // A revision conflict is a definite no: nothing was written. The held request is dropped and the
  // form can be edited again.
  EXPECT_TRUE(app.shows(b5("workforceChanged")));
  EXPECT_TRUE(app.tester->isEnabled(find::semanticsId("worker-notes")));
  app.tap("worker-save");
  const std::vector<testing::WorkerCommandCall>& calls = app.repository->commandCalls;
  ASSERT_EQ(calls.size(), 3u);
  // The same id and the same payload let the receiver recognise the repeat, so a first write that
  // did succeed is not carried out twice.
  EXPECT_EQ(calls[1].requestId, calls[0].requestId);
  EXPECT_EQ(calls[1].payload, calls[0].payload);
  EXPECT_EQ(calls[0].payload["localNotes"].asString(), "Nowa notatka");
  // After the definite answer the next save is a new request and needs a new id; under the old one
  // it could be taken for a repeat of the refused save.
  EXPECT_NE(calls[2].requestId, calls[0].requestId);
  EXPECT_EQ(outcome->saved, std::optional<bool>(true));
}

TEST(WorkerEditDialogScreen, ARefusedSaveShowsItsTextAndADenialIsReported) {
  struct Row {
    const char* code;
    const char* text;
    // Whether the failure must also reach the denial reports. Only the missing right does; a
    // duplicate or a bad input says nothing about the person's access.
    bool reported;
  };
  const Row rows[] = {{"workforce.access_denied", "workforceDenied", true},
                      {"workforce.already_exists", "workforceAlreadyExists", false},
                      {"workforce.invalid_input", "workforceInvalid", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    WorkforceScreens app;
    app.repository->commandResults.fail(WorkforceFailure(row.code));
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(editOpener("archive", workerOf(1), outcome));
    app.tap("open");
    app.tap("worker-save");
    EXPECT_TRUE(app.shows(b5(row.text)));
    EXPECT_EQ(app.denials->size(), row.reported ? 1u : 0u);
    // The dialog stays open after a refusal, so the text can be read and the user can decide what
    // to do next.
    EXPECT_FALSE(outcome->answered);
    ASSERT_EQ(app.repository->commandCalls.size(), 1u);
    // An archive sends an empty object. What it acts on is given by the worker id beside the
    // payload and not by form fields.
    EXPECT_EQ(app.repository->commandCalls[0].payload, kit::Json::object());
    EXPECT_EQ(app.repository->commandCalls[0].workerId, std::optional<std::string>(workerUuidOf(1)));
  }
}

TEST(WorkerEditDialogScreen, ASavedWorkerOfAnotherRecordKeepsTheRequestForARepeat) {
  WorkforceScreens app;
  // The answer names worker 2 although worker 1 was to be restored. It cannot confirm this
  // request, so the dialog treats the save as still open instead of reporting success.
  app.repository->commandResults.push(savedAs(workerOf(2)));
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener("restore", workerOf(1), outcome));
  app.tap("open");
  app.tap("worker-save");
  EXPECT_TRUE(app.shows(b5("workforceUnconfirmed")));
  EXPECT_FALSE(outcome->answered);
}

TEST(WorkerEditDialogScreen, SwitchingTheOrganizationClosesTheDialogAndItsDiscardPrompt) {
  WorkforceScreens app;
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener("update", workerOf(1), outcome));
  app.tap("open");
  app.type("worker-notes", "zmiana");
  // Cancelling a changed form opens the discard prompt, so two layers now lie above the page, and
  // the switch has to remove both.
  app.tap("worker-cancel");
  ASSERT_TRUE(app.has("worker-discard-confirm"));
  app.switchOrganization();
  EXPECT_FALSE(app.has("worker-discard-confirm"));
  EXPECT_FALSE(app.has("worker-save"));
  EXPECT_TRUE(outcome->answered);
  // Either false or no value will do here: the dialog was closed from outside. What must not
  // happen is that it reports a save.
  EXPECT_NE(outcome->saved, std::optional<bool>(true));
  EXPECT_TRUE(app.repository->commandCalls.empty());
}

TEST(WorkerEditDialogScreen, CancellingAnUntouchedFormClosesAtOnceAndATouchedOneAsks) {
  // The two runs differ only in whether the notes were typed into, so that alone must decide
  // whether the prompt appears.
  for (const bool touched : {false, true}) {
    SCOPED_TRACE(touched);
    WorkforceScreens app;
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(editOpener("update", workerOf(1), outcome));
    app.tap("open");
    if (touched) app.type("worker-notes", "zmiana");
    app.tap("worker-cancel");
    EXPECT_EQ(app.has("worker-discard-confirm"), touched);
    if (touched) app.tap("worker-discard-confirm");
    EXPECT_TRUE(outcome->answered);
    // Cancelling answers an explicit false in both runs, whether directly or by way of the prompt.
    EXPECT_EQ(outcome->saved, std::optional<bool>(false));
  }
}

// --- The invitation dialog ----------------------------------------------------------------------------

TEST(WorkerInvitationDialogScreen, ProposesMembershipWithTheOwnCardAndBindsTheInvitation) {
  WorkforceScreens app;
  app.creates->results.push_back(createdInvitation(testing::invitationUuidOf(5)));
  // The worker as it stands after the bind: it carries invitation 5 and its revision has gone from
  // 4 to 5.
  OrganizationWorker bound = workerFrom(
      testing::with(testing::with(testing::with(workerJson(1), "invitationId", testing::invitationUuidOf(5)),
                                  "invitationState", "pending"),
                    "revision", 5));
  app.repository->bindResults.push(savedAs(bound));
  auto outcome = std::make_shared<DialogOutcome>();
  // External is chosen because the invitation uses another word for it: the request must say
  // "subcontractor" and not repeat the collaboration type.
  const OrganizationWorker worker = workerFrom(testing::with(workerJson(1), "collaborationType", "external"));
  app.start(invitationOpener(worker, outcome));
  app.tap("open");
  app.type("worker-invitation-email", " Osoba@Example.com ");
  app.tap("worker-invitation-send");
  ASSERT_EQ(app.creates->requests.size(), 1u);
  const AccessInvitationCreateRequest& request = app.creates->requests[0];
  // The spaces are trimmed, but the letters stay as typed; the address is not turned into lower
  // case on its way out.
  EXPECT_EQ(request.email, "Osoba@Example.com");
  EXPECT_EQ(request.serviceCompanyId, kOrg);
  EXPECT_EQ(request.proposedMembershipRole, MembershipRole::member);
  EXPECT_EQ(request.proposedRelationship, std::optional<std::string>("subcontractor"));
  // The own card is proposed without a single box being touched, and assigned projects are not.
  // This fixes what the dialog starts with.
  EXPECT_EQ(request.proposedCapabilityKeys, std::vector<std::string>{"technicians.self_service"});
  EXPECT_FALSE(request.retryDelivery);
  ASSERT_EQ(app.repository->bindCalls.size(), 1u);
  EXPECT_EQ(app.repository->bindCalls[0].invitationId, InvitationId::require(testing::invitationUuidOf(5)));
  // The bind is checked against revision 4, the one the dialog was opened with. The 5 exists only
  // in the answer.
  EXPECT_EQ(app.repository->bindCalls[0].expectedRevision, 4);
  EXPECT_EQ(app.repository->bindCalls[0].workerId, workerUuidOf(1));
  // Bound: the filled button now delivers again.
  EXPECT_TRUE(app.has("worker-invitation-resend"));
  EXPECT_FALSE(app.has("worker-invitation-send"));
}

TEST(WorkerInvitationDialogScreen, AFailedBindIsRepeatedWithTheSameCallAndAConflictPreparesANewOne) {
  WorkforceScreens app;
  app.creates->results.push_back(createdInvitation(testing::invitationUuidOf(5)));
  // An error from outside the workforce failures leaves open whether the bind arrived, so it is
  // handled like an unconfirmed save: the call is kept and repeated.
  app.repository->bindResults.fail(kit::StateError("connection reset"));
  app.repository->bindResults.fail(WorkforceFailure("workforce.revision_conflict"));
  app.repository->bindResults.fail(WorkforceFailure("workforce.access_denied"));
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(invitationOpener(workerOf(1), outcome));
  app.tap("open");
  app.type("worker-invitation-email", "osoba@example.com");
  app.tap("worker-invitation-send");
  EXPECT_TRUE(app.shows(b5("workforceInvitationBindingPending")));
  // The first tap repeats the held bind and meets the conflict. The second then sends a newly
  // prepared bind, which is denied.
  app.tap("worker-invitation-send");
  app.tap("worker-invitation-send");
  EXPECT_EQ(app.creates->requests.size(), 1u);  // the invitation exists; only the bind is repeated
  const std::vector<testing::BindCall>& binds = app.repository->bindCalls;
  ASSERT_EQ(binds.size(), 3u);
  // The repeat after the broken connection has the same id, the call after the conflict a new one:
  // the same rule that the edit dialog keeps for its saves.
  EXPECT_EQ(binds[1].requestId, binds[0].requestId);
  EXPECT_NE(binds[2].requestId, binds[0].requestId);
  // Of the three failures only the last is a denial, so exactly one is reported.
  EXPECT_EQ(app.denials->size(), 1u);
}

TEST(WorkerInvitationDialogScreen, TheOwnCardBoxGovernsAssignedProjectsAndAPlainMembershipCarriesNoKeys) {
  WorkforceScreens app;
  app.creates->results.push_back(createdInvitation(testing::invitationUuidOf(6)));
  app.repository->bindResults.push(savedAs(workerOf(1)));
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(invitationOpener(workerOf(1), outcome));
  app.tap("open");
  ASSERT_TRUE(app.has("worker-invitation-assigned-projects"));
  // Ticks the box first, so that taking away the own card afterwards has something to override.
  // Assigned projects depend on the own card.
  app.tap("worker-invitation-assigned-projects");
  app.tap("worker-invitation-self-service");
  EXPECT_FALSE(app.tester->isEnabled(find::byKey(Key("worker-invitation-assigned-projects"))));
  app.type("worker-invitation-email", "osoba@example.com");
  app.tap("worker-invitation-send");
  ASSERT_EQ(app.creates->requests.size(), 1u);
  // The projects box was ticked before it was disabled, yet its key is not sent. Without the own
  // card the proposal is a plain membership.
  EXPECT_TRUE(app.creates->requests[0].proposedCapabilityKeys.empty());
}

TEST(WorkerInvitationDialogScreen, WithoutTheProjectsModuleThereIsNoAssignedProjectsBox) {
  WorkforceScreens app;
  // Set before the screen starts, so the dialog is built without the module from its first frame.
  app.deniedModules = {"projects"};
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(invitationOpener(workerOf(1), outcome));
  app.tap("open");
  EXPECT_TRUE(app.has("worker-invitation-self-service"));
  EXPECT_FALSE(app.has("worker-invitation-assigned-projects"));
}

TEST(WorkerInvitationDialogScreen, AnInvalidEmailSendsNothingAndAMemberSeesTheDialogReadOnly) {
  {
    WorkforceScreens app;
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(invitationOpener(workerOf(1), outcome));
    app.tap("open");
    // Nothing at all, no at sign, a domain without a dot, and a space before the at sign. All four
    // go through the same dialog, so the form must stay usable after each refusal.
    for (const char* email : {"", "osoba", "osoba@example", "a b@example.com"}) {
      app.type("worker-invitation-email", email);
      app.tap("worker-invitation-send");
      EXPECT_TRUE(app.shows(b5("workforceValidEmail"))) << email;
    }
    EXPECT_TRUE(app.creates->requests.empty());
  }
  {
    WorkforceScreens app;
    // This person may edit workers but not invite. The opener bypasses the page, which would not
    // offer the action, so the dialog has to apply the rule itself.
    app.startKeys = {"technicians.view", "technicians.manage"};
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(invitationOpener(workerOf(1), outcome), "member");
    app.tap("open");
    EXPECT_FALSE(app.enabled("worker-invitation-send"));
    // Read-only must not mean trapped: the way out stays enabled.
    EXPECT_TRUE(app.enabled("worker-invitation-close"));
  }
}

TEST(WorkerInvitationDialogScreen, AWorkerWithAnInvitationOpensIntoItsRecordAndAnExpiredOneOffersANewOne) {
  struct Row {
    const char* name;
    // The status alone does not decide. The third row is still marked pending, but its expiry on
    // 10 March has passed, so it is offered a new invitation just like the revoked one, whose
    // expiry lies on 1 April.
    const char* expiresAt;
    AccessInvitationStatus status;
    std::vector<std::string> keys;
    const char* button;
    // Set where the recorded proposal holds a key that the dialog does not know. Delivering it
    // again would send something the form cannot show, so the resend button is there but disabled.
    bool needsReplacement;
  };
  const Row rows[] = {
      {"pending and matching",
       "2026-04-01T00:00:00Z",
       AccessInvitationStatus::pending,
       {"technicians.self_service"},
       "worker-invitation-resend",
       false},
      {"pending with an unknown key",
       "2026-04-01T00:00:00Z",
       AccessInvitationStatus::pending,
       {"technicians.self_service", "nowhere.unknown"},
       "worker-invitation-resend",
       true},
      {"pending but past its expiry",
       "2026-03-10T00:00:00Z",
       AccessInvitationStatus::pending,
       {},
       "worker-invitation-new",
       false},
      {"revoked",
       "2026-04-01T00:00:00Z",
       AccessInvitationStatus::revoked,
       {},
       "worker-invitation-new",
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    const OrganizationWorker worker =
        workerFrom(testing::with(testing::with(workerJson(1), "invitationId", testing::invitationUuidOf(3)),
                                 "invitationState", "pending"));
    // The dialog reads the worker again when it opens and does not rely on the copy it was given;
    // the check for one get call below depends on this answer.
    app.repository->getResults.fallback = worker;
    AccessInvitation invitation{.id = InvitationId::require(testing::invitationUuidOf(3)),
                                .type = AccessInvitationType::serviceCompanyOwner,
                                .recipientEmail = "Osoba@Example.com",
                                .serviceCompanyId = OrganizationId::require(kOrg)};
    invitation.proposedMembershipRole = MembershipRole::member;
    invitation.proposedRelationship = "employee";
    invitation.proposedCapabilityKeys = row.keys;
    invitation.status = row.status;
    invitation.expiresAt = kit::parseIso8601(row.expiresAt);
    app.lifecycle->rows = {invitation};
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(invitationOpener(worker, outcome));
    app.tap("open");
    EXPECT_EQ(app.repository->getCalls.size(), 1u);
    EXPECT_TRUE(app.has(row.button));
    EXPECT_EQ(app.has("worker-invitation-needs-replacement"), row.needsReplacement);
    if (row.needsReplacement) EXPECT_FALSE(app.enabled(row.button));
    EXPECT_TRUE(app.shows("Osoba@Example.com"));
    if (std::string(row.button) == "worker-invitation-new") {
      // Starting a new invitation unlocks the form: the send button returns and the e-mail field
      // can be edited again.
      app.tap("worker-invitation-new");
      EXPECT_TRUE(app.has("worker-invitation-send"));
      EXPECT_TRUE(app.tester->isEnabled(find::semanticsId("worker-invitation-email")));
    }
  }
}

// A worker bound to a pending invitation of kOrg, and that invitation.
struct PendingInvitation {
  OrganizationWorker worker =
      workerFrom(testing::with(testing::with(workerJson(1), "invitationId", testing::invitationUuidOf(3)),
                               "invitationState", "pending"));
  // Built in a lambda that is called at once, so the object can be completed step by step and
  // still serve as a default member value. It has the same id as the worker's invitation above;
  // the dialog finds its record through that id.
  AccessInvitation invitation = [] {
    AccessInvitation i{.id = InvitationId::require(testing::invitationUuidOf(3)),
                       .type = AccessInvitationType::serviceCompanyOwner,
                       .recipientEmail = "osoba@example.com",
                       .serviceCompanyId = OrganizationId::require(kOrg)};
    i.proposedMembershipRole = MembershipRole::member;
    i.proposedRelationship = "employee";
    i.proposedCapabilityKeys = {"technicians.self_service"};
    i.expiresAt = kit::parseIso8601("2026-04-01T00:00:00Z");
    return i;
  }();
};

TEST(WorkerInvitationDialogScreen, ResendingAsksFirstThenDeliversTheRecordedProposalAgainWithoutABind) {
  WorkforceScreens app;
  const PendingInvitation pending;
  app.repository->getResults.fallback = pending.worker;
  app.lifecycle->rows = {pending.invitation};
  // The result of a delivery repeated for the invitation that already exists: the same id 3, with
  // just the outcome changed.
  AccessInvitationCreateResult again = createdInvitation(testing::invitationUuidOf(3));
  again.outcome = AccessInvitationCreateOutcome::retryDelivery;
  app.creates->results.push_back(again);
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(invitationOpener(pending.worker, outcome));
  app.tap("open");
  app.tap("worker-invitation-resend");
  ASSERT_TRUE(app.has("worker-invitation-resend-yes"));
  // The tap alone sends nothing; the request leaves after the yes.
  EXPECT_TRUE(app.creates->requests.empty());
  app.tap("worker-invitation-resend-yes");
  ASSERT_EQ(app.creates->requests.size(), 1u);
  const AccessInvitationCreateRequest& request = app.creates->requests[0];
  EXPECT_TRUE(request.retryDelivery);
  EXPECT_EQ(request.email, "osoba@example.com");
  // The proposal is taken from the recorded invitation, so what is delivered again is what was
  // offered the first time.
  EXPECT_EQ(request.proposedCapabilityKeys, pending.invitation.proposedCapabilityKeys);
  // The worker already points to this invitation, so a further bind would have nothing to change.
  EXPECT_TRUE(app.repository->bindCalls.empty());
}

TEST(WorkerInvitationDialogScreen, CancellingTheInvitationAsksFirstAndUnlocksTheFormForANewProposal) {
  for (const bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed);
    WorkforceScreens app;
    const PendingInvitation pending;
    app.repository->getResults.fallback = pending.worker;
    app.lifecycle->rows = {pending.invitation};
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(invitationOpener(pending.worker, outcome));
    app.tap("open");
    // While the invitation is pending its address is fixed, so the field is locked. This is the
    // state that the answer no must leave untouched.
    EXPECT_FALSE(app.tester->isEnabled(find::semanticsId("worker-invitation-email")));
    app.tap("worker-invitation-revoke");
    app.tap(confirmed ? "worker-invitation-revoke-yes" : "worker-invitation-revoke-no");
    // The answer no must send no revoke at all; the answer yes sends exactly one, for invitation
    // 3.
    EXPECT_EQ(app.lifecycle->revokes, confirmed ? std::vector<std::string>{testing::invitationUuidOf(3)}
                                                : std::vector<std::string>{});
    EXPECT_EQ(app.has("worker-invitation-send"), confirmed);
    EXPECT_EQ(app.tester->isEnabled(find::semanticsId("worker-invitation-email")), confirmed);
  }
}

TEST(WorkerInvitationDialogScreen, AnInvitationAlreadyPendingIsBoundOnlyWhenItIsTheSameProposal) {
  struct Row {
    const char* name;
    const char* storedEmail;
    std::vector<std::string> storedKeys;
    bool binds;
  };
  const Row rows[] = {
      {"the same proposal, the e-mail in other letters",
       "OSOBA@Example.COM",
       {"technicians.self_service"},
       true},
      {"another proposal",
       "osoba@example.com",
       {"technicians.self_service", "projects.view_assigned"},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    // Not const here, because each row writes its own stored e-mail and keys over the defaults.
    PendingInvitation pending;
    pending.invitation.recipientEmail = row.storedEmail;
    pending.invitation.proposedCapabilityKeys = row.storedKeys;
    app.lifecycle->rows = {pending.invitation};
    // The service answers that an invitation is already pending and gives its id. The dialog then
    // has to compare the stored proposal with its own before it binds the worker to it.
    AccessInvitationCreateResult exists = createdInvitation(pending.invitation.id.value());
    exists.outcome = AccessInvitationCreateOutcome::pendingExists;
    app.creates->results.push_back(exists);
    app.repository->bindResults.push(savedAs(pending.worker));
    auto outcome = std::make_shared<DialogOutcome>();
    // The worker without an invitation is opened, not pending.worker; otherwise the dialog would
    // start in the pending record with no form to send.
    app.start(invitationOpener(workerOf(1), outcome));
    app.tap("open");
    app.type("worker-invitation-email", "osoba@example.com");
    app.tap("worker-invitation-send");
    // In the first row only the letter case of the address differs, which does not count. In the
    // second the stored proposal grants assigned projects, which this form did not propose, so
    // binding would give the worker more than was asked for.
    EXPECT_EQ(app.repository->bindCalls.size(), row.binds ? 1u : 0u);
    if (!row.binds) {
      EXPECT_TRUE(app.shows(b5("workforceInvitationPendingActions")));
      // Instead of binding, the dialog leaves the decision to the user: deliver the existing
      // invitation again or revoke it.
      EXPECT_TRUE(app.has("worker-invitation-resend"));
      EXPECT_TRUE(app.has("worker-invitation-revoke"));
    }
  }
}

TEST(WorkerInvitationDialogScreen, ClosingIsRefusedWhileACallRunsUnlessTheContextChanges) {
  WorkforceScreens app;
  app.creates->results.push_back(createdInvitation(testing::invitationUuidOf(5)));
  // Keeps the bind's answer back, so the dialog stays in the middle of its call until the test
  // completes it.
  kit::Completer<WorkerWriteResult> bind = app.repository->bindResults.hold();
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(invitationOpener(workerOf(1), outcome));
  app.tap("open");
  app.type("worker-invitation-email", "osoba@example.com");
  // One tap and one frame: the create has answered and the bind has started, as the next check
  // confirms, but it cannot finish yet.
  ASSERT_TRUE(app.tester->tap(find::byKey(Key("worker-invitation-send"))));
  app.tester->pump();
  ASSERT_EQ(app.repository->bindCalls.size(), 1u);
  EXPECT_FALSE(app.enabled("worker-invitation-close"));
  // The system's back action is refused while the bind runs.
  kit::ui::Element* inside = app.tester->element(find::byKey(Key("worker-invitation-send")));
  // The element is dereferenced on the next line to reach its navigator, so the test must stop
  // here if it was not found.
  ASSERT_NE(inside, nullptr);
  EXPECT_FALSE(material::Navigator::of(*inside).maybePop());
  app.tester->pump();
  EXPECT_TRUE(app.has("worker-invitation-send"));
  EXPECT_FALSE(outcome->answered);
  // A change of organization outranks the running call: the dialog must close even though its bind
  // has no answer yet.
  app.switchOrganization();
  EXPECT_FALSE(app.has("worker-invitation-send"));
  EXPECT_TRUE(outcome->answered);
  // The late answer changes nothing.
  bind.complete(savedAs(workerOf(1)));
  // The answer arrives after the dialog has gone. It must neither bring the dialog back nor touch
  // what no longer exists.
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.has("worker-invitation-send"));
}

TEST(WorkerInvitationDialogScreen, SwitchingTheOrganizationClosesTheDialog) {
  WorkforceScreens app;
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(invitationOpener(workerOf(1), outcome));
  app.tap("open");
  ASSERT_TRUE(app.has("worker-invitation-send"));
  // Here no call is running and nothing was typed, so this covers the plain case beside the one
  // with the held bind.
  app.switchOrganization();
  EXPECT_FALSE(app.has("worker-invitation-send"));
  EXPECT_TRUE(outcome->answered);
}

TEST(WorkerInvitationRelationship, FollowsTheCollaborationType) {
  EXPECT_EQ(invitationRelationshipFor(OrganizationCollaborationType::employee), "employee");
  EXPECT_EQ(invitationRelationshipFor(OrganizationCollaborationType::collaborator), "collaborator");
  // The one type whose relationship has a different name; the other two keep theirs.
  EXPECT_EQ(invitationRelationshipFor(OrganizationCollaborationType::external), "subcontractor");
}

}  // namespace
}  // namespace talvaris::workforce
