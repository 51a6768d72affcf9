// The work plan section and the change history of an item.
#include "src/modules/projects/ui/project_work_section.h"

#include <algorithm>
#include <map>
#include <set>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/core/request_ids.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_mutation_dialog.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/projects/ui/project_work_edit_dialog.h"
#include "src/platform/pending_write.h"
#include "src/shared/dialogs/owned_dialog_routes.h"

namespace talvaris::projects {

// Draws a project's work plan as cards for stages and tasks, and a dialog listing the recorded
// versions of one item. The section state keeps one list of page cursors per kind; each cursor
// becomes a block that watches its own page provider and calls back into the state for rows and
// for the next cursor. Row actions capture the scope, project and a clock ticket before they
// suspend, and touch the state afterwards only if that capture still holds. A successful write
// goes through one refresh, which invalidates the pages and folds both lists back to their first
// page. The history dialog is a separate state that pages backwards by revision and shares only
// the validity check and route ownership handed to it.
const kit::Provider<std::optional<ProjectStageDocuments>> projectStageDocumentsProvider =
    kit::Provider<std::optional<ProjectStageDocuments>>([](kit::Ref&)
                                                            -> std::optional<ProjectStageDocuments> {
      // The default is no value, in which case stage rows get no documents button; the row code
      // tests the optional before using its label or open function.
      return std::nullopt;
    }).named("projectStageDocumentsProvider");
namespace {

using namespace kit::ui::widget_names;

using Cursors = std::vector<std::optional<ProjectWorkItemId>>;

// The text key is built from the wire value of the status, so a new status also needs a matching
// "workStatus_" text.
std::string statusText(kit::ui::BuildContext& context, ProjectTaskStatus status) {
  return projectText(context, "workStatus_" + std::string(wireValue(status)));
}

kit::ui::FlexOptions stretchedColumn() {
  return kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                              .mainAxisSize = kit::ui::MainAxisSize::min};
}

// One page of one kind after a cursor; its rows come from the section.
struct WorkBlockProps {
  ProjectWorkPageKey key;
  // Set for the block without a cursor. It alone shows the progress summary and the empty-list
  // text, so that neither is repeated on each further page.
  bool first = false;
  // Tells whether a cursor already has a block in the section, which decides if this block still
  // offers a button for more.
  std::function<bool(const ProjectWorkItemId&)> known;
  std::function<void(ProjectWorkItemId)> more;
  std::function<WidgetPtr(kit::ui::BuildContext&, const ProjectWorkItem&)> row;
};

// Turns the state of one page provider into a progress bar, a retry button or the page's rows. It
// holds no state of its own: paging and row content go through the callbacks in its props.
class WorkPageBlock final : public kit::ui::ConsumerWidget {
 public:
  explicit WorkPageBlock(WorkBlockProps props) : props(std::move(props)) {}
  WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    const auto& page = ref.watch(projectWorkPageProvider(props.key));
    const bool tasks = props.key.kind == ProjectWorkKind::task;
    const std::string prefix = tasks ? "work-tasks" : "work-stages";
    // Having neither a value nor an error counts as loading too. Together with the error branch
    // below, this means requireValue() is reached only when there is a value and no error.
    if (page.isLoading() || (!page.hasValue() && !page.hasError()))
      return make<material::LinearProgressIndicator>();
    if (page.hasError()) {
      // The button runs long after this build, so its closure takes the container pointer and a
      // copy of the key instead of the build's ref or this widget's props.
      kit::ProviderContainer* container = &ref.container();
      const ProjectWorkPageKey key = props.key;
      return spacedColumn(
          {make<kit::ui::Text>(projectText(context, "loadFailed")),
           make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                    kit::ui::Key(prefix + "-retry"), projectText(context, "retry"),
                                    material::ButtonOptions{.onPressed =
                                                                [container, key] {
                                                                  // Invalidates just the page that failed; blocks
                                                                  // already loaded for other cursors keep their rows.
                                                                  container->invalidate(
                                                                      projectWorkPageProvider(key));
                                                                }}),
                                kit::ui::Alignment::centerLeft())});
    }
    const ProjectWorkPage& value = page.requireValue();
    // Sorted as a copy because the provider's value is const and shared with its other watchers.
    // The order holds within one page only; rows are not merged across blocks.
    std::vector<ProjectWorkItem> items = value.items;
    std::stable_sort(items.begin(), items.end(), [](const ProjectWorkItem& a, const ProjectWorkItem& b) {
      // The item id breaks ties, so two items with sort order 10 keep the same relative place
      // however the page listed them.
      return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.itemId < b.itemId;
    });
    kit::ui::WidgetList children;
    if (tasks && props.first) {
      const ProjectWorkSummary& summary = value.summary;
      children.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("work-progress"),
                                                       projectText(context, "workProgress") + ": " +
                                                           std::to_string(summary.doneCount) + "/" +
                                                           std::to_string(summary.taskCount)));
      // Guards the division: 3 done of 8 gives 0.375, while 0 of 0 would give NaN, so a plan
      // without tasks shows a text instead of a bar.
      if (summary.taskCount > 0) {
        children.push_back(make<material::LinearProgressIndicator>(static_cast<double>(summary.doneCount) /
                                                                   static_cast<double>(summary.taskCount)));
      } else {
        children.push_back(make<kit::ui::Text>(projectText(context, "workNoProgress")));
      }
    }
    // A later page that turns out empty adds no text, since rows are already shown above it.
    if (props.first && items.empty())
      children.push_back(
          make<kit::ui::Text>(projectText(context, tasks ? "workEmptyTasks" : "workEmptyStages")));
    for (const ProjectWorkItem& item : items) children.push_back(props.row(context, item));
    // With cursors {none}, a first page whose next cursor is A shows the button. Pressing it makes
    // the list {none, A}, so the first block now finds A known and drops its button, leaving the
    // last block to offer the next step. It also stops a repeated cursor from adding the same page
    // twice.
    if (value.nextCursor && !props.known(*value.nextCursor)) {
      const ProjectWorkItemId next = *value.nextCursor;
      const auto append = props.more;
      children.push_back(
          make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                   kit::ui::Key(prefix + "-more"), projectText(context, "workMore"),
                                   material::ButtonOptions{.onPressed = [append, next] { append(next); }}),
                               kit::ui::Alignment::centerLeft()));
    }
    return spacedColumn(std::move(children), 8);
  }
  const WorkBlockProps props;
};

// The section's context as an action captured it.
struct WorkContext {
  ProjectScope scope;
  ProjectId projectId;
  // Compared with the clock later on; a ticket taken before the clock was invalidated no longer
  // matches, even if the section has since returned to the same project.
  kit::RequestClock<>::Ticket ticket{};
};

// Owns everything the blocks and rows share: filters, cursors, and per-item write state in busy_,
// pending_ and errors_, all keyed by item id so that it survives page reloads and rebuilds.
class ProjectWorkSectionState final : public kit::ui::ConsumerState<ProjectWorkSection> {
 public:
  void didUpdateWidget(const ProjectWorkSection& old) override {
    // A change of editable alone keeps filters, cursors and unfinished writes; only another scope
    // or project resets them.
    if (old.scope == widget().scope && old.projectId == widget().projectId) return;
    // Comes before the maps are cleared: it makes outstanding tickets stale, so a write that
    // finishes later returns at its stillCurrent check instead of looking up an entry that is
    // gone.
    dismissOwnedRoutes();
    includeArchived_ = false;
    statusFilter_.reset();
    stageCursors_ = {std::nullopt};
    taskCursors_ = {std::nullopt};
    busy_.clear();
    pending_.clear();
    errors_.clear();
  }
  void dispose() override { dismissOwnedRoutes(); }

  // --- Context ----------------------------------------------------------------------------------------
  bool scopeCurrent() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // Checked at the moment of an action, hence read and not watch. The rows were built with an
  // earlier answer, and the right to write may have been lost between build and press.
  bool writable() {
    return widget().editable && scopeCurrent() &&
           ref().read(projectCanWriteProvider({.archive = false, .scope = widget().scope}));
  }
  WorkContext capture() { return WorkContext{widget().scope, widget().projectId, clock_.current()}; }
  // Must be tested after each co_await before state is changed. mounted() comes first because the
  // other tests use the widget and ref, and the ticket covers a switch away and back that scope
  // and project alone would not reveal.
  bool stillCurrent(const WorkContext& c) {
    return mounted() && widget().scope == c.scope && scopeRecordIsCurrent(ref(), c.scope) &&
           widget().projectId == c.projectId && clock_.isLatest(c.ticket);
  }
  // Hands dialogs a check they can call at any time. The weak reference is tested before
  // stillCurrent, because the closure holds a bare this and may outlive the state.
  std::function<bool()> currentFunction(const WorkContext& c) {
    return [this, alive = alive_.get(), c] { return alive && stillCurrent(c); };
  }
  // Gives a dialog a hook to register its route with owned_ from inside its builder, so that a
  // project switch or disposal can close it. If the state has gone, the hook does nothing.
  std::function<void(kit::ui::BuildContext&)> ownRoute() {
    return [this, alive = alive_.get()](kit::ui::BuildContext& c) {
      if (alive) owned_.own(c);
    };
  }
  void dismissOwnedRoutes() {
    // The tickets go stale before the routes are dismissed, so a coroutine resumed by its dialog
    // closing already sees an outdated context and skips its refresh.
    clock_.invalidate();
    // During disposal the state may no longer be mounted, and then there is no context to pass on.
    owned_.dismiss(mounted() ? &context() : nullptr);
  }

  // --- Actions ----------------------------------------------------------------------------------------
  void refresh() {
    if (!scopeCurrent()) return;
    // Names the provider without a key, unlike the retry button of a block: a write can change the
    // summary, the order and the stage titles on pages other than the one that held the row.
    ref().container().invalidate(projectWorkPageProvider);
    setState([this] {
      // Back to the first page of each kind, since cursors taken from the old pages may not fit
      // the reloaded ones.
      stageCursors_ = {std::nullopt};
      taskCursors_ = {std::nullopt};
    });
  }

  // Sends the prepared write of a row, for the first attempt from mark() and again from the row's
  // retry button. The item is taken by value, as coroutine parameters held by reference could
  // dangle once it suspends.
  kit::Future<void> rowWrite(ProjectWorkItem item) {
    // Held for the whole run because members are used again after the await; edit, archive and
    // history do the same.
    auto self = retain();
    const ProjectWorkItemId id = item.itemId;
    // The busy test stops a double press from sending twice, and the pending test protects the
    // at() calls below, which would throw for an item without a prepared write.
    if (!writable() || busy_.count(id) != 0 || pending_.count(id) == 0) co_return;
    const WorkContext c = capture();
    setState([this, &id] {
      busy_.insert(id);
      errors_.erase(id);
    });
    // The exception is carried out of the catch block so that success and failure pass the same
    // stillCurrent check before any state is touched.
    std::exception_ptr failure;
    try {
      (void)co_await pending_.at(id).send();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!stillCurrent(c)) co_return;
    if (!failure) {
      // The finished write is dropped before the refresh, so the reloaded row is enabled again and
      // a new tick is accepted by mark().
      pending_.erase(id);
      setState([this, &id] { busy_.erase(id); });
      refresh();
      co_return;
    }
    // Reported with the captured scope, the one the refused write was sent under. The row still
    // gets its error text below.
    if (isProjectFailure(failure, "projects.access_denied"))
      ref().read(projectDenialReporterProvider)(c.scope);
    const std::string key = projectErrorKey(failure);
    setState([this, &id, &key] {
      errors_[id] = key;
      // An unconfirmed write may or may not have been applied, so its entry stays and the row can
      // resend that same prepared write. After any other failure the entry is erased, and the user
      // starts afresh from the checkbox.
      if (key == "unconfirmed") {
        pending_.at(id).settle(true);
      } else {
        pending_.erase(id);
      }
      busy_.erase(id);
    });
  }

  void mark(const ProjectWorkItem& item, bool ticked) {
    // An entry left over from an unconfirmed write blocks a new tick, which would otherwise
    // replace that write before its outcome is known.
    if (pending_.count(item.itemId) != 0 || !writable() || busy_.count(item.itemId) != 0) return;
    std::shared_ptr<ProjectWorkStore> store = ref().read(projectWorkStoreProvider);
    ProjectWorkCommand command{.command = "update",
                               .expectedRevision = item.revision,
                               .itemId = item.itemId,
                               .organizationId = item.organizationId,
                               .payload = kit::Json{{"status", ticked ? "done" : "todo"}},
                               .projectId = item.projectId};
    // The guard above ensures that this creates a new entry. It has to exist before rowWrite
    // starts, which returns at once when it finds none.
    PendingWrite<ProjectWorkItem>& write = pending_[item.itemId];
    // Store and command are captured by value because the write may be sent again long after this
    // call has returned. The request id is filled in on a copy, leaving the captured command
    // unchanged.
    write.prepare([store, command](const std::string& requestId) {
      ProjectWorkCommand sent = command;
      sent.requestId = requestId;
      return PendingWrite<ProjectWorkItem>::Write([store, sent] { return store->command(sent); });
    });
    kit::spawn(rowWrite(item));
  }

  // Opens the edit dialog, without an item for a new task or stage. An item with an unfinished
  // write is refused, so that two changes based on the same revision do not compete.
  kit::Future<void> edit(ProjectWorkKind kind, std::optional<ProjectWorkItem> item) {
    auto self = retain();
    if (!writable() || (item && pending_.count(item->itemId) != 0)) co_return;
    const WorkContext c = capture();
    ProjectWorkEditDialogOptions options{.scope = c.scope,
                                         .projectId = c.projectId,
                                         .kind = kind,
                                         .item = std::move(item),
                                         .isCurrent = currentFunction(c),
                                         .ownRoute = ownRoute()};
    std::optional<ProjectWorkItem> saved = co_await showProjectWorkEditDialog(context(), std::move(options));
    // The dialog yields no value when nothing was saved, and then the loaded pages and cursors
    // stay as they are.
    if (saved && stillCurrent(c)) refresh();
  }

  // Archives an active item or restores an archived one through the confirmation dialog. Both
  // directions share this path, and the item's own state picks the command.
  kit::Future<void> archive(ProjectWorkItem item) {
    auto self = retain();
    if (!writable() || pending_.count(item.itemId) != 0) co_return;
    const WorkContext c = capture();
    const std::string command = item.isArchived() ? "restore" : "archive";
    // Created once, outside the prepare callback, which ignores the id it is offered. However
    // often the dialog prepares or resends, the command carries this one id and can be recognised
    // as the same operation.
    const std::string requestId = newOperationRequestId();
    std::shared_ptr<ProjectWorkStore> store = ref().read(projectWorkStoreProvider);
    const bool editable = widget().editable;
    const std::function<bool()> current = currentFunction(c);
    const std::string hint = projectText(
        context(), item.kind == ProjectWorkKind::stage ? "workStageArchiveHint" : "workTaskArchiveHint");
    ProjectMutationDialogOptions options{
        .scope = c.scope,
        .title = projectText(context(), command),
        .canWrite =
            [current, editable, scope = c.scope](kit::ui::WidgetRef& ref) {
              // Combines the captured context with a watched permission, so the dialog can react
              // when the right to write changes while it is open. current() is evaluated first and
              // ends the check once the section has moved on.
              return current() && editable &&
                     ref.watch(projectCanWriteProvider({.archive = false, .scope = scope}));
            },
        .builder = [hint](bool, std::function<void()>) -> WidgetPtr { return make<kit::ui::Text>(hint); },
        .prepare = [store, item, command, requestId](const std::string&) -> ProjectMutationWrite {
          ProjectWorkCommand sent{.command = command,
                                  .expectedRevision = item.revision,
                                  .itemId = item.itemId,
                                  .organizationId = item.organizationId,
                                  .projectId = item.projectId,
                                  .requestId = requestId};
          // The lambda is not a coroutine itself; it passes copies to sendArchive, whose by-value
          // parameters live in the coroutine frame and do not depend on the lambda's captures.
          return [store, sent]() -> kit::Future<std::any> { return sendArchive(store, sent); };
        },
        .isCurrent = current,
        .ownRoute = ownRoute(),
        .keyPrefix = "work-archive"};
    std::optional<std::any> result = co_await showProjectMutationDialog(context(), std::move(options));
    if (result && stillCurrent(c)) refresh();
  }

  // Wraps the saved item in std::any, the result type the shared mutation dialog works with. The
  // caller only checks that a result came back.
  static kit::Future<std::any> sendArchive(std::shared_ptr<ProjectWorkStore> store,
                                           ProjectWorkCommand command) {
    ProjectWorkItem saved = co_await store->command(std::move(command));
    co_return std::any(std::move(saved));
  }

  kit::Future<void> history(ProjectWorkItem item) {
    auto self = retain();
    // Reading the history needs no write permission, so this checks just that the context is
    // current; archived items and read-only sections can open it too.
    const WorkContext c = capture();
    if (!stillCurrent(c)) co_return;
    std::shared_ptr<ProjectWorkStore> store = ref().read(projectWorkStoreProvider);
    const std::function<bool()> current = currentFunction(c);
    const auto own = ownRoute();
    material::Route::Builder builder = [current, scope = c.scope, store, item,
                                        own](kit::ui::BuildContext& b) {
      own(b);
      return make<ProjectWorkHistoryView>(current, scope, store, item);
    };
    material::DialogOptions shown{.barrierDismissible = true};
    (void)co_await material::showDialog<bool>(context(), std::move(builder), std::move(shown));
  }

  // --- Rows -------------------------------------------------------------------------------------------
  WidgetPtr row(kit::ui::BuildContext& context, const ProjectWorkItem& item, bool canWrite) {
    const ProjectWorkItemId& id = item.itemId;
    const std::string& idText = id.value();  // the row's widget keys
    const bool busy = busy_.count(id) != 0;
    // An entry alone is not enough: the write itself must report that it is pending before the row
    // is locked and the retry button appears.
    const bool pending = pending_.count(id) != 0 && pending_.at(id).pending();
    const bool enabled = canWrite && !busy && !pending;
    const bool task = item.kind == ProjectWorkKind::task;
    const auto t = [&context](std::string_view key) { return projectText(context, key); };

    WidgetPtr leading;
    if (task) {
      const bool checkable = enabled && !item.isArchived() && item.status != ProjectTaskStatus::cancelled;
      leading = make<material::Checkbox>(material::CheckboxOptions{
          .value = item.status == ProjectTaskStatus::done,
          .onChanged = checkable ? std::function<void(std::optional<bool>)>(
                                       [this, item](std::optional<bool> v) { mark(item, v.value_or(false)); })
                                 : std::function<void(std::optional<bool>)>(),
          .semanticsIdentifier = "work-check-" + idText});
    } else {
      leading = make<kit::ui::Icon>("flag");
    }
    std::vector<std::string> parts;
    if (task && item.status) parts.push_back(statusText(context, *item.status));
    if (item.stageRef) parts.push_back(item.stageRef->title);
    if (item.dueOn) parts.push_back(t("dueOn") + ": " + mediumDate(context, item.dueOn));
    if (item.isArchived()) parts.push_back(t("archived"));
    std::string subtitle;
    // The separator is left out while the subtitle is still empty, so parts A, B and C become "A ·
    // B · C" and a single part stands alone.
    for (const std::string& part : parts) subtitle += (subtitle.empty() ? "" : " · ") + part;

    std::vector<material::PopupMenuItem<std::string>> actions;
    if (enabled && !item.isArchived()) actions.push_back({"edit", t("workEdit"), "edit"});
    if (enabled)
      actions.push_back(item.isArchived()
                            ? material::PopupMenuItem<std::string>{"restore", t("restore"), "unarchive"}
                            : material::PopupMenuItem<std::string>{"archive", t("archive"), "archive"});
    // Added unconditionally, so the menu has at least this entry even when the row is locked by a
    // running write or missing permission.
    actions.push_back({"history", t("workHistory"), "history"});
    WidgetPtr menu = kit::ui::keyed<material::PopupMenuButton<std::string>>(
        kit::ui::Key("work-actions-" + idText),
        material::PopupMenuOptions<std::string>{.items = std::move(actions),
                                                .onSelected =
                                                    [this, item](const std::string& choice) {
                                                      // The state's edit, archive and history each check
                                                      // the context again, because the menu may have been
                                                      // opened before the project or permission changed.
                                                      if (choice == "edit") kit::spawn(edit(item.kind, item));
                                                      if (choice == "archive" || choice == "restore")
                                                        kit::spawn(archive(item));
                                                      if (choice == "history") kit::spawn(history(item));
                                                    },
                                                .tooltip = t("workActions")});

    kit::ui::WidgetList children{make<material::ListTile>(material::ListTileOptions{
        .leading = leading, .title = item.title, .subtitle = subtitle, .trailing = menu})};
    if (item.description && !item.description->empty())
      children.push_back(make<kit::ui::Padding>(kit::ui::EdgeInsets::only(80, 0, 16, 12),  // under the title
                                                make<material::SelectableText>(*item.description)));
    if (!task) {
      if (const std::optional<ProjectStageDocuments> documents = ref().watch(projectStageDocumentsProvider)) {
        const ProjectStageRef stage{.itemId = id, .title = item.title, .archived = item.isArchived()};
        // A local that hides the member function of the same name. It reflects the editable flag
        // and the archive state, not the watched permission in canWrite.
        const bool writable = widget().editable && !item.isArchived();
        const auto open = documents->open;
        children.push_back(make<kit::ui::Padding>(
            kit::ui::EdgeInsets::symmetric(8, 0),
            make<kit::ui::Align>(
                kit::ui::keyed<material::TextButton>(
                    kit::ui::Key("work-stage-documents-" + idText), documents->label(context),
                    material::ButtonOptions{.onPressed =
                                                [this, open, stage, writable] {
                                                  // Captured and tested at press time, so documents
                                                  // are not opened for a project the section has
                                                  // already left.
                                                  const WorkContext c = capture();
                                                  if (!stillCurrent(c)) return;
                                                  // The explicit this-> is needed: the plain name
                                                  // would refer to the row's build context, which this
                                                  // closure does not capture.
                                                  kit::spawn(open(this->context(), c.scope, c.projectId,
                                                                  stage, writable));
                                                },
                                            .icon = make<kit::ui::Icon>("folder_open")}),
                kit::ui::Alignment::centerLeft())));
      }
    }
    if (busy) children.push_back(make<material::LinearProgressIndicator>());
    // errors_ stores text keys, not finished texts, so the message is translated anew with each
    // build.
    if (const auto error = errors_.find(id); error != errors_.end())
      children.push_back(
          make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(16, 0),
                                 errorLine(context, t(error->second), "work-error-" + idText)));
    if (pending) {
      children.push_back(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::symmetric(8, 0),
          make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                   kit::ui::Key("work-retry-" + idText), t("workRetrySave"),
                                   material::ButtonOptions{
                                       .onPressed = enabledIf(!busy && canWrite,
                                                              [this, item] { kit::spawn(rowWrite(item)); })}),
                               kit::ui::Alignment::centerLeft())));
    }
    return kit::ui::keyed<material::Card>(
        kit::ui::Key("work-" + idText),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(0, 4),
                               make<kit::ui::Column>(std::move(children), stretchedColumn())),
        material::CardOptions{.semanticsIdentifier = "work-" + idText});
  }

  WidgetPtr block(ProjectWorkKind kind, const std::optional<ProjectWorkItemId>& cursor, bool canWrite) {
    Cursors& cursors = kind == ProjectWorkKind::stage ? stageCursors_ : taskCursors_;
    // The key holds everything that decides a page's content, so changing the archive switch or
    // the filter makes the block watch a different provider entry.
    return make<WorkPageBlock>(WorkBlockProps{
        .key = ProjectWorkPageKey{.afterId = cursor,
                                  .includeArchived = includeArchived_,
                                  .kind = kind,
                                  .projectId = widget().projectId,
                                  .scope = widget().scope,
                                  .status = kind == ProjectWorkKind::task ? statusFilter_ : std::nullopt},
        .first = !cursor,
        .known =
            [&cursors](const ProjectWorkItemId& next) {
              return std::find(cursors.begin(), cursors.end(), std::optional<ProjectWorkItemId>(next)) !=
                     cursors.end();
            },
        .more =
            [this, kind](ProjectWorkItemId next) {
              if (!mounted()) return;
              setState([this, kind, &next] {
                (kind == ProjectWorkKind::stage ? stageCursors_ : taskCursors_).push_back(std::move(next));
              });
            },
        .row = [this, canWrite](kit::ui::BuildContext& c,
                                const ProjectWorkItem& item) { return row(c, item, canWrite); }});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ProjectScope live = watchScopeRecord(ref());
    // If the live scope differs from the one the section was created for, nothing is drawn, so
    // rows of the old scope do not linger until the parent supplies a new one.
    if (live != widget().scope) return kit::ui::SizedBox::shrink();
    const bool canWrite = widget().editable &&
                          ref().watch(projectCanWriteProvider({.archive = false, .scope = widget().scope}));
    const auto t = [&context](std::string_view key) { return projectText(context, key); };
    const material::ThemeData& theme = material::Theme::of(context);

    kit::ui::WidgetList children;
    children.push_back(make<kit::ui::Row>(
        kit::ui::WidgetList{
            make<kit::ui::Expanded>(make<kit::ui::Text>(
                t("workPlan"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge})),
            kit::ui::keyed<material::IconButton>(
                kit::ui::Key("work-refresh"), "refresh",
                material::IconButtonOptions{.onPressed = [this] { refresh(); }, .tooltip = t("retry")})},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}));
    children.push_back(make<kit::ui::Text>(t("workPlanHint")));
    if (canWrite) {
      children.push_back(make<kit::ui::Row>(kit::ui::WidgetList{
          kit::ui::keyed<material::FilledButton>(
              kit::ui::Key("work-add-task"), t("workAddTask"),
              material::ButtonOptions{
                  .onPressed = [this] { kit::spawn(edit(ProjectWorkKind::task, std::nullopt)); },
                  .icon = make<kit::ui::Icon>("add")}),
          kit::ui::SizedBox::ofWidth(12),
          kit::ui::keyed<material::OutlinedButton>(
              kit::ui::Key("work-add-stage"), t("workAddStage"),
              material::ButtonOptions{
                  .onPressed = [this] { kit::spawn(edit(ProjectWorkKind::stage, std::nullopt)); },
                  .icon = make<kit::ui::Icon>("flag")})}));
    }
    children.push_back(kit::ui::keyed<material::SwitchListTile>(
        kit::ui::Key("work-include-archived"), t("includeArchived"),
        material::SwitchOptions{.value = includeArchived_, .onChanged = [this](bool on) {
                                  setState([this, on] {
                                    includeArchived_ = on;
                                    // Both kinds carry this flag in their page keys, so cursors
                                    // gathered under the old setting are dropped for both lists.
                                    stageCursors_ = {std::nullopt};
                                    taskCursors_ = {std::nullopt};
                                  });
                                }}));
    kit::ui::WidgetList stages;
    for (const std::optional<ProjectWorkItemId>& cursor : stageCursors_)
      stages.push_back(block(ProjectWorkKind::stage, cursor, canWrite));
    children.push_back(
        make<material::ExpansionTile>(t("workStages"), std::move(stages),
                                      material::ExpansionTileOptions{.leading = make<kit::ui::Icon>("flag"),
                                                                     .semanticsIdentifier = "work-stages"}));

    // The dropdown works on plain integers, with -1 standing for no filter. This relies on the
    // status values being zero or greater, since any negative choice is read back as no filter.
    std::vector<material::DropdownMenuItem<int>> filters{{-1, t("workAllStates")}};
    for (ProjectTaskStatus status : kProjectTaskStatuses)
      filters.push_back({static_cast<int>(status), statusText(context, status)});
    children.push_back(make<kit::ui::Align>(
        make<kit::ui::SizedBox>(280, 56,
                                make<material::DropdownButton<int>>(material::DropdownOptions<int>{
                                    .items = std::move(filters),
                                    .value = statusFilter_ ? static_cast<int>(*statusFilter_) : -1,
                                    .onChanged =
                                        [this](const int& value) {
                                          setState([this, value] {
                                            statusFilter_ = value < 0
                                                                ? std::nullopt
                                                                : std::optional<ProjectTaskStatus>(
                                                                      static_cast<ProjectTaskStatus>(value));
                                            // A cursor belongs to the filtered list it came from;
                                            // keeping it would start a later block at an item the
                                            // new filter may not contain.
                                            taskCursors_ = {std::nullopt};
                                          });
                                        },
                                    .decoration = material::InputDecoration{.labelText = t("workFilter")},
                                    .semanticsIdentifier = "work-filter"})),
        kit::ui::Alignment::centerLeft()));
    for (const std::optional<ProjectWorkItemId>& cursor : taskCursors_)
      children.push_back(block(ProjectWorkKind::task, cursor, canWrite));
    return kit::ui::keyed<kit::ui::Column>(
        kit::ui::Key("work-plan"), kit::ui::withVerticalGaps(std::move(children), 8), stretchedColumn());
  }

 private:
  bool includeArchived_ = false;
  kit::RequestClock<> clock_;
  shared::dialogs::OwnedDialogRoutes owned_;
  std::optional<ProjectTaskStatus> statusFilter_;
  Cursors stageCursors_{std::nullopt};
  Cursors taskCursors_{std::nullopt};
  std::set<ProjectWorkItemId> busy_;
  std::map<ProjectWorkItemId, PendingWrite<ProjectWorkItem>> pending_;
  std::map<ProjectWorkItemId, std::string> errors_;

  kit::WeakFactory<ProjectWorkSectionState> alive_{this};  // last member, so it dies first
};

// --- The change history ----------------------------------------------------------------------------

class ProjectWorkHistoryViewState final : public kit::ui::ConsumerState<ProjectWorkHistoryView> {
 public:
  bool current() {
    // Without a check from the caller, only mounting and the scope record decide.
    return mounted() && (!widget().isCurrent || widget().isCurrent()) &&
           scopeRecordIsCurrent(ref(), widget().scope);
  }

  void initState() override {
    // load() calls setState, which does not belong in initState, so the first fetch waits until
    // the frame is done. The weak reference covers a dialog that is closed before then.
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
      if (alive) kit::spawn(load(std::nullopt));
    });
  }
  // Makes the pending frame callback a no-op from disposal on, earlier than the destruction of the
  // object would.
  void dispose() override { alive_.invalidate(); }

  kit::Future<void> load(std::optional<std::int64_t> before) {
    auto self = retain();
    if (!mounted()) co_return;
    // Taken before the flags change and thrown inside the try block, so a dialog that starts out
    // stale ends in the same failed state as a failed request and does not keep spinning.
    const bool startedCurrent = current();
    setState([this] {
      loading_ = true;
      failed_ = false;
    });
    std::exception_ptr failure;
    std::optional<ProjectWorkHistoryPage> page;
    try {
      if (!startedCurrent) throw StaleActiveOrganizationContextException();
      const ProjectWorkItem& item = widget().item;
      page = co_await widget().store->history(before, item.itemId, item.organizationId, item.projectId);
      if (!mounted() || !current()) throw StaleActiveOrganizationContextException();
    } catch (...) {
      failure = std::current_exception();
    }
    // After a closed dialog there is no state left to update; a context that is merely stale goes
    // on, so that loading_ is cleared.
    if (!mounted()) co_return;
    setState([this, &failure, &page] {
      loading_ = false;
      failed_ = failure != nullptr;
      if (page) page_ = std::move(page);
    });
  }

  void more() {
    if (!page_ || !page_->nextRevision || loading_) return;
    // Copied first, because page_.reset() below destroys the page that holds it.
    const std::int64_t before = *page_->nextRevision;
    // The shown rows move to earlier_ and page_ is emptied, so no version is listed twice. If the
    // next load fails, these rows stay visible and only the retry button is offered.
    for (const kit::Json& version : page_->items) earlier_.push_back(version);
    page_.reset();
    kit::spawn(load(before));
  }

  // After a failed load page_ has no position to offer, so the start is taken from the last kept
  // version: if that is revision 5, the request asks for what comes before 5. With nothing kept it
  // passes no value, as the first load does.
  void retry() {
    std::optional<std::int64_t> before;
    if (!earlier_.empty() && earlier_.back()["revision"].kind() == kit::Json::Kind::integer)
      before = earlier_.back()["revision"].asInt();
    kit::spawn(load(before));
  }

  // Formats one recorded version. Each field's type is checked before it is read, so an entry with
  // a missing or odd field still gives a row, with "?" for the revision or an empty text.
  WidgetPtr version(kit::ui::BuildContext& context, const kit::Json& entry) {
    const std::string revision = entry["revision"].kind() == kit::Json::Kind::integer
                                     ? std::to_string(entry["revision"].asInt())
                                     : "?";
    const std::string command = entry["command"].isString() ? std::string(entry["command"].asString()) : "";
    static const std::set<std::string> kKnown = {"create", "update", "archive", "restore"};
    // A command outside the known set is shown as recorded, because there is no translated text
    // for it.
    const std::string commandText =
        kKnown.count(command) ? projectText(context, "workCmd_" + command) : command;
    const kit::Json& snapshot = entry["snapshot"];
    const std::string title = snapshot["title"].isString() ? std::string(snapshot["title"].asString()) : "";
    const std::string recorded =
        entry["recordedAt"].isString() ? std::string(entry["recordedAt"].asString()) : "";
    return kit::ui::keyed<material::ListTile>(
        kit::ui::Key("work-history-" + revision),
        material::ListTileOptions{
            .title = projectText(context, "workRevision") + " " + revision + " · " + commandText,
            .subtitle = title + " · " + recorded,
            .dense = true});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    if (widget().isCurrent && !widget().isCurrent()) return kit::ui::SizedBox::shrink();
    kit::ui::WidgetList rows;
    for (const kit::Json& entry : earlier_) rows.push_back(version(context, entry));
    // Versions from earlier pages stay above the spinner while the next page loads.
    if (page_ && !loading_)
      for (const kit::Json& entry : page_->items) rows.push_back(version(context, entry));
    if (loading_) rows.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
    if (failed_ && !loading_) {
      rows.push_back(make<kit::ui::Text>(projectText(context, "loadFailed")));
      rows.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(kit::ui::Key("work-history-retry"),
                                               projectText(context, "retry"),
                                               material::ButtonOptions{.onPressed = [this] { retry(); }}),
          kit::ui::Alignment::centerLeft()));
    }
    if (page_ && page_->nextRevision && !loading_)
      rows.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(kit::ui::Key("work-history-more"),
                                               projectText(context, "workMore"),
                                               material::ButtonOptions{.onPressed = [this] { more(); }}),
          kit::ui::Alignment::centerLeft()));
    // The close button keeps a pointer to this context so that it pops the navigator the dialog
    // was built under.
    kit::ui::BuildContext* at = &context;
    return make<ProjectDialogScopeBoundary>(
        widget().scope,
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = projectText(context, "workHistory"),
            .content = make<kit::ui::SizedBox>(600, 400,
                                               make<kit::ui::SingleChildScrollView>(make<kit::ui::Column>(
                                                   std::move(rows), stretchedColumn()))),
            .actions = {kit::ui::keyed<material::TextButton>(
                kit::ui::Key("work-history-close"), projectText(context, "workClose"),
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }})},
            .layout = {.width = 648, .semanticsIdentifier = "work-history-dialog"}}));
  }

 private:
  // Starts as true so that the first build shows the spinner, although load() runs only after that
  // frame.
  bool loading_ = true;
  bool failed_ = false;
  std::optional<ProjectWorkHistoryPage> page_;
  std::vector<kit::Json> earlier_;
  kit::WeakFactory<ProjectWorkHistoryViewState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectWorkSection::createState() const {
  return std::make_unique<ProjectWorkSectionState>();
}

std::unique_ptr<kit::ui::StateBase> ProjectWorkHistoryView::createState() const {
  return std::make_unique<ProjectWorkHistoryViewState>();
}

}  // namespace talvaris::projects
