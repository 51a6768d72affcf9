// The workforce page, its worker list, and the worker and self pages the list opens.
#include "src/modules/workforce/ui/workforce_page.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/state/page_cursor.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/model/workforce_capabilities.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/texts/workforce_keyed_texts.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/worker_edit_dialog.h"
#include "src/modules/workforce/ui/worker_invitation_dialog.h"
#include "src/modules/workforce/ui/worker_role_card_view.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::workforce {
namespace {

using namespace kit::ui::widget_names;

// Copies the looked-up text into an owned string, so callers can append to it or move it into a
// widget.
std::string b5(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(WorkforceTexts::of(context).text(key));
}

// "workforceRelation" and the type's name, the area's generic text when the table lacks the key.
std::string relationLabel(kit::ui::BuildContext& context, OrganizationCollaborationType type) {
  return std::string(WorkforceTexts::of(context).composedText(
      "workforceRelation", organizationCollaborationTypeName(type), "workforceRelation"));
}

// The worker's one-line state: active or archived, account or none, and the invitation's state.
std::string subtitleOf(kit::ui::BuildContext& context, const OrganizationWorker& worker) {
  // Joins two or three parts with " · ". An active worker with no linked account and no invitation
  // state yields the texts of workforceActive and workforceNoAccount and nothing after them.
  std::string line = b5(context, worker.active ? "workforceActive" : "workforceArchived");
  line += " · " + b5(context, worker.accountLinked() ? "workforceAccountLinked" : "workforceNoAccount");
  if (worker.invitationState)
    line += " · " + WorkerJourneyStrings::of(context).invitationStatus(*worker.invitationState);
  return line;
}

// The separator goes in front of each name while the line already holds text, so there is none at
// either end: "Driver" and "Welder" give "Driver, Welder". An empty job list gives an empty
// string; workerCard tests for that case first and adds no line.
std::string jobsLine(const OrganizationWorker& worker) {
  std::string line;
  for (const JobFunction& job : worker.jobFunctions) line += (line.empty() ? "" : ", ") + job.displayName;
  return line;
}

// Holds what the person has chosen in the list: the archived filter, the position in the paging
// and the expanded cards. The workers themselves stay in workforcePagesProvider. Handlers either
// change a choice through setState, after which build watches the page for the new key, or
// invalidate the provider so that it reads again. Handlers that page, filter, refresh or open
// something test current() first, because they can run after the scope has changed or the list has
// gone.
class WorkerListState final : public kit::ui::ConsumerState<WorkerList> {
 public:
  // mounted() has to come first: the short circuit keeps ref() and widget() from being used once
  // the state has left the tree.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Filter, cursor and scope together identify one page. A change to any of them makes the next
  // build watch a different provider entry, with no explicit reload call.
  WorkforcePageKey pageKey() const {
    return WorkforcePageKey{.afterId = pages_.at(), .archived = archived_, .scope = widget().scope};
  }

  // Invalidates the provider as a whole rather than the entry for pageKey(), because an edit or
  // archive can also change pages other than the one on screen. The filter and the paging position
  // stay as they are.
  void refresh() {
    if (current()) ref().invalidate(workforcePagesProvider);
  }

  void next(WorkerId cursor) {
    if (!current()) return;
    setState([this, cursor] { pages_.next(cursor); });
  }

  // build already passes no handler when there is no previous page. The test is repeated here
  // because a second tap can arrive before the rebuild that removes the handler.
  void previous() {
    if (!current() || !pages_.hasPrevious()) return;
    setState([this] { pages_.previous(); });
  }

  // The stored cursors belong to the list under the old filter, so paging restarts with the
  // switch. Both changes share one setState, so no build pairs the new filter with an old cursor.
  void setArchived(bool archived) {
    if (!current()) return;
    setState([this, archived] {
      archived_ = archived;
      pages_.restart();
    });
  }

  // The worker is taken by value because the coroutine is suspended while the route is open, long
  // after the caller's object may have gone. For the same reason self holds on to this state until
  // the coroutine ends; that does not keep it mounted, so current() is tested again after the
  // wait.
  kit::Future<void> openWorker(OrganizationWorker worker, bool documentsInitiallyExpanded) {
    auto self = retain();
    if (!current()) co_return;
    // Only the ids go into the route. WorkerDetailsPage reads the card itself, so it does not
    // depend on the possibly older copy in the list row.
    const OrganizationId organizationId = worker.organizationId;
    const WorkerId workerId = worker.workerId;
    material::RoutePtr route =
        material::pageRoute([organizationId, workerId, documentsInitiallyExpanded](kit::ui::BuildContext&) {
          return make<WorkerDetailsPage>(organizationId, workerId, documentsInitiallyExpanded);
        });
    co_await material::Navigator::of(context()).push(std::move(route));
    // The worker may have been changed on the opened page, so the list is read again on return.
    if (current()) refresh();
  }

  // The route keeps the scope of the moment it was opened. WorkforceSelfPage compares it with the
  // live one, so a change of scope while the page is open turns it into the denied text. Unlike
  // openWorker, this does not refresh the list on return.
  kit::Future<void> openSelfPage() {
    auto self = retain();
    if (!current()) co_return;
    const WorkforceScope scope = widget().scope;
    material::RoutePtr route =
        material::pageRoute([scope](kit::ui::BuildContext&) { return make<WorkforceSelfPage>(scope); });
    co_await material::Navigator::of(context()).push(std::move(route));
  }

  // Shared by four commands: "create" comes without a worker, while "update", "archive" and
  // "restore" carry the row's worker. What happens after the dialog depends on whether a worker
  // was passed, not on the command's text.
  kit::Future<void> edit(std::string command, std::optional<OrganizationWorker> worker) {
    auto self = retain();
    if (!current()) co_return;
    // The dialog reports the saved worker through a callback, apart from its closing result. The
    // slot is shared so that it stays valid for as long as either the callback or this coroutine
    // holds it.
    auto saved = std::make_shared<std::optional<OrganizationWorker>>();
    const bool creating = !worker;
    WorkerSaved onSaved = [saved](const OrganizationWorker& w) { *saved = w; };
    std::optional<bool> closed = co_await showWorkerEditDialog(context(), widget().scope, std::move(command),
                                                               std::move(worker), std::move(onSaved));
    // An empty optional also compares unequal to true, so a dialog closed with false or with no
    // result ends here without a refresh.
    if (closed != true || !current()) co_return;
    refresh();
    // A newly created worker is opened at once with the documents expanded. The list was already
    // refreshed above, and openWorker refreshes it again when that page closes. If the callback
    // never ran, only the first refresh happens.
    if (creating && *saved) co_await openWorker(**saved, true);
  }

  // The dialog's result is not looked at: the list is read again however it closes, so the
  // invitation state in the subtitle and the button label can follow.
  kit::Future<void> invite(OrganizationWorker worker) {
    auto self = retain();
    if (!current()) co_return;
    co_await showWorkerInvitationDialog(context(), widget().scope, std::move(worker));
    if (current()) refresh();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkforceScope scope = widget().scope;
    const bool canManage = ref().watch(currentPersonCanPerformProvider(kManageCapability));
    const bool canArchive = ref().watch(currentPersonCanPerformProvider(kArchiveCapability));
    const bool selfService = ref().watch(currentPersonCanPerformProvider(kSelfServiceCapability));
    const kit::AsyncValue<WorkforcePageResult>& page = ref().watch(workforcePagesProvider(pageKey()));

    // The header is built before the page's state is looked at, so refresh and the archived filter
    // stay usable while the list is loading or has failed.
    WidgetList header{make<kit::ui::Text>(
        b5(context, "workforceTitle"),
        kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.headlineMedium})};
    if (selfService) {
      header.push_back(keyed<material::OutlinedButton>(
          Key("workforce-my-card"), std::string(WorkerJourneyStrings::of(context).text("myCard")),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(openSelfPage()); },
                                  .icon = make<kit::ui::Icon>("today")}));
    }
    if (canManage) {
      header.push_back(keyed<material::FilledButton>(
          Key("worker-add"), b5(context, "workforceAdd"),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(edit("create", std::nullopt)); },
                                  .icon = make<kit::ui::Icon>("person_add")}));
    }
    header.push_back(keyed<material::IconButton>(
        Key("workforce-refresh"), "refresh",
        material::IconButtonOptions{.onPressed = [this] { refresh(); }, .tooltip = b5(context, "retry")}));
    header.push_back(keyed<material::FilterChip>(
        Key("workforce-include-archived"), b5(context, "workforceIncludeArchived"),
        material::ChipOptions{.selected = archived_, .onSelected = [this](bool on) { setArchived(on); }}));

    // Expanded gives the list the height left over by the other children, so the cards scroll
    // inside it while the header and the paging buttons keep their place.
    WidgetList column{
        make<kit::ui::Wrap>(
            std::move(header),
            kit::ui::WrapOptions{
                .spacing = 12, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}),
        make<kit::ui::Text>(b5(context, "workforceAccountOptional")),
        make<kit::ui::Expanded>(
            listArea(context, page, canManage, canArchive, scope.role() == MembershipRole::owner))};
    // Paging appears only for a settled page. During a reload an older value may still be present,
    // and its nextCursor might not fit the page about to arrive.
    if (page.hasValue() && !page.isLoading() && !page.hasError()) {
      const std::optional<WorkerId>& cursor = page.requireValue().nextCursor;
      // A direction that is not available gets a null handler: on a first page with more to come,
      // previous is null and next is set. The cursor is copied into the handler because the
      // reference points into the page result, which can be replaced before the tap. When
      // pageButtons returns null, no row is added.
      if (WidgetPtr paging = shared::controls::pageButtons(
              {{"workforce-previous", b5(context, "workforcePrevious"),
                pages_.hasPrevious() ? std::function<void()>([this] { previous(); }) : nullptr},
               {"workforce-next", b5(context, "workforceNext"),
                cursor ? std::function<void()>([this, nextCursor = *cursor] { next(nextCursor); })
                       : nullptr}}))
        column.push_back(std::move(paging));
    }
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(16),
        make<kit::ui::Column>(
            kit::ui::withVerticalGaps(std::move(column), 12),
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }

 private:
  // Loading is tested before anything else, so a reload shows the spinner even if an earlier value
  // exists; the worker and self pages keep their card in that case. requireValue() is reached only
  // after loading and failure have been ruled out.
  WidgetPtr listArea(kit::ui::BuildContext& context, const kit::AsyncValue<WorkforcePageResult>& page,
                     bool canManage, bool canArchive, bool owner) {
    if (page.isLoading()) return make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    if (page.hasError()) {
      return make<kit::ui::Center>(projects::spacedColumn(
          {keyed<kit::ui::Text>(Key("workforce-failure"), b5(context, workforceErrorKey(page.error())),
                                kit::ui::TextOptions{.align = kit::ui::TextAlign::center}),
           keyed<material::TextButton>(Key("workforce-retry"), b5(context, "retry"),
                                       material::ButtonOptions{.onPressed = [this] { refresh(); }})},
          8, kit::ui::CrossAxisAlignment::center));
    }
    const WorkforcePageResult& result = page.requireValue();
    if (result.workers.empty())
      return make<kit::ui::Center>(
          keyed<kit::ui::Text>(Key("workforce-empty"), b5(context, "workforceEmpty")));
    WidgetList cards;
    for (const OrganizationWorker& worker : result.workers)
      cards.push_back(workerCard(context, worker, canManage, canArchive, owner));
    return make<kit::ui::SingleChildScrollView>(projects::spacedColumn(std::move(cards), 8));
  }

  // The handlers copy the worker or its id instead of keeping the reference, since the page result
  // it points into may be gone by the time of a tap. Widget keys include the worker id, so a card
  // keeps its identity when its position in the list changes.
  WidgetPtr workerCard(kit::ui::BuildContext& context, const OrganizationWorker& worker, bool canManage,
                       bool canArchive, bool owner) {
    const std::string id = worker.workerId.value();
    const bool expanded = expanded_.count(id) > 0;
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList head{
        make<kit::ui::Expanded>(make<kit::ui::Align>(
            keyed<material::TextButton>(
                Key("worker-open-" + id), worker.displayName,
                material::ButtonOptions{
                    .onPressed = [this, worker] { kit::spawn(openWorker(worker, false)); }}),
            kit::ui::Alignment::centerLeft())),
        keyed<material::IconButton>(Key("worker-expand-" + id), expanded ? "expand_less" : "expand_more",
                                    material::IconButtonOptions{.onPressed = [this, id] {
                                      setState([this, id] {
                                        // erase returns the number of ids removed. For an expanded
                                        // card it is 1, so the card collapses and nothing is
                                        // inserted; for a collapsed one it is 0, and the id is
                                        // added.
                                        if (!expanded_.erase(id)) expanded_.insert(id);
                                      });
                                    }})};
    WidgetList body{make<kit::ui::Row>(std::move(head)),
                    make<kit::ui::Padding>(
                        kit::ui::EdgeInsets::only(12, 0, 0, 0),
                        keyed<kit::ui::Text>(Key("worker-subtitle-" + id), subtitleOf(context, worker),
                                             kit::ui::TextOptions{.style = theme.textTheme.bodySmall}))};
    if (expanded) {
      const auto line = [&body](std::string text) {
        body.push_back(make<kit::ui::Padding>(kit::ui::EdgeInsets::only(12, 0, 0, 0),
                                              make<kit::ui::Text>(std::move(text))));
      };
      line(relationLabel(context, worker.collaborationType));
      if (!worker.jobFunctions.empty()) line(jobsLine(worker));
      if (worker.localNotes && !worker.localNotes->empty()) line(*worker.localNotes);
      WidgetList actions;
      // Captures by reference, which holds because the helper is called only within this block.
      // The run functions passed to it outlive the block and therefore capture by value.
      const auto action = [&](const std::string& key, const std::string& label, const char* icon,
                              std::function<void()> run) {
        actions.push_back(keyed<material::TextButton>(
            Key(key + id), label,
            material::ButtonOptions{.onPressed = std::move(run), .icon = make<kit::ui::Icon>(icon)}));
      };
      // The offered actions follow the worker's state. Someone with both capabilities who is not
      // the owner sees edit, archive and open on an active worker, but restore and open on an
      // archived one.
      if (canManage && worker.active)
        action("worker-edit-", b5(context, "workforceEdit"), "edit",
               [this, worker] { kit::spawn(edit("update", worker)); });
      if (canArchive && worker.active)
        action("worker-archive-", b5(context, "workforceArchive"), "archive",
               [this, worker] { kit::spawn(edit("archive", worker)); });
      if (canArchive && !worker.active)
        action("worker-restore-", b5(context, "workforceRestore"), "unarchive",
               [this, worker] { kit::spawn(edit("restore", worker)); });
      // Inviting needs the manage capability and the owner role together. An existing invitation
      // decides the label first, even when an account is linked; without one, a linked account
      // selects the organization wording.
      if (canManage && worker.active && owner) {
        const char* label = worker.invitationId      ? "workforceInvitationDetails"
                            : worker.accountLinked() ? "workforceInviteOrganization"
                                                     : "workforceInvite";
        action("worker-invite-", b5(context, label), "mail", [this, worker] { kit::spawn(invite(worker)); });
      }
      // Added without a condition, so an expanded card has at least this action, even for someone
      // who may only view.
      action("worker-card-", std::string(WorkforceOperationsStrings::of(context).text("openWorker")), "badge",
             [this, worker] { kit::spawn(openWorker(worker, false)); });
      body.push_back(
          make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 4, .runSpacing = 4}));
    }
    return keyed<material::Card>(Key("worker-" + id),
                                 make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(12, 8),
                                                        projects::spacedColumn(std::move(body), 6)),
                                 material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)});
  }

  bool archived_ = false;
  // Supplies the afterId of the page key. next() pushes on, previous() steps back, and a filter
  // change restarts it.
  kit::PageCursor<WorkerId> pages_;
  // Worker ids of the expanded cards. Paging, filtering and refreshing leave the set alone, so a
  // card is still open when its worker comes back into view.
  std::set<std::string> expanded_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkerList::createState() const {
  return std::make_unique<WorkerListState>();
}

// The checks run from the outside in: a scope with a fingerprint, then the capability keys, then
// the choice of page. The capability questions are asked only once keys are available, so a first
// load does not briefly show the wrong page.
WidgetPtr WorkforcePage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const WorkforceScope scope = watchScopeRecord(ref);
  if (!scope.snapshot.fingerprint)
    return make<kit::ui::Center>(
        keyed<kit::ui::Text>(Key("workforce-denied"), b5(context, "workforceDenied")));
  const kit::AsyncValue<std::set<std::string>>& keys =
      ref.watch(currentOrganizationMemberCapabilityKeysProvider);
  // The spinner is for the first load only. Showing it during a reload would take WorkerList out
  // of the tree and lose its filter, paging and expanded cards.
  if (keys.isLoading() && !keys.hasValue())
    return make<kit::ui::Center>(make<material::CircularProgressIndicator>());
  if (keys.hasError() && !keys.isLoading()) {
    // The handler runs after build has returned, so it captures a pointer to the container rather
    // than ref. The container must outlive the button.
    kit::ProviderContainer* container = &ref.container();
    return make<kit::ui::Center>(keyed<material::TextButton>(
        Key("workforce-keys-failed"), std::string(WorkforceOperationsStrings::of(context).text("loadFailed")),
        material::ButtonOptions{.onPressed = [container] {
          container->invalidate(currentOrganizationMemberCapabilityKeysProvider);
        }}));
  }
  const bool canView = ref.watch(currentPersonCanPerformProvider(kViewCapability));
  const bool selfService = ref.watch(currentPersonCanPerformProvider(kSelfServiceCapability));
  const std::string key = "workforce-" + scopeRecordKey(scope);
  // The self page is chosen only for self-service without the view capability. Someone with both
  // gets the list, where the header offers the own card as a button. The "-self" suffix keeps the
  // keys of the two pages apart within one scope.
  WidgetPtr body = canView || !selfService ? WidgetPtr(keyed<WorkerList>(Key(key), scope))
                                           : WidgetPtr(keyed<WorkforceSelfPage>(Key(key + "-self"), scope));
  return make<material::Scaffold>(material::ScaffoldOptions{.body = std::move(body)});
}

namespace {

// Frame for the loading, failure, denied and empty states of the worker and self pages. Once a
// card is loaded, they return WorkerRoleCardView without this frame.
WidgetPtr titledPage(kit::ui::BuildContext& context, WidgetPtr body) {
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(material::AppBarOptions{
          .title = std::string(WorkforceOperationsStrings::of(context).text("title"))}),
      .body = std::move(body)});
}

// A failed card read: "denied" for a refusal, else "loadFailed", as a button that reads again.
WidgetPtr cardFailure(kit::ui::BuildContext& context, const std::exception_ptr& error,
                      std::function<void()> retry) {
  const bool denied = isWorkforceFailure(error, "workforce.access_denied");
  return make<kit::ui::Center>(keyed<material::TextButton>(
      Key("worker-page-retry"),
      std::string(WorkforceOperationsStrings::of(context).text(denied ? "denied" : "loadFailed")),
      material::ButtonOptions{.onPressed = std::move(retry)}));
}

}  // namespace

WidgetPtr WorkerDetailsPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const WorkforceScope scope = watchScopeRecord(ref);
  const WorkforceOperationsStrings ops = WorkforceOperationsStrings::of(context);
  // The scope is watched, so this test is repeated when it changes: switching to another
  // organization while the page is open replaces the card with the denied text.
  if (!scopeRecordHolds(scope, organizationId) || !isWorkforceId(workerId.value()))
    return titledPage(context, make<kit::ui::Center>(keyed<kit::ui::Text>(Key("worker-page-denied"),
                                                                          std::string(ops.text("denied")))));
  const WorkerRoleCardKey key{.scope = scope, .workerId = workerId};
  const kit::AsyncValue<WorkerRoleCard>& card = ref.watch(workerRoleCardProvider(key));
  // A reload keeps the earlier card on screen, so the view is not torn down. An error is tested
  // next and wins over an earlier value: a failed reload replaces the card with the retry button.
  if (card.isLoading() && !card.hasValue())
    return titledPage(context, make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
  if (card.hasError()) {
    // Container pointer and key are captured by value because the retry runs after this build's
    // locals are gone. Only this worker's entry is invalidated.
    kit::ProviderContainer* container = &ref.container();
    return titledPage(context, cardFailure(context, card.error(), [container, key] {
                        container->invalidate(workerRoleCardProvider(key));
                      }));
  }
  const WorkerRoleCard& value = card.requireValue();
  return keyed<WorkerRoleCardView>(Key(workerRoleCardKey(scope, value.worker.workerId)), scope, value,
                                   documentsInitiallyExpanded);
}

WidgetPtr WorkforceSelfPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const WorkforceOperationsStrings ops = WorkforceOperationsStrings::of(context);
  // The scope given at construction must still equal the live one. This matters most for the route
  // pushed by openSelfPage, which keeps its scope while the session or organization may change
  // underneath.
  if (watchScopeRecord(ref) != scope)
    return make<kit::ui::Center>(
        keyed<kit::ui::Text>(Key("workforce-self-denied"), std::string(ops.text("denied"))));
  const kit::AsyncValue<std::optional<WorkerRoleCard>>& card = ref.watch(workforceSelfCardProvider(scope));
  if (card.isLoading() && !card.hasValue())
    return titledPage(context, make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
  if (card.hasError()) {
    kit::ProviderContainer* container = &ref.container();
    // A local copy lets the retry handler own its scope; naming the member in the lambda would
    // capture this, and the widget may be replaced before the tap.
    const WorkforceScope captured = scope;
    return titledPage(context, cardFailure(context, card.error(), [container, captured] {
                        container->invalidate(workforceSelfCardProvider(captured));
                      }));
  }
  // The inner optional separates two outcomes: a read that succeeded but found no card arrives
  // here as an empty value, while a failed read was handled above and offers a retry.
  const std::optional<WorkerRoleCard>& own = card.requireValue();
  if (!own)
    return titledPage(context, make<kit::ui::Center>(keyed<kit::ui::Text>(Key("workforce-self-empty"),
                                                                          std::string(ops.text("empty")))));
  return keyed<WorkerRoleCardView>(Key(workerRoleCardKey(scope, own->worker.workerId)), scope, *own, false);
}

}  // namespace talvaris::workforce
