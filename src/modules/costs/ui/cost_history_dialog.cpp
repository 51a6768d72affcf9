// The cost history dialog.
#include "src/modules/costs/ui/cost_history_dialog.h"

#include "kit/async/helpers.h"
#include "kit/state/page_cursor.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/text_language.h"
#include "src/modules/costs/model/cost_values.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/costs/texts/costs_strings.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::costs {
namespace {

using namespace kit::ui::widget_names;

// Draws one page of a cost's revisions and steps through the pages. The page comes from
// costsHistoryProvider, whose key combines the scope and cost id of the widget with the cursor in
// pages_, so moving the cursor inside setState makes the next build watch a different page. Every
// build compares the live scope with the widget's first and, on a mismatch, asks for the route to
// be removed instead of drawing. That path and the Close button share closing_, so only one of
// them takes the route away.
class CostHistoryDialogState final : public kit::ui::ConsumerState<CostHistoryDialog> {
 public:
  // The cursor is empty on the newest page; after a step to older changes it holds that page's
  // nextRevision, so nextRevision 3 asks for the revisions before 3.
  CostsHistoryKey key() const {
    return CostsHistoryKey{.beforeRevision = pages_.at(), .costId = widget().costId, .scope = widget().scope};
  }

  // Once: after the frame the dialog's own route goes when it is still there.
  void closeOnce() {
    // Builds can repeat while the removal is pending, so later calls stop here.
    if (closing_ || !mounted()) return;
    closing_ = true;
    shared::dialogs::removeRouteAfterFrame(context(), ownRoute_.lock());
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Looked up once and kept, so that closeOnce() removes this dialog's route and not whichever
    // one is on top by then.
    if (ownRoute_.expired()) ownRoute_ = material::routeOf(context);
    // Watching, not just reading, the scope makes a switch rebuild the dialog. The return comes
    // before the history is watched, so no page is requested for a scope that has been left.
    if (watchScopeRecord(ref()) != widget().scope) {
      closeOnce();
      return kit::ui::SizedBox::shrink();
    }
    const CostsStrings s = CostsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const kit::AsyncValue<CostsHistoryResult>& page = ref().watch(costsHistoryProvider(key()));
    WidgetList rows;
    if (page.isLoading()) {
      rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("cost-history-loading"), t("loading")));
    } else if (page.hasError()) {
      // A denial only changes the text; Retry is offered for either failure.
      const bool denied = isCostsFailure(page.error(), "costs.access_denied");
      kit::ProviderContainer* container = &ref().container();
      // Retry reloads the page that failed: the key is copied here, because the handler runs after
      // this build has returned.
      const CostsHistoryKey shown = key();
      rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("cost-history-failure"),
                                                   t(denied ? "denied" : "loadFailure")));
      rows.push_back(
          kit::ui::keyed<material::TextButton>(kit::ui::Key("cost-history-retry"), t("retry"),
                                               material::ButtonOptions{.onPressed = [container, shown] {
                                                 container->invalidate(costsHistoryProvider(shown));
                                               }}));
    } else if (page.hasValue()) {
      const CostsHistoryResult& history = page.requireValue();
      // An empty page still gets the paging buttons below, so the user can go back from it.
      if (history.items.empty())
        rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("cost-history-empty"), t("historyEmpty")));
      for (const CostRevision& revision : history.items) {
        const CostEntry& snapshot = revision.snapshot;
        // The command and the basis double as text keys, so a new value of either needs a text
        // too: "archive" is looked up as it is, "net" as "basis_net".
        const std::string title =
            std::to_string(revision.revision) + " · " + t(revision.command) + " · " +
            kit::intl::formatAmount(snapshot.amount, textLanguage(s.language()), kCostAmountShown) + " · " +
            t("basis_" + std::string(amountBasisWire(snapshot.amountBasis)));
        std::string subtitle = snapshot.description + "\n" + costDateValue(snapshot.occurredOn) + " · " +
                               snapshot.targetLabel().value_or(t("standalone"));
        if (snapshot.isSourceOwned()) subtitle += "\n" + t("sourceOwned");
        rows.push_back(kit::ui::keyed<material::ListTile>(
            kit::ui::Key("cost-revision-" + std::to_string(revision.revision)),
            material::ListTileOptions{.title = title, .subtitle = subtitle}));
      }
      // Copied out of the result, which is held by reference, because the button's handler
      // outlives this build.
      const std::optional<std::int64_t> next = history.nextRevision;
      rows.push_back(make<kit::ui::Wrap>(
          WidgetList{kit::ui::keyed<material::TextButton>(
                         kit::ui::Key("cost-history-previous"), t("previous"),
                         material::ButtonOptions{
                             .onPressed = projects::enabledIf(
                                 pages_.hasPrevious(), [this] { setState([this] { pages_.previous(); }); })}),
                     kit::ui::keyed<material::TextButton>(
                         kit::ui::Key("cost-history-more"), t("more"),
                         material::ButtonOptions{.onPressed = projects::enabledIf(next.has_value(),
                                                                                  [this, next] {
                                                                                    setState([this, next] {
                                                                                      // Dereferencing relies on enabledIf: the handler is
                                                                                      // only offered when the page named a next revision.
                                                                                      pages_.next(*next);
                                                                                    });
                                                                                  })})},
          kit::ui::WrapOptions{.spacing = 8}));
    }
    kit::ui::BuildContext* ctx = &context;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = t("history"),
        .content = projects::spacedColumn(std::move(rows), 4),
        .actions = {kit::ui::keyed<material::TextButton>(
            kit::ui::Key("cost-history-close"), t("close"),
            material::ButtonOptions{.onPressed =
                                        [this, ctx] {
                                          // After a scope change the route is already due for
                                          // removal, and a pop as well could close what lies
                                          // beneath it.
                                          if (closing_) return;
                                          closing_ = true;
                                          material::Navigator::of(*ctx).pop();
                                        }})},
        .layout = {.width = 600, .maxHeightFactor = 0.9, .semanticsIdentifier = "cost-history-dialog"},
        .scrollable = true});
  }

 private:
  // Lives in the state, so it survives rebuilds, while a newly opened dialog starts at the newest
  // page.
  kit::PageCursor<std::int64_t> pages_;
  // Never reset: once closing has begun, this state is finished.
  bool closing_ = false;
  // Weak, so the dialog does not keep its own route alive.
  std::weak_ptr<material::Route> ownRoute_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CostHistoryDialog::createState() const {
  return std::make_unique<CostHistoryDialogState>();
}

kit::Future<void> showCostHistoryDialog(kit::ui::BuildContext& context, CostsScope scope, CostId costId) {
  // The scope and id are captured by value and copied into the widget, so the builder can run more
  // than once.
  material::Route::Builder builder = [scope, costId](kit::ui::BuildContext&) -> WidgetPtr {
    return make<CostHistoryDialog>(scope, costId);
  };
  material::DialogOptions options{.barrierDismissible = true};
  // Completes when the dialog has gone, however it was closed. The bool is only a type for the
  // route's result; it carries no answer and is dropped.
  kit::Future<std::optional<bool>> shown =
      material::showDialog<bool>(context, std::move(builder), std::move(options));
  (void)co_await std::move(shown);
}

}  // namespace talvaris::costs
