// The assignments section: header, filter, one page of assignment cards and the paging arrows.
#include "src/modules/workforce/ui/workforce_assignments_section.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/logic/workforce_operation_rights.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/workforce_operation_editor.h"
#include "src/modules/workforce/ui/workforce_operation_pieces.h"
#include "src/modules/workforce/ui/workforce_worker_picker.h"

namespace talvaris::workforce {
namespace {

using namespace kit::ui::widget_names;

// pageKey() ties the section together: build() watches the provider page under that key and
// reload() invalidates the same one. Row buttons lead to edit() or reportTime(), and the paging
// state and scope checks come from the base class.
class WorkforceAssignmentsSectionState final
    : public WorkforceOperationsSectionState<WorkforceAssignmentsSection> {
 public:
  // Computed anew on every call, so it always reflects the present filter. Storing it would let
  // reload() invalidate a page that is no longer displayed.
  WorkforceOperationsKey pageKey() const { return operationsKey(archived_, std::nullopt); }

  void reload() override {
    if (current()) ref().invalidate(workforceAssignmentsProvider(pageKey()));
  }

  kit::Future<void> edit(std::optional<WorkforceAssignment> assignment, std::string command) {
    // The id is copied out before the assignment is moved into the options below. For a new
    // assignment it stays empty, and editRow has to supply the worker that the editor callback
    // takes as a plain WorkerId.
    std::optional<WorkerId> workerId =
        assignment ? std::optional<WorkerId>(assignment->workerId) : std::nullopt;
    return editRow(std::move(workerId), {.assignment = std::move(assignment), .command = std::move(command)},
                   [this](WorkerId worker, WorkforceEditorOptions options) {
                     return showWorkforceAssignmentEditor(context(), in().scope, std::move(worker),
                                                          std::move(options));
                   });
  }

  kit::Future<void> reportTime(WorkforceAssignment assignment) {
    auto self = retain();
    // Checked again at the tap, since the button may come from a build made before the section
    // became read-only or the scope changed.
    if (!in().writable || !current()) co_return;
    // Copied first because the next statement moves the assignment away. The command is "create":
    // the assignment is only the starting point for a new time entry and is not edited itself.
    const WorkerId workerId = assignment.workerId;
    WorkforceEditorOptions options{.assignment = std::move(assignment), .command = "create"};
    const std::optional<bool> saved = co_await showWorkforceTimeEditor(
        context(), in().allowSelfService, in().scope, workerId, std::move(options));
    // A saved time entry goes through the shared workforce refresh rather than reload(), which
    // would invalidate only this assignment page.
    if (saved == true && current()) refreshWorkforceOperations(ref().container());
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkforceScope& scope = in().scope;
    // Nothing is drawn, and no assignments are requested, for a scope that is not current or has
    // no fingerprint.
    if (watchScopeRecord(ref()) != scope || !scope.snapshot.fingerprint) return kit::ui::SizedBox::shrink();
    const bool manage = ref().watch(workforceCanWriteProvider({.archive = false, .scope = scope}));
    const bool archive = ref().watch(workforceCanWriteProvider({.archive = true, .scope = scope}));
    const bool selfServe = ref().watch(workforceCanSelfServeProvider(scope));
    // One result decides both the add button and the actions on every card, so the header and the
    // rows cannot disagree about what the user may do.
    const WorkforceSectionRights rights =
        workforceSectionRights(in().writable, in().allowSelfService, manage, archive, selfServe);
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);

    const WorkforcePagedList list = pagedList("workforce-assignments", t("empty"));
    WidgetList header{
        make<kit::ui::Text>(t("assignments"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium})};
    if (rights.manage) {
      header.push_back(keyed<material::FilledButton>(
          Key("worker-assignment-add"), t("addAssignment"),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(edit(std::nullopt, "create")); },
                                  .icon = make<kit::ui::Icon>("add")}));
    }
    header.push_back(workforceRefreshButton(list, t("retry")));
    header.push_back(keyed<material::FilterChip>(
        Key("workforce-assignments-archived"), t("archive"),
        material::ChipOptions{.selected = archived_, .onSelected = [this](bool on) {
                                // A tap arriving after the scope changed is dropped before any
                                // state is touched.
                                if (!current()) return;
                                // Filter and paging change in one step because a page position
                                // belongs to the list it was reached in. Someone on the third page
                                // of current assignments starts the archived list afresh instead
                                // of asking for its third page.
                                setState([this, on] {
                                  archived_ = on;
                                  pages_.restart();
                                });
                              }}));
    WidgetList column{
        workforceSectionHeader(std::move(header)),
        make<kit::ui::Text>(t("noEstimatedTime"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall})};
    // The row builder captures locals of build() by reference, so it may only be called while the
    // page is being appended and must not be kept for later.
    appendWorkforcePage(
        column, context, ref().watch(workforceAssignmentsProvider(pageKey())), list,
        [&](const WorkforceAssignment& assignment) { return card(context, assignment, rights); });
    return workforceSectionColumn(std::move(column));
  }

 private:
  WidgetPtr card(kit::ui::BuildContext& context, const WorkforceAssignment& assignment,
                 const WorkforceSectionRights& rights) {
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string id = assignment.assignmentId.value();
    WidgetList lines{make<kit::ui::Text>(
        projects::mediumIsoDate(context, assignment.workDate) + " · " + t(assignment.status),
        kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
    // The worker's name and the open-worker button below appear only when the section is not bound
    // to one worker, where they would repeat the page's subject. A missing name falls back to the
    // generic worker text.
    if (!in().workerId) lines.push_back(make<kit::ui::Text>(assignment.workerName.value_or(t("worker"))));
    if (!assignment.brief.empty()) lines.push_back(make<kit::ui::Text>(assignment.brief));
    lines.push_back(make<WorkforceTargetLine>(in().scope, assignment.targetRef, "assignment-target-" + id));
    WidgetList actions;
    if (!in().workerId)
      actions.push_back(
          make<WorkforceOpenWorkerButton>(in().scope, assignment.workerId, "assignment-open-worker-" + id));
    // The offered actions depend on both the rights and this particular assignment, so two cards
    // on one page may show different buttons.
    for (const std::string& action : offeredAssignmentActions(rights, assignment)) {
      const char* icon = action == "edit"      ? "edit"
                         : action == "archive" ? "archive"
                         : action == "restore" ? "unarchive"
                                               : "more_time";
      std::function<void()> run;
      if (action == "addTime") {
        // The closure owns a copy of the assignment, because the reference passed to card() may be
        // gone by the time the button is pressed.
        run = [this, assignment] { kit::spawn(reportTime(assignment)); };
      } else {
        // Only "edit" is renamed, to the editor's command "update". Other actions pass unchanged,
        // so "archive" stays "archive". The button's key and text keep the action's name: an id
        // "a7" gives "assignment-edit-a7".
        const std::string command = action == "edit" ? "update" : action;
        run = [this, assignment, command] { kit::spawn(edit(assignment, command)); };
      }
      actions.push_back(
          workforceActionButton("assignment-" + action + "-" + id, t(action), icon, std::move(run)));
    }
    if (!actions.empty())
      lines.push_back(
          make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 4, .runSpacing = 4}));
    return workforceOperationCard("assignment-" + id, std::move(lines));
  }

  // Part of the provider key through pageKey(), so it must change only inside setState and
  // together with a restart of pages_.
  bool archived_ = false;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkforceAssignmentsSection::createState() const {
  return std::make_unique<WorkforceAssignmentsSectionState>();
}

}  // namespace talvaris::workforce
