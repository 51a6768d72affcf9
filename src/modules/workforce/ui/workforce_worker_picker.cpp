// The worker picker dialog.
#include "src/modules/workforce/ui/workforce_worker_picker.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/workforce_operation_pieces.h"

namespace talvaris::workforce {
namespace {

using namespace kit::ui::widget_names;

// Shows one page of workers in a modal dialog and closes it with the tapped worker's id. Each
// build derives a page key from the cursor in pages_, watches the provider under that key and
// turns its loading, error or loaded state into the dialog body. The paging arrows move pages_
// inside setState, so the next build watches another key. Callbacks test the scope again when they
// run, because it may have changed since the build that made them.
class WorkforceWorkerPickerState final : public kit::ui::ConsumerState<WorkforceWorkerPicker> {
 public:
  // The mounted test comes first, and the short circuit keeps ref() and widget() from being
  // touched once the state has left the tree.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // Build and retry both take the key from here, so a retry invalidates the entry of the page on
  // display.
  WorkforcePageKey pageKey() const {
    return WorkforcePageKey{.afterId = pages_.at(), .archived = false, .scope = widget().scope};
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    // Refers to the local s, so it serves only during build; a callback stored in a widget must
    // not capture it.
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    kit::ui::BuildContext* at = &context;
    // Made before the scope check because both dialogs need it: the barrier does not dismiss, so
    // the denied dialog must offer cancel too.
    WidgetList actions{keyed<material::TextButton>(
        Key("workforce-worker-picker-cancel"), t("cancel"),
        material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }})};
    (void)watchScopeRecord(ref());
    // Returning here comes before the page provider is watched, so a denied build asks for no
    // workers.
    if (!current()) {
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .content = keyed<kit::ui::Text>(Key("workforce-worker-picker-denied"), t("denied")),
          .actions = std::move(actions)});
    }
    const kit::AsyncValue<WorkforcePageResult>& page = ref().watch(workforcePagesProvider(pageKey()));
    WidgetPtr list;
    WidgetList paging;
    if (page.isLoading()) {
      list = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    } else if (page.hasError()) {
      list = make<kit::ui::Center>(keyed<material::TextButton>(
          Key("workforce-worker-picker-retry"), t("loadFailed"), material::ButtonOptions{.onPressed = [this] {
            if (current()) ref().invalidate(workforcePagesProvider(pageKey()));
          }}));
    } else {
      // Reached only when the page is neither loading nor failed, which requireValue depends on.
      const WorkforcePageResult& result = page.requireValue();
      WidgetList rows;
      for (const OrganizationWorker& worker : result.workers) {
        const std::string id = worker.workerId.value();
        // Copied because the tap callback outlives the loop's reference.
        const WorkerId picked = worker.workerId;
        rows.push_back(keyed<material::ListTile>(
            Key("workforce-worker-pick-" + id),
            material::ListTileOptions{.title = worker.displayName,
                                      .onTap = worker.active ? std::function<void()>([this, at, picked] {
                                        if (current()) material::Navigator::of(*at).pop(picked);
                                      })
                                                             : std::function<void()>(),
                                      .enabled = worker.active,
                                      .dense = true}));
      }
      if (rows.empty())
        rows.push_back(keyed<kit::ui::Text>(Key("workforce-worker-picker-empty"), t("empty")));
      list = make<kit::ui::SingleChildScrollView>(make<kit::ui::Column>(
          std::move(rows), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
      // Filled in only for a loaded page, since the next cursor comes from its result; while
      // loading or after an error there are no arrows.
      paging = workforcePagingArrows(
          "workforce-worker-picker", pages_, result.nextCursor, [this] { return current(); },
          [this](std::function<void()> move) { setState(std::move(move)); });
    }
    // The fixed size keeps the dialog from jumping between spinner, retry button and list.
    WidgetList body{make<kit::ui::SizedBox>(480, 420, std::move(list))};
    if (!paging.empty()) body.push_back(make<kit::ui::Row>(std::move(paging)));
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = t("worker"),
        .content = make<kit::ui::Column>(std::move(body),
                                         kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}),
        .actions = std::move(actions),
        .layout = {.semanticsIdentifier = "workforce-worker-picker"}});
  }

 private:
  kit::PageCursor<WorkerId> pages_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkforceWorkerPicker::createState() const {
  return std::make_unique<WorkforceWorkerPickerState>();
}

kit::Future<std::optional<WorkerId>> chooseWorkforceWorker(kit::ui::BuildContext& context,
                                                           WorkforceScope scope) {
  // The scope is captured by value because the route may build after this function has returned.
  material::Route::Builder builder = [scope](kit::ui::BuildContext&) -> WidgetPtr {
    return make<projects::ProjectDialogScopeBoundary>(scope, make<WorkforceWorkerPicker>(scope));
  };
  material::DialogOptions options{.barrierDismissible = false};
  // The type argument matches the WorkerId given to pop in the row's tap; the cancel button pops
  // without a value, which yields an empty optional.
  return material::showDialog<WorkerId>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::workforce
