// The stage picker.
#include "src/modules/projects/ui/project_stage_picker.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// One page of active stages after a cursor.
class StagePickerBlock final : public kit::ui::ConsumerWidget {
 public:
  // The block keeps no paging state of its own. known asks the picker whether a cursor already has
  // a block, more hands it the next cursor, and pick reports the chosen stage.
  StagePickerBlock(ProjectWorkPageKey key, std::function<bool(const ProjectWorkItemId&)> known,
                   std::function<void(ProjectWorkItemId)> more,
                   std::function<void(const ProjectWorkItem&)> pick)
      : key(std::move(key)), known(std::move(known)), more(std::move(more)), pick(std::move(pick)) {}
  WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    const auto& page = ref.watch(projectWorkPageProvider(key));
    // Each block waits and fails by itself: while a later page loads, the pages above it stay
    // usable.
    if (page.isLoading() || (!page.hasValue() && !page.hasError()))
      return make<material::LinearProgressIndicator>();
    if (page.hasError()) return make<kit::ui::Text>(projectText(context, "loadFailed"));
    const ProjectWorkPage& value = page.requireValue();
    kit::ui::WidgetList rows;
    for (const ProjectWorkItem& stage : value.items) {
      // The page is requested without archived stages, and this skip holds to that even if one
      // arrives; the picker relies on it when it answers with archived set to false.
      if (stage.isArchived()) continue;
      // The tap handler gets its own copies of the callback and the stage, so it does not depend
      // on this widget or on the page value, which a reload may replace.
      const auto choose = pick;
      rows.push_back(kit::ui::keyed<material::ListTile>(
          kit::ui::Key("stage-picker-" + stage.itemId.value()),
          material::ListTileOptions{.leading = make<kit::ui::Icon>("flag"),
                                    .title = stage.title,
                                    .onTap = [choose, stage] { choose(stage); }}));
    }
    // The button shows only under a page whose next page is not listed yet. If the picker holds
    // the first page and this one ends with cursor "s20", a tap adds a block for "s20"; in the
    // next build known("s20") is true and the button is gone. A repeated cursor cannot add the
    // same page twice either.
    if (value.nextCursor && !known(*value.nextCursor)) {
      const ProjectWorkItemId next = *value.nextCursor;
      const auto append = more;
      rows.push_back(
          make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                   kit::ui::Key("stage-picker-more"), projectText(context, "workMore"),
                                   material::ButtonOptions{.onPressed = [append, next] { append(next); }}),
                               kit::ui::Alignment::centerLeft()));
    }
    return make<kit::ui::Column>(
        std::move(rows), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
  }
  const ProjectWorkPageKey key;
  const std::function<bool(const ProjectWorkItemId&)> known;
  const std::function<void(ProjectWorkItemId)> more;
  const std::function<void(const ProjectWorkItem&)> pick;
};

// Owns the list of page cursors and builds one block for each. A tap on "more" in a block appends
// a cursor and rebuilds; a tap on a stage or on the first row goes through answer(), which closes
// the dialog with the result.
class ProjectStagePickerState final : public kit::ui::ConsumerState<ProjectStagePicker> {
 public:
  // A caller that sets no isCurrent counts as current, so the function is tested for being set
  // before it is called. The mounted state and the scope must hold in either case.
  bool current() {
    const ProjectStagePickerOptions& o = widget().options;
    return mounted() && (!o.isCurrent || o.isCurrent()) && scopeRecordIsCurrent(ref(), o.scope);
  }
  // A tap that arrives after the context has changed is ignored: the dialog is not popped and the
  // caller gets no stage from an outdated list.
  void answer(ProjectStagePick pick) {
    if (!current()) return;
    material::Navigator::of(context()).pop(std::move(pick));
  }

  // Watches the scope record for the rebuild alone and ignores its value; the scope itself is
  // handed to the boundary that wraps the dialog.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    const ProjectStagePickerOptions& o = widget().options;
    if (o.isCurrent && !o.isCurrent()) return kit::ui::SizedBox::shrink();
    // This row answers with a pick whose stage is empty. That differs from an empty optional,
    // which means that the user chose nothing, so a caller has to test the optional before the
    // stage.
    kit::ui::WidgetList rows{kit::ui::keyed<material::ListTile>(
        kit::ui::Key("stage-picker-none"),
        material::ListTileOptions{.leading = make<kit::ui::Icon>("block"),
                                  .title = o.noneLabel ? *o.noneLabel : projectText(context, "workUngrouped"),
                                  .onTap = [this] { answer(ProjectStagePick{}); }})};
    // The first cursor is empty and stands for the start of the list; each later one is the point
    // after which its page begins.
    for (const std::optional<ProjectWorkItemId>& cursor : cursors_) {
      rows.push_back(make<StagePickerBlock>(
          ProjectWorkPageKey{.afterId = cursor,
                             .includeArchived = false,
                             .kind = ProjectWorkKind::stage,
                             .projectId = o.projectId,
                             .scope = o.scope},
          [this](const ProjectWorkItemId& next) {
            // The list holds optionals, so the id is wrapped for the comparison. The empty first
            // entry never equals a real cursor.
            return std::find(cursors_.begin(), cursors_.end(), std::optional<ProjectWorkItemId>(next)) !=
                   cursors_.end();
          },
          [this](ProjectWorkItemId next) {
            // The callback was handed to a child and may run late; a state that is no longer
            // mounted must not be rebuilt.
            if (!mounted()) return;
            setState([this, &next] { cursors_.push_back(std::move(next)); });
          },
          [this](const ProjectWorkItem& stage) {
            answer(ProjectStagePick{
                .stage = ProjectStageRef{.itemId = stage.itemId, .title = stage.title, .archived = false}});
          }));
    }
    kit::ui::BuildContext* at = &context;
    return make<ProjectDialogScopeBoundary>(
        o.scope, make<material::AlertDialog>(material::AlertDialogOptions{
                     .title = projectText(context, "workChooseStage"),
                     .content = make<kit::ui::SizedBox>(
                         540, 360,
                         make<kit::ui::SingleChildScrollView>(make<kit::ui::Column>(
                             std::move(rows),
                             kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min}))),
                     .actions = {kit::ui::keyed<material::TextButton>(
                         kit::ui::Key("stage-picker-cancel"), projectText(context, "cancel"),
                         material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }})},
                     .layout = {.width = 588, .semanticsIdentifier = "stage-picker-dialog"}}));
  }

 private:
  // Starts with one empty cursor, so the first page loads without a tap. Entries are only
  // appended, which keeps the pages in order and those already shown in place.
  std::vector<std::optional<ProjectWorkItemId>> cursors_{std::nullopt};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectStagePicker::createState() const {
  return std::make_unique<ProjectStagePickerState>();
}

// Not a coroutine: it opens the dialog and passes on its future. Cancelling or tapping beside the
// dialog pops without a value and gives an empty optional.
kit::Future<std::optional<ProjectStagePick>> showProjectStagePicker(kit::ui::BuildContext& context,
                                                                    ProjectStagePickerOptions options) {
  // The options move to shared storage because the builder can run after this function has
  // returned and its parameters are gone. The builder copies them into the widget rather than
  // moving them, so it can run again.
  auto shared = std::make_shared<ProjectStagePickerOptions>(std::move(options));
  material::Route::Builder builder = [shared](kit::ui::BuildContext& c) -> WidgetPtr {
    // Called inside the builder because only there does a context within the picker's own route
    // exist. It runs with each run of the builder, so the caller's function has to accept repeated
    // calls.
    if (shared->ownRoute) shared->ownRoute(c);
    return make<ProjectStagePicker>(*shared);
  };
  material::DialogOptions shown{.barrierDismissible = true};
  return material::showDialog<ProjectStagePick>(context, std::move(builder), std::move(shown));
}

}  // namespace talvaris::projects
