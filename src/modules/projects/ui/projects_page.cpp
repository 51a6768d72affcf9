// The projects page and its list.
#include "src/modules/projects/ui/projects_page.h"

#include "kit/async/helpers.h"
#include "kit/state/page_cursor.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/modules/organization_settings/ui/entity_numbering_dialog.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_category_field.h"
#include "src/modules/projects/ui/project_customer_picker.h"
#include "src/modules/projects/ui/project_date_field.h"
#include "src/modules/projects/ui/project_details_page.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_edit_dialog.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/numbering/entity_numbering_store.h"
#include "src/numbering/texts/numbering_strings.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// Shows one organization scope's projects as a paged list under a filter panel, with buttons to
// add a project, set up numbering and reload. The filter controls change draft fields only;
// apply() copies the drafts into applied_, and build() watches the page provider under a key made
// of applied_, the page cursor and the scope, so a change to one of these is what brings up
// another page. ProjectsPage watches the scope and keys the list by it. Flows that wait for a
// dialog, a route or a load check current() again afterwards, and drop their result once the state
// is unmounted or its scope is no longer current.
class ProjectListState final : public kit::ui::ConsumerState<ProjectList> {
 public:
  // The test made before acting and again after each wait. mounted() comes first because ref() and
  // widget() belong to a mounted state; the second half fails once the scope this list was built
  // for has been replaced.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Takes down a date picker that is still open when the list goes, for example because the scope
  // changed under it.
  void dispose() override {
    if (dateRoute_ && dateRoute_->isActive()) {
      material::RoutePtr route = dateRoute_;
      if (material::NavigatorState* navigator = route->navigator()) {
        // Removal waits until the frame is over, since dispose may run while the tree is being
        // updated. The callback holds the route and not this state, which may be gone by then.
        kit::ui::frameSchedulerOf(navigator->context()).addPostFrameCallback([route](kit::Duration) {
          // Asked again because the person may have closed the picker between dispose and the end
          // of the frame.
          if (route->isActive() && route->navigator() != nullptr) route->navigator()->removeRoute(route);
        });
      }
    }
  }

  // Leaves the draft fields out, so typing or choosing a filter loads nothing until apply() runs.
  ProjectPageKey pageKey() const {
    return ProjectPageKey{.afterId = pages_.at(), .filter = applied_, .scope = widget().scope};
  }

  // Makes the drafts the filter in force. On a bad date range it changes filterError_ alone:
  // applied_ and the page position stay, and the list goes on showing the earlier result.
  void apply() {
    if (!current()) return;
    setState([this] {
      // Compared only when both ends are set, and equal days pass: from 10 May until 10 May is a
      // one-day range, while from 10 May until 9 May is refused. A range with one end is open on
      // the other side.
      if (dueFrom_ && dueUntil_ && *dueUntil_ < *dueFrom_) {
        filterError_ = "filterDateRange";
        return;
      }
      filterError_.reset();
      // The chosen customer and category are reduced to their ids here; the drafts keep the whole
      // records because the filter panel shows their names.
      applied_ = ProjectFilter{
          .searchText = std::string(kit::text::trim(search_->text())),
          .status = status_,
          .customerId = customer_ ? std::optional<CustomerId>(customer_->customerId) : std::nullopt,
          .categoryId = category_ ? std::optional<ProjectCategoryId>(category_->id) : std::nullopt,
          .dueFrom = dueFrom_,
          .dueUntil = dueUntil_,
          .includeArchived = includeArchived_};
      // A cursor is a project id within the old filter's result, so a new filter has to begin at
      // the first page.
      pages_.restart();
    });
  }

  // Empties drafts and applied filter together, so the unfiltered first page shows at once,
  // without a press of the apply button.
  void clear() {
    if (!current()) return;
    search_->setText("");
    setState([this] {
      status_.reset();
      category_.reset();
      customer_.reset();
      dueFrom_.reset();
      dueUntil_.reset();
      includeArchived_ = false;
      filterError_.reset();
      pages_.restart();
      // Resetting the drafts alone would leave the list on the old filter, as pageKey() reads
      // applied_.
      applied_ = ProjectFilter{};
    });
  }

  // Invalidates the provider without a key, which covers the pages of every filter and cursor and
  // not just the one on screen. The filter and the page position stay as they are.
  void refresh() {
    if (current()) ref().invalidate(projectPagesProvider);
  }

  // The cursor is the nextCursor of the page on screen; pages_ remembers the way back for
  // previous().
  void next(ProjectId cursor) {
    if (!current()) return;
    setState([this, cursor] { pages_.next(cursor); });
  }

  void previous() {
    // hasPrevious() is asked here as well as in build(), since a second tap may arrive before the
    // button is rebuilt.
    if (!current() || !pages_.hasPrevious()) return;
    setState([this] { pages_.previous(); });
  }

  // Serves both date fields: true picks the start of the due range, false its end. The choice
  // stays a draft until apply().
  kit::Future<void> chooseDate(bool from) {
    // Keeps this state object alive while the coroutine is suspended, so that mounted() can still
    // be asked after the wait. The other coroutines here do the same.
    auto self = retain();
    if (!current()) co_return;
    material::RoutePtr route;
    kit::Future<std::optional<kit::Date>> picking =
        showProjectDatePicker(context(), from ? dueFrom_ : dueUntil_, todayOf(ref()), &route);
    // Stored before the wait, because dispose() needs the route while the picker is open.
    dateRoute_ = route;
    std::optional<kit::Date> picked = co_await picking;
    // Once unmounted, dispose() has already dealt with the route and nothing here may be touched.
    if (!mounted()) co_return;
    dateRoute_.reset();
    // Closing the picker without a date keeps the earlier one; the field's own clear action is the
    // way to remove it.
    if (!picked || !current()) co_return;
    setState([this, from, &picked] { (from ? dueFrom_ : dueUntil_) = *picked; });
  }

  kit::Future<void> chooseClient() {
    auto self = retain();
    if (!current()) co_return;
    std::optional<ProjectCustomerRef> chosen = co_await chooseProjectCustomer(context(), widget().scope);
    // An empty result means no choice was made and leaves the filter's customer alone.
    if (!chosen || !current()) co_return;
    setState([this, &chosen] { customer_ = *chosen; });
  }

  // Opens a project's page and reloads the list when that page is closed, since the project may
  // have been changed there. The project is taken by value because a coroutine's reference
  // parameter could dangle across the wait.
  kit::Future<void> open(OrganizationProject project) {
    auto self = retain();
    // Refuses a project of an organization other than the one this scope holds, for instance from
    // a tap on a row that is about to be replaced.
    if (!current() || !scopeRecordHolds(widget().scope, project.organizationId)) co_return;
    const OrganizationId organizationId = project.organizationId;
    const ProjectId projectId = project.projectId;
    // The builder owns copies of both ids, as it can run again long after this call's locals are
    // out of use.
    material::RoutePtr route = material::pageRoute([organizationId, projectId](kit::ui::BuildContext&) {
      return make<ProjectDetailsPage>(organizationId, projectId);
    });
    co_await material::Navigator::of(context()).push(std::move(route));
    if (current()) refresh();
  }

  // Runs the create dialog, then reloads the list and goes straight on to the new project's page.
  kit::Future<void> add() {
    auto self = retain();
    if (!current()) co_return;
    // Held from before the dialog, since widget().scope may be a different one when the dialog
    // closes.
    const ProjectScope scope = widget().scope;
    std::optional<OrganizationProject> created =
        co_await showProjectEditDialog(context(), scope, std::nullopt, "create");
    // current() tests the scope the widget has now, the second test the scope the dialog was
    // opened with. Both must hold, or a project created under one scope could be opened under
    // another.
    if (!current() || !scopeRecordIsCurrent(ref(), scope)) co_return;
    // Done even when the dialog returns nothing; a created project brings a second reload when
    // open() returns.
    refresh();
    if (created) co_await open(*created);
  }

  // Loads the numbering policy first and opens the dialog only with a policy in hand.
  kit::Future<void> numbering() {
    auto self = retain();
    if (!current()) co_return;
    const ScopeRecord scope = widget().scope;
    std::optional<EntityNumberingPolicy> policy;
    try {
      const EntityNumberingKey key{"projects", scope};
      kit::Future<EntityNumberingPolicy> loading = ref().read(entityNumberingProvider(key).future());
      // Any exception from the load leaves policy empty, and the code after the catch turns that
      // into the error message.
      policy = co_await std::move(loading);
    } catch (...) {
    }
    // Checked before the outcome is looked at, so a failed load for a scope that has gone shows no
    // message on the new one.
    if (!current()) co_return;
    if (!policy) {
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(NumberingStrings::of(context()).text("error"))});
      co_return;
    }
    kit::Future<std::optional<bool>> shown =
        organization_settings::showEntityNumberingDialog(context(), scope, "projects", *policy);
    (void)co_await std::move(shown);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ProjectsStrings s = ProjectsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const ProjectScope scope = widget().scope;
    // Watched and not just read, so the add and numbering buttons come and go when the right to
    // write changes.
    const bool canWrite = ref().watch(projectCanWriteProvider({.archive = false, .scope = scope}));
    // Without a bound numbering store there is nothing to edit, and the button is left out even
    // for a person who can write.
    const bool numberingBound = ref().watch(entityNumberingStoreProvider) != nullptr;
    // Watching under pageKey() ties the list to the filter and cursor: setState in apply(), next()
    // or previous() leads to a new key here, and so to another page.
    const kit::AsyncValue<ProjectPageResult>& page = ref().watch(projectPagesProvider(pageKey()));

    // Expanded gives the title all spare width, which pushes the buttons to the end of the row.
    WidgetList header{make<kit::ui::Expanded>(make<kit::ui::Text>(
        t("title"), kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.headlineSmall}))};
    if (canWrite) {
      header.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("project-add"), t("add"),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(add()); },
                                  .icon = make<kit::ui::Icon>("add")}));
      if (numberingBound) {
        header.push_back(kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("project-numbering"), std::string(NumberingStrings::of(context).text("title")),
            material::ButtonOptions{.onPressed = [this] { kit::spawn(numbering()); },
                                    .icon = make<kit::ui::Icon>("settings")}));
      }
    }
    header.push_back(kit::ui::keyed<material::IconButton>(
        kit::ui::Key("projects-refresh"), "refresh",
        material::IconButtonOptions{.onPressed = [this] { refresh(); }, .tooltip = t("retry")}));

    // Puts a gap of 8 between neighbours and none at the ends: a title and three buttons get three
    // gaps.
    WidgetList spacedHeader;
    for (WidgetPtr& item : header) {
      if (!spacedHeader.empty()) spacedHeader.push_back(kit::ui::SizedBox::ofWidth(8));
      spacedHeader.push_back(std::move(item));
    }
    WidgetList column{make<kit::ui::Row>(std::move(spacedHeader))};
    const double screen = kit::ui::MediaQuery::of(context).size.height;
    // Caps the filter panel at 40 percent of the screen height, 400 on a screen 1000 high, and
    // lets it scroll inside, so the list keeps room in a low window. A height of 0 means no size
    // is known yet, and 1e9 then stands for no limit. maintainState keeps the filter controls
    // alive while the panel is folded.
    column.push_back(make<kit::ui::ConstrainedBox>(
        kit::ui::BoxConstraints{.maxHeight = screen > 0 ? screen * 0.4 : 1e9},
        make<material::Card>(make<material::ExpansionTile>(
            t("filters"), WidgetList{make<kit::ui::SingleChildScrollView>(filters(context))},
            material::ExpansionTileOptions{.initiallyExpanded = true,
                                           .maintainState = true,
                                           .semanticsIdentifier = "projects-filters"}))));
    column.push_back(make<kit::ui::Expanded>(listArea(context, page)));
    // Paging shows only for a settled page. While a page loads or has failed, a cursor left from
    // an older value could lead to the wrong place.
    if (page.hasValue() && !page.isLoading() && !page.hasError()) {
      const std::optional<ProjectId>& cursor = page.requireValue().nextCursor;
      // A direction that has no page gets a null action. If pageButtons returns no widget, the
      // column gets no paging row and no gap for one.
      if (WidgetPtr paging = shared::controls::pageButtons(
              {{"projects-previous", t("previous"),
                pages_.hasPrevious() ? std::function<void()>([this] { previous(); }) : nullptr},
               {"projects-next", t("next"),
                cursor ? std::function<void()>([this, after = *cursor] { next(after); }) : nullptr}}))
        column.push_back(std::move(paging));
    }
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(16),
        make<kit::ui::Column>(
            kit::ui::withVerticalGaps(std::move(column), 12),
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }

 private:
  // Builds the controls over the draft fields. Their handlers change drafts only; the apply
  // button, Enter in the search field and the clear button reach applied_.
  WidgetPtr filters(kit::ui::BuildContext& context) {
    const ProjectsStrings s = ProjectsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    WidgetList items;
    items.push_back(
        kit::ui::SizedBox::ofWidth(260, make<material::TextField>(material::TextFieldOptions{
                                            .controller = search_,
                                            .decoration = {.labelText = t("searchHint")},
                                            .maxLength = 200,
                                            .onSubmitted = [this](const std::string&) { apply(); },
                                            .semanticsIdentifier = "projects-query"})));
    // The empty string stands for all statuses, since the dropdown's values are plain strings and
    // cannot be absent.
    std::vector<material::DropdownMenuItem<std::string>> statuses{{"", t("allStatuses")}};
    for (ProjectStatus st : kProjectStatuses)
      statuses.push_back({std::string(wireValue(st)), std::string(s.status(st))});
    // The key carries the chosen status, so a change made from outside the dropdown, as by
    // clear(), builds a fresh one with the right value in place of one that holds its earlier
    // selection.
    items.push_back(kit::ui::SizedBox::ofWidth(
        240, kit::ui::keyed<material::DropdownButton<std::string>>(
                 kit::ui::Key("project-filter-status-" +
                              (status_ ? std::string(wireValue(*status_)) : std::string("null"))),
                 material::DropdownOptions<std::string>{
                     .items = std::move(statuses),
                     .value = status_ ? std::string(wireValue(*status_)) : std::string(),
                     .onChanged =
                         [this](const std::string& wire) {
                           setState([this, wire] {
                             // Undoes the mapping above: empty becomes no status filter, anything
                             // else is parsed back from its wire value.
                             if (wire.empty()) {
                               status_.reset();
                             } else {
                               status_ = parseProjectStatus(kit::Json(wire));
                             }
                           });
                         },
                     .decoration = material::InputDecoration{.labelText = t("status")},
                     .semanticsIdentifier = "project-filter-status"})));
    items.push_back(make<ProjectDateField>(
        ProjectDateFieldOptions{.label = t("dueFrom"),
                                .date = dueFrom_,
                                .onChoose = [this] { kit::spawn(chooseDate(true)); },
                                .onClear = [this] { setState([this] { dueFrom_.reset(); }); },
                                .keyPrefix = "projects-due-from"}));
    items.push_back(make<ProjectDateField>(
        ProjectDateFieldOptions{.label = t("dueUntil"),
                                .date = dueUntil_,
                                .onChoose = [this] { kit::spawn(chooseDate(false)); },
                                .onClear = [this] { setState([this] { dueUntil_.reset(); }); },
                                .keyPrefix = "projects-due-until"}));
    WidgetList customer{kit::ui::keyed<kit::ui::Text>(
                            kit::ui::Key("projects-filter-customer"),
                            t("client") + ": " + (customer_ ? customer_->displayName : t("allClients"))),
                        kit::ui::keyed<material::TextButton>(
                            kit::ui::Key("projects-select-customer"), t("selectClient"),
                            material::ButtonOptions{.onPressed = [this] { kit::spawn(chooseClient()); }})};
    // The picker cannot return "no customer", so removing the filter needs a button of its own,
    // shown only while a customer is set.
    if (customer_) {
      customer.push_back(kit::ui::keyed<material::IconButton>(
          kit::ui::Key("projects-clear-customer"), "clear",
          material::IconButtonOptions{.onPressed = [this] { setState([this] { customer_.reset(); }); },
                                      .tooltip = t("clearClient")}));
    }
    items.push_back(make<kit::ui::Wrap>(
        std::move(customer),
        kit::ui::WrapOptions{.spacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    // Creating is turned off because a filter only chooses among categories that exist.
    items.push_back(kit::ui::SizedBox::ofWidth(300, make<ProjectCategoryField>(ProjectCategoryFieldOptions{
                                                        .scope = widget().scope,
                                                        .value = category_,
                                                        .onChanged =
                                                            [this](std::optional<ProjectCategory> c) {
                                                              // Captures c by reference and moves from it, which
                                                              // relies on setState running the function before it
                                                              // returns; a deferred call would read a dead
                                                              // parameter.
                                                              setState(
                                                                  [this, &c] { category_ = std::move(c); });
                                                            },
                                                        .enabled = true,
                                                        .allowCreate = false})));
    items.push_back(kit::ui::SizedBox::ofWidth(
        340,
        kit::ui::keyed<material::CheckboxListTile>(
            kit::ui::Key("projects-include-archived"), t("includeArchived"),
            material::CheckboxOptions{.value = includeArchived_, .onChanged = [this](std::optional<bool> v) {
                                        // The checkbox reports an optional value, and an absent
                                        // one counts as not ticked.
                                        setState([this, v] { includeArchived_ = v.value_or(false); });
                                      }})));
    WidgetList all{
        make<kit::ui::Wrap>(std::move(items), kit::ui::WrapOptions{.spacing = 16, .runSpacing = 12})};
    // filterError_ holds a text key and is translated here, so the message follows the language of
    // the current build. It stays until the next valid apply() or clear().
    if (filterError_) all.push_back(errorLine(context, t(*filterError_), "projects-filter-error"));
    all.push_back(make<kit::ui::Wrap>(
        WidgetList{
            kit::ui::keyed<material::FilledButton>(kit::ui::Key("projects-apply"), t("applyFilters"),
                                                   material::ButtonOptions{.onPressed = [this] { apply(); }}),
            kit::ui::keyed<material::TextButton>(kit::ui::Key("projects-clear"), t("clearFilters"),
                                                 material::ButtonOptions{.onPressed = [this] { clear(); }})},
        kit::ui::WrapOptions{.spacing = 8}));
    return make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), spacedColumn(std::move(all), 12));
  }

  // Picks one of four views in a fixed order: loading, failure, empty, cards. Loading is tested
  // first, so a reload shows the spinner even if an older result or error is still held, and
  // requireValue() is reached only after the other two states are ruled out.
  WidgetPtr listArea(kit::ui::BuildContext& context, const kit::AsyncValue<ProjectPageResult>& page) {
    const ProjectsStrings s = ProjectsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    if (page.isLoading()) return make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    if (page.hasError()) {
      // Only a denial has its own text; every other failure reads as a failed load. Both offer the
      // retry.
      const bool denied = projectErrorKey(page.error()) == "denied";
      return make<kit::ui::Center>(spacedColumn(
          {kit::ui::keyed<kit::ui::Text>(kit::ui::Key("projects-failure"),
                                         t(denied ? "denied" : "loadFailed")),
           kit::ui::keyed<material::TextButton>(kit::ui::Key("projects-retry"), t("retry"),
                                                material::ButtonOptions{.onPressed = [this] { refresh(); }})},
          8, kit::ui::CrossAxisAlignment::center));
    }
    const ProjectPageResult& result = page.requireValue();
    if (result.projects.empty()) {
      // Asks the applied filter and not the drafts, so a search typed but not yet applied does not
      // change the message.
      return make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("projects-empty"), t(applied_.hasSelection() ? "filteredEmpty" : "empty")));
    }
    WidgetList cards;
    for (const OrganizationProject& project : result.projects) {
      // The subtitle grows line by line, with absent parts skipped. An archived project numbered 7
      // with a due date and no purpose starts with "7", its status and the archived mark, and ends
      // with the due date line.
      std::string lines = project.number + " · " + std::string(s.status(project.status));
      if (project.isArchived()) lines += " · " + t("archived");
      if (project.purpose) lines += "\n" + std::string(s.purpose(*project.purpose));
      // Internal projects get no customer line at all, while others without a customer say so.
      if (!project.isInternal())
        lines += "\n" + (project.customerRef ? project.customerRef->displayName : t("noClient"));
      if (project.dueOn) lines += "\n" + t("dueOn") + ": " + mediumDate(context, project.dueOn);
      // The tap handler needs its own copy, as the result this loop walks through may be replaced
      // by a reload.
      OrganizationProject opened = project;
      cards.push_back(
          kit::ui::keyed<material::Card>(kit::ui::Key("project-" + project.projectId.value()),
                                         make<material::ListTile>(material::ListTileOptions{
                                             .title = project.title,
                                             .subtitle = lines,
                                             .trailing = make<kit::ui::Icon>("chevron_right"),
                                             .onTap = [this, opened] { kit::spawn(open(opened)); }}),
                                         material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)}));
    }
    return make<kit::ui::SingleChildScrollView>(spacedColumn(std::move(cards), 8));
  }

  std::shared_ptr<kit::ui::TextEditingController> search_ =
      std::make_shared<kit::ui::TextEditingController>();
  // The filter the shown page was asked with; written by apply() and clear() only.
  ProjectFilter applied_{};
  // From here to includeArchived_ are the drafts, which may differ from applied_ until the next
  // apply().
  std::optional<ProjectStatus> status_;
  std::optional<ProjectCategory> category_;
  std::optional<ProjectCustomerRef> customer_;
  std::optional<kit::Date> dueFrom_;
  std::optional<kit::Date> dueUntil_;
  bool includeArchived_ = false;
  std::optional<std::string> filterError_;
  // Belongs to applied_: whoever replaces the filter must restart it in the same setState, or a
  // cursor of the old result is used with the new filter.
  kit::PageCursor<ProjectId> pages_;
  // Set only while a date picker is open, for dispose() to find.
  material::RoutePtr dateRoute_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectList::createState() const {
  return std::make_unique<ProjectListState>();
}

// Watches the scope and builds the list for it; a scope without a fingerprint gets the denial text
// and no list, so no project page is requested.
kit::ui::WidgetPtr ProjectsPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const ProjectScope scope = watchScopeRecord(ref);
  if (!scope.snapshot.fingerprint) {
    return make<kit::ui::Center>(
        kit::ui::keyed<kit::ui::Text>(kit::ui::Key("projects-denied"), projectText(context, "denied")));
  }
  // Keyed by scope, so another scope gets a new list state. Without the key, the drafts, the
  // applied filter and the cursor of one scope would carry over to the next.
  const std::string key = "projects-" + scopeRecordKey(scope);
  return make<material::Scaffold>(
      material::ScaffoldOptions{.body = kit::ui::keyed<ProjectList>(kit::ui::Key(key), scope)});
}

}  // namespace talvaris::projects
