// The project details page.
#include "src/modules/projects/ui/project_details_page.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_details_sections.h"
#include "src/modules/projects/ui/project_edit_dialog.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/projects/ui/projects_page.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// Shows one project and leads to the dialogs that edit, archive or restore it. Each build takes
// the current scope, refuses a foreign organization or a malformed id before it asks for the
// record, and then draws a spinner, a failure text with retry, or the full view. The state keeps
// no copy of the project: the record, the two rights and the contributed sections come from
// providers. Once a dialog closes, the record and the list pages are invalidated, which brings the
// new data back through the same build. The function at the end turns loose id texts into this
// page, the list or the denied page.
WidgetPtr deniedPage(kit::ui::BuildContext& context) {
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(material::AppBarOptions{.title = projectText(context, "title")}),
      .body = make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-details-denied"),
                                                                  projectText(context, "denied")))});
}

WidgetPtr heading(kit::ui::BuildContext& context, std::string text) {
  return make<kit::ui::Text>(
      std::move(text), kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium});
}

class ProjectDetailsPageState final : public kit::ui::ConsumerState<ProjectDetailsPage> {
 public:
  // Runs the dialog for one command ("update", "archive" or "restore") and refreshes afterwards.
  // The result is ignored on purpose of the refresh: a dialog closed without a record may still
  // leave a write whose outcome is unknown, so the page reads the project again either way.
  kit::Future<void> edit(OrganizationProject project, std::string command, ProjectScope scope) {
    // Keeps this state alive while the coroutine is suspended; the page may leave the tree while
    // the dialog is open.
    auto self = retain();
    kit::Future<std::optional<OrganizationProject>> shown =
        showProjectEditDialog(context(), scope, std::move(project), std::move(command));
    (void)co_await shown;
    // Checked after the wait, since both can have changed meanwhile. Without it the key below
    // could be built for a scope that is no longer the session's.
    if (!mounted() || !scopeRecordIsCurrent(ref(), scope)) co_return;
    ref().invalidate(projectDetailsProvider(key(scope)));
    // The list shows the same record, so its pages are dropped together with the details.
    ref().invalidate(projectPagesProvider);
  }

  // The scope is part of the key, so a new session or organization asks for its own record instead
  // of meeting the one loaded under the old scope.
  ProjectDetailsKey key(const ProjectScope& scope) const {
    return ProjectDetailsKey{widget().organizationId, widget().projectId, scope};
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Watched, not read: a change of session or organization rebuilds the page and runs the check
    // below again.
    const ProjectScope scope = watchScopeRecord(ref());
    const std::string title = projectText(context, "title");
    // This has to come before the details provider is watched, because watching it is what starts
    // the load. A project id such as "abc" ends here without a request.
    if (projectScopeOrganization(scope) != widget().organizationId ||
        !isProjectUuid(widget().projectId.value()))
      return deniedPage(context);
    const ProjectDetailsKey detailsKey = key(scope);
    const kit::AsyncValue<OrganizationProject>& project = ref().watch(projectDetailsProvider(detailsKey));
    // The two rights are separate: a user may hold only one of them, and view() offers the buttons
    // accordingly.
    const bool canEdit = ref().watch(projectCanWriteProvider({.archive = false, .scope = scope}));
    const bool canArchive = ref().watch(projectCanWriteProvider({.archive = true, .scope = scope}));
    kit::ProviderContainer* container = &ref().container();
    // Captures the container and a copy of the key rather than the state, so the retry and refresh
    // buttons share one callback that doesn't reach back into this object.
    const auto reload = [container, detailsKey] {
      container->invalidate(projectDetailsProvider(detailsKey));
    };
    WidgetPtr body;
    // Loading is tested first, so a reload after a failure shows the spinner and not the old
    // error.
    if (project.isLoading()) {
      body = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    } else if (project.hasError()) {
      // Only "denied" has its own text; other failure keys fall back to "loadFailed". Retry is
      // offered in both cases.
      const bool denied = projectErrorKey(project.error()) == "denied";
      body = make<kit::ui::Center>(
          spacedColumn({kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-details-failure"),
                                                      projectText(context, denied ? "denied" : "loadFailed")),
                        kit::ui::keyed<material::TextButton>(kit::ui::Key("project-details-retry"),
                                                             projectText(context, "retry"),
                                                             material::ButtonOptions{.onPressed = reload})},
                       8, kit::ui::CrossAxisAlignment::center));
    } else {
      // requireValue() relies on the two branches above having taken the loading and the failed
      // states.
      body = view(context, project.requireValue(), scope, canEdit, canArchive);
    }
    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(material::AppBarOptions{
            .title = title,
            .actions = {kit::ui::keyed<material::IconButton>(
                kit::ui::Key("project-details-refresh"), "refresh",
                material::IconButtonOptions{.onPressed = reload,
                                            .tooltip = projectText(context, "retry")})}}),
        .body = std::move(body)});
  }

 private:
  WidgetPtr view(kit::ui::BuildContext& context, const OrganizationProject& project,
                 const ProjectScope& scope, bool canEdit, bool canArchive) {
    const ProjectsStrings s = ProjectsStrings::of(context);
    // Copies the text into an owning string, since the widgets keep it after this function
    // returns.
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList children;
    children.push_back(
        kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-details-title"), project.title,
                                      kit::ui::TextOptions{.style = theme.textTheme.headlineSmall}));
    children.push_back(make<kit::ui::Text>(t("number") + ": " + project.number));
    // The status chip is unconditional; purpose, category and the archived mark appear only when
    // the record has them.
    WidgetList chips{make<material::Chip>(std::string(s.status(project.status)))};
    if (project.purpose) chips.push_back(make<material::Chip>(std::string(s.purpose(*project.purpose))));
    if (project.categoryRef) chips.push_back(make<material::Chip>(project.categoryRef->name));
    if (project.isArchived())
      chips.push_back(
          kit::ui::keyed<material::Chip>(kit::ui::Key("project-details-archived"), t("archived")));
    children.push_back(
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    // Shown only when both rights are missing. A user who may archive but not edit gets the
    // archive button and no read-only line.
    if (!canEdit && !canArchive)
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-details-read-only"), t("readOnly")));
    WidgetList actions;
    // An archived project can't be edited here; it has to be restored first, which brings this
    // button back after the refresh.
    if (canEdit && !project.isArchived()) {
      // The callback copies project and scope, so the dialog opens on the record this build
      // showed, including its revision.
      actions.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("project-details-edit"), t("edit"),
          material::ButtonOptions{
              .onPressed = [this, project, scope] { kit::spawn(edit(project, "update", scope)); },
              .icon = make<kit::ui::Icon>("edit")}));
    }
    if (canArchive) {
      // One string serves as button text key and as dialog command. An archived project gives
      // "restore" with the "unarchive" icon, any other "archive" with the icon of the same name.
      const std::string command = project.isArchived() ? "restore" : "archive";
      actions.push_back(kit::ui::keyed<material::OutlinedButton>(
          kit::ui::Key("project-details-archive"), t(command),
          material::ButtonOptions{
              .onPressed = [this, project, scope, command] { kit::spawn(edit(project, command, scope)); },
              .icon = make<kit::ui::Icon>(project.isArchived() ? "unarchive" : "archive")}));
    }
    if (!actions.empty())
      children.push_back(
          make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    children.push_back(heading(context, t("description")));
    // A missing and an empty description look alike: both show the dash.
    children.push_back(make<material::SelectableText>(
        project.description && !project.description->empty() ? *project.description : std::string("—")));
    children.push_back(heading(context, t("client")));
    // Tested before the customer, so an internal project shows the hint and not "no client".
    if (project.isInternal()) {
      children.push_back(make<kit::ui::Text>(t("internalProjectHint")));
    } else {
      children.push_back(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("project-details-customer"),
          project.customerRef ? project.customerRef->displayName : t("noClient")));
    }
    if (project.siteAddress && !project.siteAddress->empty()) {
      children.push_back(heading(context, t("siteAddress")));
      children.push_back(make<material::SelectableText>(*project.siteAddress));
    }
    children.push_back(make<kit::ui::Text>(t("startsOn") + ": " + mediumDate(context, project.startsOn)));
    children.push_back(make<kit::ui::Text>(t("dueOn") + ": " + mediumDate(context, project.dueOn)));
    const ProjectDetailsPlaces& places = ref().watch(projectDetailsPlacesProvider);
    // Handed to the plan's sections as their write flag; it reflects only the archived state, not
    // the user's rights.
    const bool writable = !project.isArchived();
    const ProjectId& projectId = widget().projectId;  // the loader checked the record's id equals it
    // The plan's places and the contributed sections, each group under a divider only when it shows.
    if (places.finance || places.workPlan) children.push_back(make<material::Divider>());
    if (places.finance) children.push_back(places.finance(scope, projectId, writable));
    if (places.workPlan) children.push_back(places.workPlan(scope, projectId, writable));
    if (places.materials) {
      children.push_back(make<material::Divider>());
      children.push_back(places.materials(scope, projectId, writable));
    }
    if (!ref().watch(projectDetailsSectionsProvider).empty()) {
      children.push_back(make<material::Divider>());
      children.push_back(make<ProjectDetailsSections>(project, scope));
    }
    children.push_back(make<material::Divider>());
    children.push_back(
        make<kit::ui::Text>(t("createdAt") + ": " + mediumDateTime(context, project.createdAt)));
    children.push_back(
        make<kit::ui::Text>(t("updatedAt") + ": " + mediumDateTime(context, project.updatedAt)));
    // The padding lies inside the width limit, so on a wide screen the content is at most 960 - 2
    // * 16 = 928 wide and stays at the top left.
    return make<kit::ui::SingleChildScrollView>(make<kit::ui::Align>(
        make<kit::ui::ConstrainedBox>(
            kit::ui::BoxConstraints{.maxWidth = 960},
            make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), spacedColumn(std::move(children), 10))),
        kit::ui::Alignment::topLeft()));
  }
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectDetailsPage::createState() const {
  return std::make_unique<ProjectDetailsPageState>();
}

WidgetPtr projectDetailsPageOrList(std::string_view organizationId, std::string_view projectId) {
  // The project id decides first: if it yields no id, the list opens even when the organization is
  // a good one.
  std::optional<ProjectId> project = ProjectId::from(projectId);
  if (!project) return make<ProjectsPage>();
  std::optional<OrganizationId> named = OrganizationId::from(organizationId);
  // The organization is resolved inside a Consumer, at build time. A named one stays fixed;
  // without a name the scope is watched, so the page follows a switch of the active organization.
  return make<kit::ui::Consumer>([named = std::move(named), project = std::move(*project)](
                                     kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) -> WidgetPtr {
    // Without an organization in the address the page is the active organization's.
    std::optional<OrganizationId> organization =
        named ? named : projectScopeOrganization(watchScopeRecord(ref));
    if (!organization) return deniedPage(context);
    return make<ProjectDetailsPage>(std::move(*organization), project);
  });
}

}  // namespace talvaris::projects
