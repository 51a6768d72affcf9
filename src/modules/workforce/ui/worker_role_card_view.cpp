// The worker's role card view.
#include "src/modules/workforce/ui/worker_role_card_view.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/parties/ui/party_card.h"
#include "src/modules/parties/ui/party_profile_custody_panel.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/texts/workforce_keyed_texts.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/worker_day_section.h"
#include "src/modules/workforce/ui/worker_details_sections.h"
#include "src/modules/workforce/ui/worker_edit_dialog.h"
#include "src/modules/workforce/ui/worker_invitation_dialog.h"
#include "src/platform/membership_role.h"

namespace talvaris::workforce {
namespace {

using namespace kit::ui::widget_names;

// The offered employment forms by their text, none as "other", anything else as stored.
std::string employmentText(const WorkerJourneyStrings& journey, const std::optional<std::string>& form) {
  // A form outside the offered list is shown exactly as stored, so a record carrying some other
  // value still displays it instead of a text that misstates it. A missing form passes this test
  // and gets its text from the line below.
  if (form && !isOfferedEmploymentForm(*form)) return *form;
  return journey.employment(form);
}

// Builds one collapsible block of the page. The same string becomes the element key and the
// semantics identifier, so each caller has to pass a key that is unique on the page. Groups start
// closed unless the caller passes open, and maintainState asks the tile to keep its children's
// state while it is collapsed.
WidgetPtr group(const std::string& key, std::string title, WidgetList children, bool open = false) {
  // The content lines up with the tile's title.
  for (WidgetPtr& child : children)
    child = make<kit::ui::Padding>(kit::ui::EdgeInsets::only(16, 0, 16, 8), std::move(child));
  return keyed<material::ExpansionTile>(
      Key(key), std::move(title), std::move(children),
      material::ExpansionTileOptions{
          .initiallyExpanded = open, .maintainState = true, .semanticsIdentifier = key});
}

// The state keeps no copy of the card: every build reads scope and card from the widget. Buttons
// spawn edit() or invite(), which wait for a dialog and then call refresh(), while the nested
// sections reach the same refresh() through onChanged. New data therefore arrives with a rebuilt
// widget, and nothing is changed in place here.
class WorkerRoleCardViewState final : public kit::ui::ConsumerState<WorkerRoleCardView> {
 public:
  // mounted() is tested first, so ref() and widget() are not touched once the state has left the
  // tree. The handlers ask this again after each wait, because the session or organization may
  // have changed while a dialog was open.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Does nothing once the scope is no longer current, so a late callback from a section cannot
  // trigger a reload on behalf of a scope the user has left.
  void refresh() {
    if (current()) refreshWorkforceOperations(ref().container());
  }

  // Opens the edit dialog for one command, "update", "archive" or "restore" as passed by the
  // buttons in build(), and reloads only after a confirmed save.
  kit::Future<void> edit(std::string command) {
    // The handle lives in the coroutine until it ends, which keeps this state valid for the check
    // after the dialog closes, even if the page was removed meanwhile.
    auto self = retain();
    if (!current()) co_return;
    // The dialog's save callback is deliberately empty: the reload hangs on the returned result
    // instead, so one save leads to one refresh from here.
    WorkerSaved onSaved = [](const OrganizationWorker&) {};
    const std::optional<bool> saved = co_await showWorkerEditDialog(
        context(), widget().scope, std::move(command), widget().card.worker, std::move(onSaved));
    // Both false and an empty optional fail this comparison, so a dialog that ends without
    // reporting a save leaves the loaded data alone.
    if (saved == true && current()) refresh();
  }

  kit::Future<void> invite() {
    auto self = retain();
    if (!current()) co_return;
    // The dialog returns no result, so the card is refreshed after every closing, whether or not
    // the invitation changed.
    co_await showWorkerInvitationDialog(context(), widget().scope, widget().card.worker);
    if (current()) refresh();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkforceScope& scope = widget().scope;
    const WorkerRoleCard& card = widget().card;
    const OrganizationWorker& worker = card.worker;
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    // This check comes before anything of the card is put on the page. Because the scope record is
    // watched, a change of session or organization rebuilds the view and replaces the worker's
    // data with the denied text.
    if (watchScopeRecord(ref()) != scope)
      return make<kit::ui::Center>(keyed<kit::ui::Text>(Key("worker-card-denied"), t("denied")));
    const std::vector<WorkerDetailsSection> sections = ref().watch(workerDetailsSectionsProvider);
    const bool manageRight = ref().watch(workforceCanWriteProvider({.archive = false, .scope = scope}));
    const bool archiveRight = ref().watch(workforceCanWriteProvider({.archive = true, .scope = scope}));
    // The card's own right and the current write right must both hold. With canManage true but the
    // watched right false, manageWrite is false: edit and invite disappear and the custody panel
    // turns read-only, while the data stays visible. Archiving is narrowed separately in the same
    // way.
    const bool manageWrite = card.canManage && manageRight;
    const bool archiveWrite = card.canArchive && archiveRight;
    const bool owner = scope.role() == MembershipRole::owner;
    const WorkforceTexts b5 = WorkforceTexts::of(context);
    const auto b = [&b5](std::string_view key) { return std::string(b5.text(key)); };
    const WorkerJourneyStrings journey = WorkerJourneyStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // Sections get refresh() rather than a direct reload, so their change notices pass through the
    // same scope check as the buttons.
    const std::function<void()> onChanged = [this] { refresh(); };
    // Adds a "label: value" line, or nothing when the value is missing or empty. The label serves
    // both as text key and as part of the element key: "email" gives "worker-card-field-email". A
    // label may therefore be used only once on the page.
    const auto field = [&t](WidgetList& into, const char* label, const std::optional<std::string>& value) {
      if (!value || value->empty()) return;
      into.push_back(
          keyed<kit::ui::Text>(Key(std::string("worker-card-field-") + label), t(label) + ": " + *value));
    };

    WidgetList body{
        keyed<kit::ui::Text>(Key("worker-card-name"), worker.displayName,
                             kit::ui::TextOptions{.style = theme.textTheme.headlineSmall}),
        make<kit::ui::Text>(t("roleHint"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall})};
    // The chips.
    WidgetList chips{
        make<material::Chip>(b(worker.active ? "workforceActive" : "workforceArchived")),
        make<material::Chip>(b(worker.accountLinked() ? "workforceAccountLinked" : "workforceNoAccount"))};
    if (worker.invitationState)
      chips.push_back(make<material::Chip>(journey.invitationStatus(*worker.invitationState)));
    // Marks a reader who sees the card through self-service alone. Someone who can also manage it
    // gets no such chip, and the test uses the card's right, not the narrowed manageWrite.
    if (card.selfService && !card.canManage)
      chips.push_back(keyed<material::Chip>(Key("worker-card-self-service"), t("selfService")));
    body.push_back(
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6}));

    // The summary.
    WidgetList summary{
        make<kit::ui::Text>(t("summary"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
        make<kit::ui::Text>(
            b("workforceRelation") + ": " +
            std::string(b5.composedText("workforceRelation",
                                        organizationCollaborationTypeName(worker.collaborationType),
                                        "workforceRelation")))};
    if (!worker.jobFunctions.empty()) {
      WidgetList jobs;
      for (const JobFunction& job : worker.jobFunctions)
        jobs.push_back(make<material::Chip>(job.displayName));
      summary.push_back(
          make<kit::ui::Wrap>(std::move(jobs), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6}));
    }
    WidgetList actions;
    // Editing needs an active worker, whereas the archive action below is also offered for an
    // archived one, since that is the way to restore it.
    if (manageWrite && worker.active) {
      actions.push_back(keyed<material::FilledButton>(
          Key("worker-card-edit"), t("edit"),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(edit("update")); },
                                  .icon = make<kit::ui::Icon>("edit")}));
    }
    if (archiveWrite) {
      // One button serves both directions, and the command also picks its key, text and icon. An
      // active worker gives "worker-card-archive", an archived one "worker-card-restore". The
      // handler captures the command by value because it runs after build() has returned.
      const std::string command = worker.active ? "archive" : "restore";
      actions.push_back(keyed<material::OutlinedButton>(
          Key("worker-card-" + command), t(command),
          material::ButtonOptions{.onPressed = [this, command] { kit::spawn(edit(command)); },
                                  .icon = make<kit::ui::Icon>(worker.active ? "archive" : "unarchive")}));
    }
    // Without any permitted action the row is left out, so a read-only card shows no empty gap in
    // the summary.
    if (!actions.empty())
      summary.push_back(
          make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    body.push_back(keyed<material::Card>(
        Key("worker-card-summary"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), projects::spacedColumn(std::move(summary), 8)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)}));

    // The person's data.
    WidgetList data{make<parties::PartyCard>(worker.party)};
    field(data, "email", worker.roleDetails.contactEmail);
    field(data, "phone", worker.roleDetails.contactPhone);
    if (worker.localNotes && !worker.localNotes->empty())
      data.push_back(make<kit::ui::Text>(*worker.localNotes));
    body.push_back(group("worker-card-data", t("data"), {projects::spacedColumn(std::move(data), 8)}));

    // Employment.
    const WorkerRoleDetails& details = worker.roleDetails;
    WidgetList employment;
    field(employment, "employmentForm", employmentText(journey, details.employmentForm));
    field(employment, "startsOn", details.startsOn);
    field(employment, "endsOn", details.endsOn);
    if (!details.employmentForm && !details.startsOn && !details.endsOn)
      employment.push_back(keyed<kit::ui::Text>(Key("worker-card-employment-empty"), t("empty")));
    body.push_back(
        group("worker-card-employment", t("employment"), {projects::spacedColumn(std::move(employment), 6)}));

    // Documents, labour cost and links: the contributions of other modules.
    const auto slot = [&](WorkerDetailsSlot which) {
      return make<WorkerDetailsSections>(which, worker, scope, onChanged);
    };
    // Documents keep their group even when no module fills the slot, with a text saying so. Labour
    // cost and links are simply omitted in that case.
    WidgetPtr documents = hasWorkerDetailsSlot(sections, WorkerDetailsSlot::documents)
                              ? slot(WorkerDetailsSlot::documents)
                              : WidgetPtr(keyed<kit::ui::Text>(Key("worker-card-documents-unavailable"),
                                                               t("documentsUnavailable")));
    // The only group whose initial state the caller decides, which lets a page open directly on
    // the documents.
    body.push_back(
        group("worker-card-documents", t("documents"), {documents}, widget().documentsInitiallyExpanded));
    // Visibility follows the card's right alone: a manager whose write right is currently missing
    // still sees the costs. A reader without canManage never gets the group, even if a module
    // offers the slot.
    if (card.canManage && hasWorkerDetailsSlot(sections, WorkerDetailsSlot::costs))
      body.push_back(group("worker-card-labor-cost", t("laborCost"), {slot(WorkerDetailsSlot::costs)}));
    // The links section goes straight into the page, without a collapsible group around it.
    if (hasWorkerDetailsSlot(sections, WorkerDetailsSlot::links))
      body.push_back(slot(WorkerDetailsSlot::links));

    // The day.
    body.push_back(
        keyed<WorkerDaySection>(Key(scopeRecordKey(scope) + "|" + worker.workerId.value() + "|day"), scope,
                                worker.workerId, card.selfService, worker.active));

    // The account.
    WidgetList account{
        make<kit::ui::Text>(b(worker.accountLinked() ? "workforceAccountLinked" : "workforceNoAccount")),
        make<kit::ui::Text>(t("roleHint"))};
    // Covers the state in between: the invitation was accepted, yet the worker record has no
    // linked account. Without this line the reader would see an accepted invitation beside "no
    // account" and no explanation.
    if (worker.active && !worker.accountLinked() &&
        worker.invitationState == std::optional<std::string>("accepted"))
      account.push_back(keyed<kit::ui::Text>(Key("worker-card-accepted-unlinked"),
                                             std::string(journey.text("acceptedInvitationUnlinked"))));
    // Inviting needs three things at once: the narrowed manage right, an active worker and the
    // owner role. A manager who is not the owner can edit the card but gets no invite button.
    if (manageWrite && worker.active && owner) {
      // An existing invitation takes precedence over the account state. With an invitation id the
      // label is the details text even if an account is linked; without one, a linked account
      // gives the organization wording and an unlinked one the plain invite.
      const char* label = worker.invitationId      ? "workforceInvitationDetails"
                          : worker.accountLinked() ? "workforceInviteOrganization"
                                                   : "workforceInvite";
      account.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(Key("worker-card-invite"), b(label),
                                      material::ButtonOptions{.onPressed = [this] { kit::spawn(invite()); },
                                                              .icon = make<kit::ui::Icon>("mail")}),
          kit::ui::Alignment::centerLeft()));
    }
    // A module that fills the account slot replaces the custody panel entirely, and its section
    // appears for archived workers too. The built-in panel is only the fallback and is limited to
    // active workers.
    if (hasWorkerDetailsSlot(sections, WorkerDetailsSlot::account)) {
      account.push_back(slot(WorkerDetailsSlot::account));
    } else if (worker.active) {
      // The denial handler captures the container and a copy of the scope instead of this state,
      // so it reports the scope the panel was built for and does not depend on the view still
      // being mounted.
      kit::ProviderContainer* container = &ref().container();
      const WorkforceScope captured = scope;
      account.push_back(keyed<parties::PartyProfileCustodyPanel>(
          Key("worker-card-custody"), parties::PartyProfileCustodyPanelOptions{
                                          .party = worker.party,
                                          .organizationId = worker.organizationId,
                                          .readOnly = !manageWrite,
                                          .onChanged = onChanged,
                                          .onDenied = [container, captured] {
                                            container->read(workforceDenialReporterProvider)(captured);
                                          }}));
    }
    body.push_back(
        group("worker-card-account", t("account"), {projects::spacedColumn(std::move(account), 8)}));

    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(material::AppBarOptions{
            .title = t("title"),
            .actions = {keyed<material::IconButton>(
                Key("worker-card-refresh"), "refresh",
                material::IconButtonOptions{.onPressed = [this] { refresh(); }, .tooltip = t("retry")})}}),
        .body = keyed<kit::ui::SingleChildScrollView>(
            Key("worker-role-card"),
            make<kit::ui::Align>(make<kit::ui::ConstrainedBox>(
                                     kit::ui::BoxConstraints{.maxWidth = 1120},
                                     make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16),
                                                            projects::spacedColumn(std::move(body), 12))),
                                 kit::ui::Alignment::topLeft()),
            // A save reloads the card and its sections: the page stays where the user was.
            kit::ui::ScrollOptions{.storageKey = workerRoleCardKey(scope, worker.workerId)})});
  }
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkerRoleCardView::createState() const {
  return std::make_unique<WorkerRoleCardViewState>();
}

// Joins the scope record and the worker id, for example "worker-role-card|" + scope key + "|w7"
// for a worker id "w7". The scroll position is stored under this string too, so both parts must
// stay in it: otherwise two workers or two scopes would share one position.
std::string workerRoleCardKey(const WorkforceScope& scope, const WorkerId& workerId) {
  return "worker-role-card|" + scopeRecordKey(scope) + "|" + workerId.value();
}

}  // namespace talvaris::workforce
