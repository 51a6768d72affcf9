// The work-target picker dialog and the opener.
#include "src/modules/workforce_targets/ui/workforce_target_picker.h"

#include "kit/state/page_cursor.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce_targets/logic/workforce_target_providers.h"
#include "src/modules/workforce_targets/ui/workforce_project_destination.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::workforce_targets {
namespace {

using namespace kit::ui::widget_names;

// Lets a person search the work targets of one kind page by page and returns the one tapped, and
// opens the page that belongs to a given target. Kind, applied text, cursor and scope together
// form the key of the watched search, so the handlers only change state and the next build fetches
// the matching page. Handlers that change state, retry or return a target first check that the
// scope is still current. The dialog's future completes with the tapped target, or with none when
// it is closed otherwise. Opening a target checks access and scope before a route is pushed.
class WorkforceTargetPicker final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkforceTargetPicker(ScopeRecord scope, std::optional<WorkTargetRef> initial)
      : scope(std::move(scope)), initial(std::move(initial)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const std::optional<WorkTargetRef> initial;
};

// Holds what the person has chosen so far; the results themselves stay in the provider.
class WorkforceTargetPickerState final : public kit::ui::ConsumerState<WorkforceTargetPicker> {
 public:
  // Only the kind of the initial target is used, to preselect the source. Projects are the
  // default, so an initial project or a target of some other kind needs no branch.
  void initState() override {
    if (widget().initial && widget().initial->ns == kServiceTargets) ns_ = std::string(kServiceTargets);
  }

  // mounted() is tested first, since ref() is of use only while the state is in the tree.
  // Callbacks need this check because they can run after the scope has changed.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Uses the applied query_ and not the text in the field, so a rebuild while the person is typing
  // does not start another search.
  WorkforceTargetOptionsKey key() const {
    return WorkforceTargetOptionsKey{
        .afterId = pages_.at(), .ns = ns_, .query = query_, .scope = widget().scope};
  }

  // Makes the typed text the search text, trimmed: "  pompa " searches for "pompa". The pages
  // restart in the same setState, because a cursor from the old results has no place in the new
  // ones.
  void apply() {
    if (!current()) return;
    const std::string query(kit::text::trim(search_->text()));
    setState([this, query] {
      query_ = query;
      pages_.restart();
    });
  }

  WidgetPtr build(kit::ui::BuildContext& buildContext) override {
    kit::ui::BuildContext& context = buildContext;
    (void)watchScopeRecord(ref());
    // The watch above drops its value and is there for its effect: a change of scope rebuilds the
    // dialog, and this check then empties it.
    if (!current()) return kit::ui::SizedBox::shrink();
    const workforce::WorkerJourneyStrings journey = workforce::WorkerJourneyStrings::of(context);
    const workforce::WorkforceOperationsStrings operations =
        workforce::WorkforceOperationsStrings::of(context);
    // The texts come from two tables, j for the worker journey and o for the operations; a key
    // must be looked up in the table that holds it.
    const auto j = [&journey](std::string_view k) { return std::string(journey.text(k)); };
    const auto o = [&operations](std::string_view k) { return std::string(operations.text(k)); };
    WidgetList column;
    std::vector<material::DropdownMenuItem<std::string>> kinds{{std::string(kProjectTargets), j("projects")},
                                                               {std::string(kServiceTargets), j("service")}};
    column.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
        kit::ui::Key("workforce-target-source"),
        material::DropdownOptions<std::string>{
            .items = std::move(kinds),
            .value = ns_,
            .onChanged =
                [this](const std::string& kind) {
                  // Switching the kind keeps the applied text but goes back to the first page,
                  // since the cursor is a subject id of the kind just left.
                  if (!current()) return;
                  setState([this, kind] {
                    ns_ = kind;
                    pages_.restart();
                  });
                },
            .decoration = material::InputDecoration{.labelText = j("targetSource")},
            .semanticsIdentifier = "workforce-target-source"}));
    // The suffix button and the keyboard's search action both end in apply(), so they trim and
    // restart paging alike.
    column.push_back(kit::ui::keyed<material::TextField>(
        kit::ui::Key("workforce-target-search"),
        material::TextFieldOptions{
            .controller = search_,
            .decoration = {.labelText = j("search"),
                           .suffixIcon = kit::ui::keyed<material::IconButton>(
                               kit::ui::Key("workforce-target-search-apply"), "search",
                               material::IconButtonOptions{.onPressed = [this] { apply(); },
                                                           .tooltip = j("search")})},
            .textInputAction = material::TextInputAction::search,
            .maxLength = 200,
            .onSubmitted = [this](const std::string&) { apply(); },
            .semanticsIdentifier = "workforce-target-search"}));
    // A new kind, text or cursor gives another key, and with it another request; going back to an
    // earlier page asks for its key again.
    const kit::AsyncValue<WorkforceTargetOptions>& page = ref().watch(workforceTargetOptionsProvider(key()));
    // Loading is tested before error and value, so a retry shows the spinner even if the earlier
    // failure is still held.
    if (page.isLoading()) {
      column.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
    } else if (page.hasError()) {
      // The key is copied now, so the button reloads the request that failed, even if kind, text
      // or page has changed by the time it is pressed.
      const WorkforceTargetOptionsKey failed = key();
      column.push_back(make<kit::ui::Center>(
          kit::ui::keyed<material::TextButton>(kit::ui::Key("workforce-target-load-failed"), o("loadFailed"),
                                               material::ButtonOptions{.onPressed = [this, failed] {
                                                 if (current())
                                                   ref().invalidate(workforceTargetOptionsProvider(failed));
                                               }})));
    } else if (page.hasValue() && !page.requireValue().available) {
      // This is a successful reply that says the kind is not offered, so there is neither a retry
      // nor paging.
      column.push_back(make<kit::ui::Center>(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("workforce-target-unavailable"), o("unavailable"))));
    } else if (page.hasValue()) {
      const WorkforceTargetOptions& options = page.requireValue();
      // The empty text does not end the branch: on an empty later page the previous button is
      // still built below.
      if (options.targets.empty())
        column.push_back(
            kit::ui::keyed<kit::ui::Text>(kit::ui::Key("workforce-target-empty"), j("noAccessibleTargets")));
      // Each handler captures its own copy of the target, because the options belong to the
      // provider and may be replaced before the tap. A target without a label is listed under the
      // fallback text.
      for (const WorkTargetRef& target : options.targets) {
        column.push_back(kit::ui::keyed<material::ListTile>(
            kit::ui::Key("workforce-target-" + target.subjectId),
            material::ListTileOptions{.title = target.label.value_or(o("targetUnavailable")),
                                      .onTap =
                                          [this, target] {
                                            if (current())
                                              material::Navigator::of(this->context()).pop(target);
                                          },
                                      .semanticsIdentifier = "workforce-target-" + target.subjectId}));
      }
      WidgetList paging;
      // Whether there is a way back is known from the pages visited, whether there is a way on
      // only from the reply.
      if (pages_.hasPrevious()) {
        paging.push_back(kit::ui::keyed<material::IconButton>(
            kit::ui::Key("workforce-target-previous"), "chevron_left",
            material::IconButtonOptions{.onPressed =
                                            [this] {
                                              // Checked again at the press, since a second press
                                              // can come before the rebuild that removes the
                                              // button.
                                              if (!current() || !pages_.hasPrevious()) return;
                                              setState([this] { pages_.previous(); });
                                            },
                                        .tooltip = j("previous")}));
      }
      if (options.nextCursor) {
        // Copied for the handler, which may run after this reply has been replaced.
        const std::optional<std::string> next = options.nextCursor;
        paging.push_back(kit::ui::keyed<material::IconButton>(
            kit::ui::Key("workforce-target-next"), "chevron_right",
            material::IconButtonOptions{.onPressed =
                                            [this, next] {
                                              if (!current()) return;
                                              // After a first page of 50, the cursor is the 50th
                                              // target's id. It becomes the current page's cursor,
                                              // so the key now has that id as afterId and the next
                                              // build asks for the targets after it.
                                              setState([this, next] { pages_.next(*next); });
                                            },
                                        .tooltip = j("next")}));
      }
      if (!paging.empty()) column.push_back(make<kit::ui::Row>(std::move(paging)));
    }
    // The fixed 560 by 420 content keeps the dialog the same size while spinner, message and list
    // take turns, and longer lists scroll inside it. Cancel pops without a value, which the caller
    // receives as no choice.
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = o("chooseTarget"),
        .content = make<kit::ui::SizedBox>(
            560, 420, make<kit::ui::SingleChildScrollView>(projects::spacedColumn(std::move(column), 12))),
        .actions = {kit::ui::keyed<material::TextButton>(
            kit::ui::Key("workforce-target-cancel"), j("cancel"),
            material::ButtonOptions{
                .onPressed = [this] { material::Navigator::of(this->context()).pop(); }})},
        .layout = {.semanticsIdentifier = "workforce-target-picker"}});
  }

 private:
  // Kept in the state, so the typed text survives rebuilds, and shared with the text field.
  std::shared_ptr<kit::ui::TextEditingController> search_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::string ns_ = std::string(kProjectTargets);
  std::string query_;
  // The cursors belong to one pair of ns_ and query_; whatever changes either of them must also
  // restart the pages.
  kit::PageCursor<> pages_;
};

std::unique_ptr<kit::ui::StateBase> WorkforceTargetPicker::createState() const {
  return std::make_unique<WorkforceTargetPickerState>();
}

}  // namespace

kit::Future<std::optional<WorkTargetRef>> chooseWorkforceTarget(kit::ui::BuildContext& context,
                                                                std::optional<WorkTargetRef> initial,
                                                                ScopeRecord scope) {
  // Scope and initial target are captured by value, since the builder runs after this function has
  // returned.
  material::Route::Builder builder = [scope, initial](kit::ui::BuildContext&) -> WidgetPtr {
    // The guard watches the scope for the dialog as a whole, while the picker's own current()
    // covers single presses.
    shared::dialogs::DialogContextGuardOptions guard{
        .contextMatches = [scope](kit::ui::WidgetRef& ref) { return watchScopeRecord(ref) == scope; }};
    return make<shared::dialogs::DialogContextGuard>(make<WorkforceTargetPicker>(scope, initial),
                                                     std::move(guard));
  };
  // A tap outside the dialog closes it without a target, just as cancel does.
  material::DialogOptions options{.barrierDismissible = true};
  return material::showDialog<WorkTargetRef>(context, std::move(builder), std::move(options));
}

// Decides without a context or container: the caller says whether the scope is current, so each
// combination can be tried with plain values. An accessible "projects" target of the scope's
// organization gives project; the same target with scopeCurrent false, or one of another kind,
// gives none.
std::optional<WorkforceTargetPage> workforceTargetPageOf(const WorkTargetRef& target,
                                                         const ScopeRecord& scope, bool scopeCurrent) {
  if (!target.accessible || !scopeRecordHolds(scope, target.organizationId) || !scopeCurrent)
    return std::nullopt;
  if (target.ns == kProjectTargets) return WorkforceTargetPage::project;
  if (target.ns == kServiceTargets) return WorkforceTargetPage::workOrder;
  return std::nullopt;
}

// The page is decided before the first wait, from the scope as it is at the call. When there is
// none, the future completes at once.
kit::Future<void> openWorkforceTarget(kit::ui::BuildContext& context, ScopeRecord scope,
                                      WorkTargetRef target) {
  kit::ProviderContainer& container = kit::ui::providerContainerOf(context);
  const std::optional<WorkforceTargetPage> page =
      workforceTargetPageOf(target, scope, scopeRecordIsCurrent(container, scope));
  if (!page) co_return;
  // A project's page follows the person's rights while it is open.
  if (*page == WorkforceTargetPage::project) {
    // The target may be moved away here because this branch returns and the code below does not
    // run. openWorkforceProject repeats the access and scope checks and also refuses an id that
    // names no project.
    co_await openWorkforceProject(context, std::move(scope), std::move(target));
    co_return;
  }
  // Only the id goes into the route, so the details page loads the order by itself.
  // WorkOrderId::from is not checked here: a blank id still opens the page, which then shows the
  // order as unavailable.
  const std::string subjectId = target.subjectId;
  material::RoutePtr route = material::pageRoute([subjectId](kit::ui::BuildContext&) {
    return make<work_orders::WorkOrderDetailsPage>(WorkOrderId::from(subjectId));
  });
  // The wait lasts until the page closes, so a caller can refresh its own data afterwards.
  co_await material::Navigator::of(context).push(std::move(route));
}

}  // namespace talvaris::workforce_targets
