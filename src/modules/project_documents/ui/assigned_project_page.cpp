// The assigned project page.
#include "src/modules/project_documents/ui/assigned_project_page.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/os/file_picker.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/project_documents/logic/assigned_project_providers.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_documents/texts/project_documents_strings.h"
#include "src/modules/projects/model/project_capabilities.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::project_documents {
namespace {

using namespace kit::ui::widget_names;
using projects::enabledIf;
using projects::projectText;
using projects::spacedColumn;

// Draws one assigned project's card and saves its shared files through the system's save dialog.
// The two page cursors form part of the card provider's key, so moving a cursor makes the next
// build watch a different card, while the other list keeps its place. A download runs as a
// coroutine beside the builds and shares the busy flag, the message key and a request clock with
// them. After its await it must check again that the page, the scope and its clock ticket still
// hold before it saves or changes state.
WidgetPtr heading(kit::ui::BuildContext& context, std::string text) {
  return make<kit::ui::Text>(
      std::move(text), kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium});
}

WidgetPtr centered(WidgetPtr child) {
  return make<kit::ui::Center>(std::move(child));
}

class AssignedProjectPageState final : public kit::ui::ConsumerState<AssignedProjectPage> {
 public:
  // The mounted test comes first, so an unmounted state stops there and the scope record is not
  // consulted.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Identifies the card to show by project, scope and both cursors. With just the work cursor set,
  // the key asks for a later page of work items together with the first page of documents.
  AssignedProjectCardKey key() const {
    return AssignedProjectCardKey{.afterDocument = documentCursor_,
                                  .afterWork = workCursor_,
                                  .projectId = widget().projectId,
                                  .scope = widget().scope};
  }

  // Starts the page over. Invalidating the clock makes a running download's ticket outdated, and
  // that download then returns without touching the state. That is why the busy flag has to be
  // cleared here: otherwise the buttons would stay disabled.
  void refresh() {
    setState([this] {
      clock_.invalidate();
      busy_ = false;
      message_.reset();
      workCursor_.reset();
      documentCursor_.reset();
    });
    // Invalidated without a key, so the reload is not tied to the cursors that were in use a
    // moment ago; the first page is fetched anew even if it was loaded before.
    ref().container().invalidate(assignedProjectCardProvider);
  }

  // Narrower than refresh(): the clock, the busy flag and the message are left alone, so a
  // download in progress continues and still reports its outcome.
  void retry() {
    setState([this] {
      workCursor_.reset();
      documentCursor_.reset();
    });
    ref().container().invalidate(assignedProjectCardProvider);
  }

  // What a save needs now: the capability keys read without error and holding "projects.view_assigned",
  // and the projects module known and allowed.
  bool maySave() {
    // Read, not watched, because this runs from the download coroutine and not from a build;
    // build() holds the subscriptions to both providers.
    const kit::AsyncValue<std::set<std::string>>& keys =
        ref().read(currentOrganizationMemberCapabilityKeysProvider);
    const kit::AsyncValue<ModuleAccessDecision>& decision =
        ref().read(currentModuleAccessProvider(projects::projectsModuleKey()));
    // A value alone is not enough: a reading that also carries an error counts as a refusal, and
    // so does one that has no value yet.
    if (!keys.hasValue() || keys.hasError() || !decision.hasValue() || decision.hasError() ||
        !decision.requireValue().isAllowed())
      return false;
    return personCanPerformOrganizationCapability(projects::kViewAssignedCapability, keys.requireValue(),
                                                  widget().scope.role());
  }

  // Fetches the current version's bytes and offers them to the save dialog. Failures end up in the
  // message below the lists, and a download overtaken by a refresh ends silently. The document is
  // taken by value because the coroutine outlives the call that started it.
  kit::Future<void> download(ProjectDocument document) {
    // Held for the whole coroutine so that the state object still exists when the await resumes,
    // even if the page was closed meanwhile.
    auto self = retain();
    // The row's button is disabled only while busy, so a document with a missing or unverified
    // version is turned away here, before the store is asked. The busy test also stops a second
    // tap that arrives before the rebuild.
    if (!current() || busy_ || !document.currentVersion || !document.currentVersion->verified) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([this] {
      busy_ = true;
      message_.reset();
    });
    // Looked up before the await, while the context certainly belongs to a mounted page.
    const std::string title(ProjectDocumentsStrings::of(context()).text("download"));
    std::exception_ptr failure;
    try {
      std::shared_ptr<ProjectDocumentStore> store = ref().read(projectDocumentStoreProvider);
      ProjectDocumentDownload file = co_await store->download(scopeOrganization(widget().scope),
                                                              widget().projectId, *document.currentVersion);
      // Conditions may have changed during the transfer. If the page was closed, the scope
      // replaced, the list refreshed or the right withdrawn, the bytes are dropped and no dialog
      // opens.
      if (current() && clock_.isLatest(generation) && maySave()) {
        std::shared_ptr<kit::FilePicker> picker = ref().read(appFilePickerProvider);
        kit::SaveFileOptions save = documentSaveOptions(title, file.safeFileName);
        (void)co_await picker->saveFile(std::move(save), std::move(file.bytes));
      }
    } catch (...) {
      // Kept for later instead of being handled here, so that success and failure both pass the
      // same check before the state changes.
      failure = std::current_exception();
    }
    // An outdated download must not clear the busy flag, because by now it may belong to a newer
    // download.
    if (!current() || !clock_.isLatest(generation)) co_return;
    setState([this, &failure] {
      if (failure) {
        // Only a refusal gets its own text. Everything else, including an exception from the save
        // dialog, becomes "downloadFailed".
        message_ = projectDocumentErrorKey(failure) == "denied" ? "denied" : "downloadFailed";
      }
      busy_ = false;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const projects::ProjectScope live = watchScopeRecord(ref());
    (void)ref().watch(currentOrganizationMemberCapabilityKeysProvider);
    // Leaves before the card provider is watched, so a stale scope never requests a card in this
    // build. The bare app bar also has no refresh action.
    if (!mounted() || live != widget().scope) {
      return make<material::Scaffold>(
          material::ScaffoldOptions{.appBar = make<material::AppBar>(material::AppBarOptions{}),
                                    .body = centered(keyed<kit::ui::Text>(Key("assigned-project-denied"),
                                                                          projectText(context, "denied")))});
    }
    (void)ref().watch(currentModuleAccessProvider(projects::projectsModuleKey()));
    // The key is rebuilt from the cursors on each build, which is how a tap on "more" leads to a
    // new request.
    const kit::AsyncValue<AssignedProjectCard>& card = ref().watch(assignedProjectCardProvider(key()));
    WidgetPtr body;
    // Tested before the error, so a retry in progress shows the spinner rather than the previous
    // failure.
    if (card.isLoading()) {
      body = centered(keyed<material::CircularProgressIndicator>(Key("assigned-project-loading")));
    } else if (card.hasError()) {
      // A refusal and other faults differ in wording only; both offer the retry button.
      const bool denied = projects::projectErrorKey(card.error()) == "denied";
      body = centered(spacedColumn(
          {keyed<kit::ui::Text>(Key("assigned-project-failure"),
                                projectText(context, denied ? "assignedUnavailable" : "loadFailed")),
           keyed<material::TextButton>(Key("assigned-project-retry"), projectText(context, "retry"),
                                       material::ButtonOptions{.onPressed = [this] { retry(); }})},
          8, kit::ui::CrossAxisAlignment::center));
    } else {
      body = view(context, card.requireValue());
    }
    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(material::AppBarOptions{
            .title = projectText(context, "assignedCard"),
            .actions = {keyed<material::IconButton>(
                Key("assigned-project-refresh"), "refresh",
                material::IconButtonOptions{.onPressed = [this] { refresh(); },
                                            .tooltip = projectText(context, "retry")})}}),
        .body = std::move(body)});
  }

 private:
  WidgetPtr workRow(kit::ui::BuildContext& context, const projects::ProjectWorkItem& item) {
    std::vector<std::string> lines;
    if (item.description) lines.push_back(*item.description);
    // The wire value completes the text key: in_progress looks up "workStatus_in_progress".
    if (item.status)
      lines.push_back(projectText(context, "workStatus_" + std::string(projects::wireValue(*item.status))));
    if (item.dueOn) lines.push_back(projects::mediumDate(context, item.dueOn));
    std::string subtitle;
    // The line break goes in only once something is there already. A description and a status give
    // two lines, while a status alone starts the subtitle without an empty first line.
    for (const std::string& line : lines) subtitle += (subtitle.empty() ? "" : "\n") + line;
    const bool stage = item.kind == projects::ProjectWorkKind::stage;
    return keyed<material::ListTile>(
        Key("assigned-work-" + item.itemId.value()),
        material::ListTileOptions{.leading = make<kit::ui::Icon>(stage ? "list" : "check"),
                                  .title = item.title,
                                  .subtitle = std::move(subtitle),
                                  .dense = true});
  }

  // Builds one file row. The tap handler captures its own copy of the document, since it runs
  // after this build and may outlast the card it came from.
  WidgetPtr documentRow(const ProjectDocumentsStrings& s, const ProjectDocument& document) {
    const std::string fileName =
        document.currentVersion ? document.currentVersion->safeFileName : std::string();
    return keyed<material::ListTile>(
        Key("assigned-document-" + document.documentId.value()),
        material::ListTileOptions{
            .leading =
                make<kit::ui::Icon>(document.kind == ProjectDocumentKind::photo ? "photo" : "description"),
            .title = document.title,
            .subtitle = fileName,
            .trailing = keyed<material::IconButton>(
                Key("assigned-document-download-" + document.documentId.value()), "download",
                material::IconButtonOptions{
                    .onPressed = enabledIf(!busy_, [this, document] { kit::spawn(download(document)); }),
                    .tooltip = std::string(s.text("download"))}),
            .dense = true});
  }

  WidgetPtr view(kit::ui::BuildContext& context, const AssignedProjectCard& card) {
    const projects::ProjectsStrings s = projects::ProjectsStrings::of(context);
    const ProjectDocumentsStrings documents = ProjectDocumentsStrings::of(context);
    // Captures the strings by reference, so it may be used during this call but must not be stored
    // in a tap handler.
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const projects::OrganizationProject& project = card.project;
    WidgetList children;
    children.push_back(keyed<kit::ui::Text>(Key("assigned-project-title"), project.title,
                                            kit::ui::TextOptions{.style = theme.textTheme.headlineSmall}));
    children.push_back(keyed<kit::ui::Text>(Key("assigned-project-number"), project.number));
    children.push_back(make<kit::ui::Align>(make<material::Chip>(std::string(s.status(project.status))),
                                            kit::ui::Alignment::centerLeft()));
    children.push_back(make<kit::ui::Text>(t("assignedReadOnly")));
    if (project.description) children.push_back(make<material::SelectableText>(*project.description));
    if (project.startsOn)
      children.push_back(
          make<kit::ui::Text>(t("startsOn") + ": " + projects::mediumDate(context, project.startsOn)));
    if (project.siteAddress)
      children.push_back(make<material::SelectableText>(t("siteAddress") + ": " + *project.siteAddress));
    if (project.dueOn)
      children.push_back(
          make<kit::ui::Text>(t("dueOn") + ": " + projects::mediumDate(context, project.dueOn)));
    children.push_back(make<material::Divider>());
    children.push_back(heading(context, t("workPlan")));
    for (const projects::ProjectWorkItem& item : card.workItems) children.push_back(workRow(context, item));
    // The next page replaces the items on screen; nothing is appended. Without a next cursor there
    // is no button, and the way back to the first page is a refresh or a retry.
    if (card.nextWork) {
      // Copied out of the card so that the tap handler can own the value after this build has
      // ended.
      const std::string next = *card.nextWork;
      children.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(
              Key("assigned-work-more"), t("workMore"),
              material::ButtonOptions{
                  .onPressed =
                      enabledIf(!busy_, [this, next] { setState([this, &next] { workCursor_ = next; }); })}),
          kit::ui::Alignment::centerLeft()));
    }
    children.push_back(make<material::Divider>());
    children.push_back(heading(context, t("assignedFiles")));
    // Only the file list has a text for being empty; an empty work plan shows just its heading.
    if (card.documents.empty())
      children.push_back(keyed<kit::ui::Text>(Key("assigned-project-no-files"), t("assignedNoFiles")));
    for (const ProjectDocument& document : card.documents)
      children.push_back(documentRow(documents, document));
    if (card.nextDocument) {
      const ProjectDocumentId next = *card.nextDocument;
      children.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(
              Key("assigned-document-more"), t("workMore"),
              material::ButtonOptions{
                  .onPressed = enabledIf(
                      !busy_, [this, next] { setState([this, &next] { documentCursor_ = next; }); })}),
          kit::ui::Alignment::centerLeft()));
    }
    if (busy_) children.push_back(keyed<material::LinearProgressIndicator>(Key("assigned-project-busy")));
    if (message_)
      children.push_back(
          keyed<kit::ui::Text>(Key("assigned-project-message"), std::string(documents.text(*message_))));
    return make<kit::ui::SingleChildScrollView>(make<kit::ui::Align>(
        make<kit::ui::ConstrainedBox>(
            kit::ui::BoxConstraints{.maxWidth = 960},
            make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), spacedColumn(std::move(children), 10))),
        kit::ui::Alignment::topLeft()));
  }

  // An empty cursor means the first page. Each cursor moves separately, and refresh() and retry()
  // clear both.
  std::optional<std::string> workCursor_;
  std::optional<ProjectDocumentId> documentCursor_;
  std::optional<std::string> message_;  // a key of the documents' table
  // Set while a download runs; it disables the download and paging buttons. The download clears it
  // when it ends, or refresh() does when it abandons that download.
  bool busy_ = false;
  // Issues tickets to downloads only; card loads are handled by the provider.
  kit::RequestClock<> clock_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> AssignedProjectPage::createState() const {
  return std::make_unique<AssignedProjectPageState>();
}

}  // namespace talvaris::project_documents
