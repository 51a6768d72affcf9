// The worker's page as a user meets it: the page's guard and card read, the role card's groups by the
// card's rights and the write right, the contributed slots, the own page, and the day section's choice of
// day.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/error_widget.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/modules/parties/ui/party_profile_custody_panel.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"
#include "src/modules/workforce/testing/workforce_screen_world.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/worker_day_section.h"
#include "src/modules/workforce/ui/worker_details_sections.h"
#include "src/modules/workforce/ui/workforce_page.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::workforce {
namespace {

namespace find = kit::ui::find;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::kOrg;
using testing::kOtherOrg;
using testing::roleCardJson;
using testing::Screen;
using testing::with;
using testing::workerIdOf;
using testing::workerJson;
using testing::workerUuidOf;
using testing::WorkforceScreens;

// Each test sets up a fresh world of fakes, starts one screen and then checks keyed widgets, texts
// and the operations calls that were recorded. Results, keys and overrides have to be in place
// before start, because the first build already reads them. Small helpers parse cards from JSON,
// wrap the page under test and make contributions that draw a recognisable text. The widget keys
// tie these tests to the screens, so renaming a key in a screen means renaming it here.
std::string cardText(std::string_view key) {
  return std::string(WorkforceOperationsStrings::forLanguage("en").text(key));
}

// Parsing from JSON lets a test vary a card by changing single fields instead of building the
// whole typed card.
WorkerRoleCard cardFrom(const kit::Json& json) {
  return WorkerRoleCard::fromJson(json, OrganizationId::require(kOrg));
}

// A screen world whose operations lists answer empty pages.
void quietLists(WorkforceScreens& app) {
  // The day section reads both lists when it is first drawn, so a test concerned with something
  // else still needs an answer for each.
  app.operations->timeResults.fallback = WorkforceOperationsPage<WorkforceTimeEntry>{};
  app.operations->assignmentResults.fallback = WorkforceOperationsPage<WorkforceAssignment>{};
}

// Both ids are captured by value, since the builder runs later, inside start. A malformed id such
// as "worker-1" has to get through require here, so that the page's own guard is what refuses it.
Screen detailsPage(std::string organizationId, std::string workerId) {
  return [=](const WorkforceScope&) -> WidgetPtr {
    return make<WorkerDetailsPage>(OrganizationId::require(organizationId), WorkerId::require(workerId));
  };
}

// The widget key is "contributed-" plus the section key, so "worker_costs" is found as
// "contributed-worker_costs". The text adds the worker's name. A test can thus tell which
// contributions were drawn and in what order.
WorkerDetailsSection contribution(std::string key, WorkerDetailsSlot slot, int sortOrder,
                                  std::optional<ModuleKey> module = std::nullopt) {
  return WorkerDetailsSection{.key = key,
                              .slot = slot,
                              .sortOrder = sortOrder,
                              .requiredModuleKey = std::move(module),
                              .builder = [key](kit::ui::BuildContext&, const OrganizationWorker& worker,
                                               const WorkforceScope&, std::function<void()>) -> WidgetPtr {
                                return kit::ui::keyed<kit::ui::Text>(Key("contributed-" + key),
                                                                     key + " of " + worker.displayName);
                              }};
}

// Overrides the provider's whole list, so a page under test draws these sections and no others.
kit::Override contributions(std::vector<WorkerDetailsSection> sections) {
  return workerDetailsSectionsProvider.overrideWithValue(std::move(sections));
}

// A refused row must show the denied page and also leave the recorded card calls empty, which
// proves that the guard acts before the read. The third row has the shape of a UUID, but the group
// "0a3b" gives it version 0, and that alone is enough for a refusal.
TEST(WorkerDetailsPageScreen, ReadsNothingForAnotherOrganizationOrAMalformedIdAndKeepsTheIdsCase) {
  struct Row {
    const char* name;
    std::string organizationId;
    std::string workerId;
    bool denied;
  };
  std::string upper = workerUuidOf(1);
  // toupper is undefined for negative values, hence the cast to unsigned char before the call.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const Row rows[] = {
      {"another organization", kOtherOrg, workerUuidOf(1), true},
      {"a malformed id", kOrg, "worker-1", true},
      {"an id of another version", kOrg, "9a4b6c8d-1e2f-0a3b-8c5d-000000000001", true},
      {"the worker", kOrg, workerUuidOf(1), false},
      {"an upper-case id", kOrg, upper, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    quietLists(app);
    app.operations->roleCardResults.fallback = cardFrom(roleCardJson(1));
    app.start(detailsPage(row.organizationId, row.workerId));
    EXPECT_EQ(app.has("worker-page-denied"), row.denied);
    EXPECT_EQ(app.operations->roleCardCalls.empty(), row.denied);
    if (!row.denied) {
      // The id must go out in the case it came in: for the upper-case row the recorded call ends
      // in upper-case text, so any lowering on the way would fail here.
      EXPECT_EQ(app.operations->roleCardCalls[0], std::string(kOrg) + "/" + row.workerId);
      EXPECT_TRUE(app.has("worker-role-card"));
    }
  }
}

// A refusal has its own wording, while an unavailable service and an answer that cannot be parsed
// share the loadFailed text. In all three rows the same control carries the text and starts the
// second read.
TEST(WorkerDetailsPageScreen, AFailedCardReadOffersARetryNamedByTheFailure) {
  struct Row {
    const char* name;
    std::exception_ptr failure;
    std::string text;
  };
  const Row rows[] = {
      {"refused", std::make_exception_ptr(WorkforceFailure("workforce.access_denied")), cardText("denied")},
      {"unavailable", std::make_exception_ptr(WorkforceFailure("workforce.unavailable")),
       cardText("loadFailed")},
      {"malformed", std::make_exception_ptr(kit::FormatError("Invalid worker role scope")),
       cardText("loadFailed")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    quietLists(app);
    // Results are used in the order they are queued: the opening read gets the failure, the read
    // after the tap gets the card. The two calls counted at the end show that nothing was repeated
    // without the tap.
    app.operations->roleCardResults.fail(row.failure);
    app.operations->roleCardResults.push(cardFrom(roleCardJson(1)));
    app.start(detailsPage(kOrg, workerUuidOf(1)));
    EXPECT_EQ(app.tester->textOf(find::byKey(Key("worker-page-retry"))), row.text);
    app.tap("worker-page-retry");
    EXPECT_TRUE(app.has("worker-role-card"));
    EXPECT_EQ(app.operations->roleCardCalls.size(), 2u);
  }
}

// Editing and archiving need both the card's right and the member's write right. In the fifth row
// the card grants manage and archive, but the member holds just the view key, so both actions
// disappear. Labour cost differs: in all six rows it follows the card's canManage, whatever the
// member may write and whether or not the worker is archived.
TEST(WorkerRoleCardScreen, OffersWhatTheCardsRightsNarrowedByTheWriteRightAllow) {
  struct Card {
    bool canManage, canArchive, selfService;
  };
  // The rows fill these fields by position, so a changed order here must be carried into every
  // row; swapped bools would still compile. For an archived row custodyWritable is not checked, as
  // no panel is drawn.
  struct Offers {
    bool edit, archive, restore, invite, custodyWritable, selfChip, laborCost;
  };
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    Card card;  // what the card grants
    bool archived;
    Offers offers;  // what the screen offers
  };
  // The manager row separates inviting from managing: manage brings editing and a writable custody
  // panel, but no invitation. Among these rows only the owner with an active worker is offered
  // that. Restore is likewise offered in one row, the archived one, where edit and archive are
  // gone.
  const Row rows[] = {
      {"the owner", "owner", {}, {true, true, false}, false, {true, true, false, true, true, false, true}},
      {"the owner on an archived worker",
       "owner",
       {},
       {true, true, false},
       true,
       {false, false, true, false, false, false, true}},
      {"a manager who may not invite",
       "member",
       {"technicians.view", "technicians.manage"},
       {true, false, false},
       false,
       {true, false, false, false, true, false, true}},
      {"archive right without manage",
       "member",
       {"technicians.view", "technicians.archive"},
       {false, true, false},
       false,
       {false, true, false, false, false, false, false}},
      {"a card granting manage while the member lacks it",
       "member",
       {"technicians.view"},
       {true, true, false},
       false,
       {false, false, false, false, false, false, true}},
      {"the own card through self-service",
       "member",
       {"technicians.self_service"},
       {false, false, true},
       false,
       {false, false, false, false, false, true, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    quietLists(app);
    app.startKeys = row.keys;
    // Labour cost shows up only with a contribution in the costs slot, so without this one the
    // laborCost column could not tell the rows apart.
    app.extra.push_back(contributions({contribution("worker_costs", WorkerDetailsSlot::costs, 300)}));
    kit::Json worker = workerJson(1);
    if (row.archived) worker = with(worker, "archivedAt", "2026-03-05T10:00:00Z");
    // The worker is nested in the card: the archive date is set on the worker first, and the
    // finished worker then replaces the one in the card. The three rights belong to the card
    // itself.
    kit::Json card =
        with(roleCardJson(1, kOrg, row.card.canManage, row.card.canArchive, row.card.selfService), "worker",
             worker);
    app.operations->roleCardResults.fallback = cardFrom(card);
    app.start(detailsPage(kOrg, workerUuidOf(1)), row.role);
    EXPECT_EQ(app.has("worker-card-edit"), row.offers.edit);
    EXPECT_EQ(app.has("worker-card-archive"), row.offers.archive);
    EXPECT_EQ(app.has("worker-card-restore"), row.offers.restore);
    EXPECT_EQ(app.has("worker-card-invite"), row.offers.invite);
    EXPECT_EQ(app.has("worker-card-self-service"), row.offers.selfChip);
    EXPECT_EQ(app.has("worker-card-labor-cost"), row.offers.laborCost);
    // The custody panel: only for an active worker, writable only with the manage write right.
    EXPECT_EQ(app.has("worker-card-custody"), !row.archived);
    if (!row.archived) {
      // Being read-only has no key of its own to look for, so the panel is fetched and its options
      // are read.
      const auto* panel =
          app.tester->widget<parties::PartyProfileCustodyPanel>(find::byKey(Key("worker-card-custody")));
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(!panel->options.readOnly, row.offers.custodyWritable);
    }
  }
}

// An employment form that is not set is shown as the journey text for "other", a stored one word
// for word, non-ASCII letters included. The second world has role details and no accepted
// invitation, so the notes for both cases must be gone there.
TEST(WorkerRoleCardScreen, ShowsTheEmploymentAsStoredOrAsOtherAndTheAcceptedInvitationNote) {
  WorkforceScreens app;
  quietLists(app);
  kit::Json worker =
      with(with(workerJson(1), "invitationId", testing::invitationUuidOf(1)), "invitationState", "accepted");
  app.operations->roleCardResults.fallback = cardFrom(with(roleCardJson(1), "worker", worker));
  app.start(detailsPage(kOrg, workerUuidOf(1)));
  const WorkerJourneyStrings journey = WorkerJourneyStrings::forLanguage("en");
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("worker-card-field-employmentForm"))),
            cardText("employmentForm") + ": " + std::string(journey.text("other")));
  EXPECT_TRUE(app.has("worker-card-employment-empty"));
  EXPECT_TRUE(app.has("worker-card-accepted-unlinked"));
  // No contributions: the documents group's own text, neither labour cost nor links.
  EXPECT_TRUE(app.has("worker-card-documents-unavailable"));
  EXPECT_FALSE(app.has("worker-card-labor-cost"));

  WorkforceScreens stored;
  quietLists(stored);
  // A form and a start date are enough for the employment group to count as filled; the end date
  // and both contacts stay null.
  kit::Json details = {{"employmentForm", "kontrakt menedżerski"},
                       {"startsOn", "2026-03-01"},
                       {"endsOn", nullptr},
                       {"contactEmail", nullptr},
                       {"contactPhone", nullptr}};
  stored.operations->roleCardResults.fallback =
      cardFrom(with(roleCardJson(1), "worker", with(workerJson(1), "roleDetails", details)));
  stored.start(detailsPage(kOrg, workerUuidOf(1)));
  EXPECT_EQ(stored.tester->textOf(find::byKey(Key("worker-card-field-employmentForm"))),
            cardText("employmentForm") + ": kontrakt menedżerski");
  EXPECT_FALSE(stored.has("worker-card-employment-empty"));
  EXPECT_FALSE(stored.has("worker-card-accepted-unlinked"));
}

// The documents contributions are listed with order 200 before order 100, so finding a before b
// can only come from sorting. The contribution in the account slot takes the place of the custody
// panel, which would otherwise be drawn for this worker.
TEST(WorkerDetailsSlots, DrawEachSlotInSortOrderBehindItsModuleAndReplaceTheCustodyPanelWithAnAccount) {
  WorkforceScreens app;
  quietLists(app);
  app.deniedModules = {"resources"};
  app.extra.push_back(contributions(
      {contribution("worker_documents_b", WorkerDetailsSlot::documents, 200),
       contribution("worker_documents_a", WorkerDetailsSlot::documents, 100),
       contribution("worker_resource_references", WorkerDetailsSlot::links, 250, ModuleKey("resources")),
       contribution("worker_account_identity", WorkerDetailsSlot::account, 200)}));
  app.operations->roleCardResults.fallback = cardFrom(roleCardJson(1));
  app.start(detailsPage(kOrg, workerUuidOf(1)));
  app.tap("worker-card-documents");
  ASSERT_TRUE(app.has("contributed-worker_documents_a"));
  const std::string documents = app.tester->textOf(find::byKey(Key("worker-card-documents")));
  // The position in the joined text stands for the drawing order, so the section with order 100
  // must be found before the one with 200.
  EXPECT_LT(documents.find("worker_documents_a"), documents.find("worker_documents_b"));
  EXPECT_FALSE(app.has("worker-card-documents-unavailable"));
  // A disallowed module's contribution leaves no trace.
  EXPECT_FALSE(app.has("contributed-worker_resource_references"));
  EXPECT_TRUE(app.has("contributed-worker_account_identity"));
  EXPECT_FALSE(app.has("worker-card-custody"));
}

// An undecided module is neither allowed nor denied: the contribution is announced by a bar under
// its own key and is not built early. When the held answer arrives as allowed, the running screen
// draws the contribution without a new start.
TEST(WorkerDetailsSlots, AContributionWhoseModuleDecisionLoadsShowsABar) {
  WorkforceScreens app;
  quietLists(app);
  app.extra.push_back(contributions(
      {contribution("worker_resource_references", WorkerDetailsSlot::links, 250, ModuleKey("resources"))}));
  *app.heldAccess = kit::Completer<ModuleAccessDecision>();
  // The slot is started on its own, without the page around it, so no role card needs an answer
  // here.
  app.start([](const WorkforceScope& scope) -> WidgetPtr {
    return make<WorkerDetailsSections>(WorkerDetailsSlot::links, testing::workerOf(1), scope, [] {});
  });
  EXPECT_TRUE(app.has("worker-section-loading-worker_resource_references"));
  EXPECT_FALSE(app.has("contributed-worker_resource_references"));
  (*app.heldAccess)->complete(ModuleAccessDecision::allowed());
  *app.heldAccess = std::nullopt;
  // The answer reaches the screen only through new frames, so they are pumped before the
  // contribution is looked for.
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.has("contributed-worker_resource_references"));
}

// The equal keys sit in two different slots and are still refused: a key must be unique across the
// whole list of contributions, not just within its slot. An error widget appears, and neither
// contribution is drawn.
TEST(WorkerDetailsSlots, AKeyUsedTwiceInDifferentSlotsFailsTheSlot) {
  WorkforceScreens app;
  quietLists(app);
  app.extra.push_back(contributions({contribution("same", WorkerDetailsSlot::documents, 100),
                                     contribution("same", WorkerDetailsSlot::account, 100)}));
  app.operations->roleCardResults.fallback = cardFrom(roleCardJson(1));
  app.start(detailsPage(kOrg, workerUuidOf(1)));
  app.tap("worker-card-documents");
  const std::vector<kit::ui::UiError> errors = app.tester->takeErrors();
  // An empty list would let the loop below pass without checking anything, so the test stops here
  // in that case.
  ASSERT_FALSE(errors.empty());
  for (const kit::ui::UiError& error : errors) EXPECT_EQ(error.message, "Duplicate worker role section");
  EXPECT_TRUE(app.tester->exists(find::byType<kit::ui::ErrorWidget>()));
  EXPECT_FALSE(app.has("contributed-same"));
}

// The own-card read can succeed without finding a card, and this is drawn as the empty text, not
// as a failure. The second world answers with a card that has both rights off and self-service on,
// so the mark for the own card appears while editing stays away.
TEST(WorkforceSelfPageScreen, ShowsTheOwnCardOrEmptyForAPersonWithoutOne) {
  WorkforceScreens app;
  quietLists(app);
  app.startKeys = {"technicians.self_service"};
  app.operations->selfResults.push(std::optional<WorkerRoleCard>());
  app.start([](const WorkforceScope& scope) -> WidgetPtr { return make<WorkforceSelfPage>(scope); },
            "member");
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("workforce-self-empty"))), cardText("empty"));

  WorkforceScreens own;
  quietLists(own);
  own.startKeys = {"technicians.self_service"};
  own.operations->selfResults.push(
      std::optional<WorkerRoleCard>(cardFrom(roleCardJson(1, kOrg, false, false, true))));
  own.start([](const WorkforceScope& scope) -> WidgetPtr { return make<WorkforceSelfPage>(scope); },
            "member");
  EXPECT_TRUE(own.has("worker-card-self-service"));
  EXPECT_FALSE(own.has("worker-card-edit"));
  // Self-service on the own card: time may be added, assignments not.
  EXPECT_TRUE(own.has("worker-time-add"));
  EXPECT_FALSE(own.has("worker-assignment-add"));
}

// --- The day section ----------------------------------------------------------------------------------

Screen daySection() {
  // The scroll view puts no limit on the section's height, so both groups, open from the start,
  // can be laid out at full length.
  return [](const WorkforceScope& scope) -> WidgetPtr {
    return make<kit::ui::SingleChildScrollView>(make<WorkerDaySection>(scope, workerIdOf(1), false, true));
  };
}

// The last recorded query shows what the section asked for. One day travels as from and until with
// the same date, here 2026-03-16 as the world's today; all days travel with neither.
TEST(WorkerDaySectionScreen, PassesTodayThenNoDayForAllDaysAndKeepsTheSectionsForTheSameDay) {
  WorkforceScreens app;
  quietLists(app);
  app.start(daySection());
  ASSERT_FALSE(app.operations->assignmentQueries.empty());
  ASSERT_FALSE(app.operations->timeQueries.empty());
  EXPECT_EQ(app.operations->assignmentQueries.back().from, std::optional<std::string>("2026-03-16"));
  EXPECT_EQ(app.operations->assignmentQueries.back().until, std::optional<std::string>("2026-03-16"));
  EXPECT_EQ(app.operations->timeQueries.back().from, std::optional<std::string>("2026-03-16"));
  EXPECT_EQ(app.operations->timeQueries.back().workerId, std::optional<std::string>(workerUuidOf(1)));
  app.tap("worker-day-all");
  EXPECT_EQ(app.operations->assignmentQueries.back().from, std::nullopt);
  EXPECT_EQ(app.operations->timeQueries.back().until, std::nullopt);
  // Choosing a day turns all days off again.
  app.tap("worker-day-picker");
  ASSERT_TRUE(app.tester->exists(find::byType<kit::ui::material::DatePickerDialog>()));
  app.tap("day-2026-03-20");
  app.tapText("OK");
  EXPECT_FALSE(app.tester->exists(find::byType<kit::ui::material::DatePickerDialog>()));
  EXPECT_EQ(app.operations->assignmentQueries.back().from, std::optional<std::string>("2026-03-20"));
  EXPECT_EQ(app.operations->timeQueries.back().until, std::optional<std::string>("2026-03-20"));
  // The same day again: both sections stay as they are, nothing is read again.
  const std::size_t reads = app.operations->assignmentQueries.size() + app.operations->timeQueries.size();
  // The picker opens on the 20th, chosen just before, so OK returns the same date. The keys of
  // both sections then stay equal, and the total of recorded reads must not grow.
  app.tap("worker-day-picker");
  app.tapText("OK");
  EXPECT_EQ(app.operations->assignmentQueries.size() + app.operations->timeQueries.size(), reads);
}

// Whether the test host still shows its day section.
const kit::StateProvider<bool> dayShown{[](kit::Ref&) { return true; }};

// Hosts the day section so that a test can take it out of the tree while the app goes on running:
// with dayShown false a plain text takes its place, and the section's state is disposed.
class DayHost final : public kit::ui::ConsumerWidget {
 public:
  explicit DayHost(WorkforceScope scope) : scope(std::move(scope)) {}
  WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    if (!ref.watch(dayShown)) return make<kit::ui::Text>("gone");
    return make<kit::ui::SingleChildScrollView>(make<WorkerDaySection>(scope, workerIdOf(1), false, true));
  }
  const WorkforceScope scope;
};

// An open dialog is a route of its own and does not go away just because the widget that opened it
// does. The section has to remove it when it is disposed.
TEST(WorkerDaySectionScreen, APickerLeftOpenIsRemovedWithTheSection) {
  WorkforceScreens app;
  quietLists(app);
  app.start([](const WorkforceScope& scope) -> WidgetPtr { return make<DayHost>(scope); });
  app.tap("worker-day-picker");
  ASSERT_TRUE(app.tester->exists(find::byType<kit::ui::material::DatePickerDialog>()));
  // The flag is changed from outside the widgets, and the dialog is neither confirmed nor
  // cancelled, so its disappearance can only come from the section's removal.
  app.tester->container().read(dayShown.notifier())->setState(false);
  // The section may put the removal off until after the frame, so the frames must settle before
  // the dialog is looked for.
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.shows("gone"));
  EXPECT_FALSE(app.tester->exists(find::byType<kit::ui::material::DatePickerDialog>()));
}

}  // namespace
}  // namespace talvaris::workforce
