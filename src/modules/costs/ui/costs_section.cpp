// The costs section, its list and summary block, and the costs page.
#include "src/modules/costs/ui/costs_section.h"

#include "kit/async/helpers.h"
#include "kit/state/page_cursor.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/text_language.h"
#include "src/modules/costs/model/cost_values.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/costs/texts/costs_strings.h"
#include "src/modules/costs/ui/cost_details_sections.h"
#include "src/modules/costs/ui/cost_edit_dialog.h"
#include "src/modules/costs/ui/cost_history_dialog.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::costs {
namespace {

using namespace kit::ui::widget_names;

// Turns a scope and an optional target into text for widget keys, so a different scope record or
// target gives a different key and the widgets below start with fresh state. A target with
// namespace n and subject 42 ends the key in "|n/42", and no target ends it in "|-".
std::string scopeKey(const CostsScope& scope, const std::optional<CostTargetRef>& target) {
  return scopeRecordKey(scope) + "|" +
         (target ? target->namespaceName + "/" + target->subjectId : std::string("-"));
}

// The wire name of the basis is also the suffix of its text key: a basis whose wire name is x is
// looked up as "basis_x". A new basis therefore needs a matching entry in the strings.
std::string basisText(const CostsStrings& s, AmountBasis basis) {
  return std::string(s.text("basis_" + std::string(amountBasisWire(basis))));
}

// The summary of the scope and target: one row per total in the reply's order, never added together.
class CostsSummaryBlock final : public kit::ui::ConsumerWidget {
 public:
  CostsSummaryBlock(CostsScope scope, std::optional<CostTargetRef> target)
      : scope(std::move(scope)), target(std::move(target)) {}
  WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    // Checked before the provider is watched, so an outdated scope draws an empty box and requests
    // no summary.
    if (!scopeRecordIsCurrent(ref, scope)) return kit::ui::SizedBox::shrink();
    const CostsStrings s = CostsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    // Must hold the same scope and target that CostListState::refresh() puts in its key; otherwise
    // the refresh button would invalidate a different entry than the one watched here.
    const CostsSummaryKey key{.scope = scope, .target = target};
    const kit::AsyncValue<CostsSummary>& summary = ref.watch(costsSummaryProvider(key));
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList rows{
        make<kit::ui::Text>(t("summary"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
        make<kit::ui::Text>(t("summaryHint"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall})};
    if (summary.isLoading()) {
      rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("costs-summary-loading"), t("loading")));
    } else if (summary.hasError()) {
      // A refusal gets its own wording and any other failure shares one message. The retry button
      // appears in both cases.
      const bool denied = isCostsFailure(summary.error(), "costs.access_denied");
      rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("costs-summary-failure"),
                                                   t(denied ? "denied" : "summaryFailure")));
      // The retry closure runs after this build has returned, so it takes copies of the scope and
      // key and a pointer to the container, not references to locals. The pointer owns nothing:
      // the container has to outlive the button.
      kit::ProviderContainer* container = &ref.container();
      const CostsScope captured = scope;
      rows.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("costs-summary-retry"), t("retry"),
              material::ButtonOptions{.onPressed =
                                          [container, captured, key] {
                                            // Tested again at press time, because the scope may
                                            // have changed since the button was drawn.
                                            if (scopeRecordIsCurrent(*container, captured))
                                              container->invalidate(costsSummaryProvider(key));
                                          }}),
          kit::ui::Alignment::centerLeft()));
    } else if (summary.hasValue()) {
      const CostsSummary& value = summary.requireValue();
      if (value.totals.empty())
        rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("costs-summary-empty"), t("summaryEmpty")));
      for (const CostSummaryTotal& total : value.totals) {
        const std::string basis(amountBasisWire(total.amountBasis));
        const std::string category(wireValue(total.category));
        std::string count = t("entryCount");
        // The 7 is the length of "{count}", so the entryCount text has to contain that placeholder
        // in each language: replace throws std::out_of_range when find returns npos. The text
        // "{count} entries" with a count of 3 becomes "3 entries".
        count.replace(count.find("{count}"), 7, total.entryCount.toString());
        // Currency, basis and category together identify a row, so totals that differ in just one
        // of them still get distinct keys among their siblings.
        rows.push_back(kit::ui::keyed<material::ListTile>(
            kit::ui::Key("costs-summary-" + total.currency + "-" + basis + "-" + category),
            material::ListTileOptions{
                .title = t(category) + " · " + basisText(s, total.amountBasis) + " · " +
                         kit::intl::formatAmount(total.amount, textLanguage(s.language()), kCostAmountShown),
                .subtitle = count,
                .dense = true,
                .contentPadding = kit::ui::EdgeInsets::symmetric(0, 0)}));
      }
    }
    return kit::ui::keyed<material::Card>(
        kit::ui::Key("costs-summary"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), projects::spacedColumn(std::move(rows), 6)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0), .semanticsIdentifier = "costs-summary"});
  }
  const CostsScope scope;
  const std::optional<CostTargetRef> target;
};

// Carries the settings of the list; the filter and page position live in CostListState. The
// writable flag is an upper limit set by the caller: when false it hides the write actions
// whatever the permission providers say, and when true those providers still decide.
class CostList final : public kit::ui::ConsumerStatefulWidget {
 public:
  CostList(CostsScope scope, std::optional<CostTargetRef> target, bool writable)
      : scope(std::move(scope)), target(std::move(target)), writable(writable) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const CostsScope scope;
  const std::optional<CostTargetRef> target;
  const bool writable;
};

// Holds what must survive rebuilds, the archive filter and the page position, and runs the actions
// behind the buttons. Button presses and dialog results can arrive after the scope has changed, so
// each handler passes through current() before it touches a provider or the state.
class CostListState final : public kit::ui::ConsumerState<CostList> {
 public:
  // The order matters: mounted() comes first so that ref() and widget() are not reached once the
  // state has left the tree.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Builds the key from the present filter and cursor. build() watches with it and refresh() and
  // retry invalidate with it, so they agree on the page shown. A change to either field takes
  // effect through the new key at the next build.
  CostsPageKey pageKey() const {
    return CostsPageKey{.afterId = pages_.at(),
                        .includeArchived = includeArchived_,
                        .scope = widget().scope,
                        .target = widget().target};
  }

  // Reloads just the page on screen and its summary, by exact key. After a save, openEdit()
  // invalidates more widely, since other pages and histories may be affected too.
  void refresh() {
    if (!current()) return;
    ref().invalidate(costsPagesProvider(pageKey()));
    ref().invalidate(
        costsSummaryProvider(CostsSummaryKey{.scope = widget().scope, .target = widget().target}));
  }

  // Runs create, update, archive and restore through one dialog; create passes no cost. The
  // parameters are taken by value so that they live in the coroutine frame. Source-owned costs are
  // turned away here as well as in card(), which draws no edit or archive button for them.
  kit::Future<void> openEdit(CostCommandKind command, std::optional<CostEntry> cost) {
    // Held until the coroutine ends, because members are used again after the dialog has been
    // awaited. Being kept alive does not mean being mounted, hence the current() check that
    // follows the wait.
    auto self = retain();
    if (!current() || !widget().writable || (cost && cost->isSourceOwned())) co_return;
    // Archive and restore are checked against one permission, create and update against the other:
    // restore asks with archive = true, update with archive = false.
    const bool archive = command == CostCommandKind::archive || command == CostCommandKind::restore;
    // A single read at press time, not a watch: the permission may have changed since build() drew
    // the button.
    if (!ref().read(costsCanWriteProvider(CostsWriteKey{.archive = archive, .scope = widget().scope})))
      co_return;
    // Copied before the wait, so the dialog and the change notice below work on the same scope
    // even if the widget is replaced meanwhile.
    const CostsScope scope = widget().scope;
    std::optional<CostEntry> saved =
        co_await showCostEditDialog(context(), scope, std::move(cost), widget().target, command);
    if (!current()) co_return;
    // The summary is invalidated and the change notice sent even when the dialog returns no entry.
    // Pages and history are invalidated further down, and just when there is a saved entry. No key
    // is given, so this is not limited to the summary on screen.
    ref().invalidate(costsSummaryProvider);
    ref().read(costsChangedProvider)(scope);
    if (saved) {
      ref().invalidate(costsPagesProvider);
      ref().invalidate(costsHistoryProvider);
    }
  }

  // Needs no write permission and has no source-owned check, because viewing history changes
  // nothing; for the same reason nothing is invalidated afterwards.
  kit::Future<void> openHistory(CostId costId) {
    auto self = retain();
    if (!current()) co_return;
    co_await showCostHistoryDialog(context(), widget().scope, std::move(costId));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const CostsStrings s = CostsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const CostsScope& scope = widget().scope;
    // Editing and archiving are separate permissions, so a user may have one without the other.
    // With writable false the && stops early and neither provider is watched.
    const bool manage = widget().writable &&
                        ref().watch(costsCanWriteProvider(CostsWriteKey{.archive = false, .scope = scope}));
    const bool archive = widget().writable &&
                         ref().watch(costsCanWriteProvider(CostsWriteKey{.archive = true, .scope = scope}));
    const material::ThemeData& theme = material::Theme::of(context);

    WidgetList header{make<kit::ui::Expanded>(
        make<kit::ui::Text>(t("title"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge}))};
    if (manage) {
      header.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("cost-add"), t("add"),
          material::ButtonOptions{
              .onPressed = [this] { kit::spawn(openEdit(CostCommandKind::create, std::nullopt)); },
              .icon = make<kit::ui::Icon>("add")}));
      header.push_back(kit::ui::SizedBox::ofWidth(8));
    }
    // Added outside the permission test, so read-only users can refresh as well.
    header.push_back(kit::ui::keyed<material::IconButton>(
        kit::ui::Key("costs-refresh"), "refresh",
        material::IconButtonOptions{.onPressed = [this] { refresh(); }, .tooltip = t("refresh")}));

    WidgetList column{
        make<kit::ui::Row>(std::move(header),
                           kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}),
        make<kit::ui::Text>(t("manualHint")), make<CostsSummaryBlock>(scope, widget().target),
        kit::ui::keyed<material::CheckboxListTile>(
            kit::ui::Key("costs-include-archived"), t("includeArchived"),
            material::CheckboxOptions{.value = includeArchived_,
                                      .onChanged = [this](std::optional<bool> value) {
                                        if (!current()) return;
                                        setState([this, value] {
                                          includeArchived_ = value.value_or(false);
                                          // The cursor has to restart together with the filter, in
                                          // the same setState: a position reached under one filter
                                          // would otherwise be sent with the other. A checkbox
                                          // value of nullopt counts as false.
                                          pages_.restart();
                                        });
                                      }})};
    // The header, summary and checkbox are already in the column, so they stay visible while a
    // page loads or fails.
    const kit::AsyncValue<CostsPageResult>& page = ref().watch(costsPagesProvider(pageKey()));
    if (page.isLoading()) {
      column.push_back(make<kit::ui::Row>(
          WidgetList{
              make<material::CircularProgressIndicator>(std::nullopt, material::ProgressOptions{.size = 18}),
              kit::ui::SizedBox::ofWidth(8),
              kit::ui::keyed<kit::ui::Text>(kit::ui::Key("costs-loading"), t("loading"))},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}));
    } else if (page.hasError()) {
      const bool denied = isCostsFailure(page.error(), "costs.access_denied");
      column.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("costs-failure"), t(denied ? "denied" : "loadFailure")));
      column.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("costs-retry"), t("retry"),
              material::ButtonOptions{.onPressed =
                                          [this] {
                                            // The key is built at press time and includes the
                                            // cursor, so a failure on a later page retries that
                                            // page, not the first.
                                            if (current()) ref().invalidate(costsPagesProvider(pageKey()));
                                          }}),
          kit::ui::Alignment::centerLeft()));
    } else if (page.hasValue()) {
      const CostsPageResult& result = page.requireValue();
      // The paging buttons are still added below the empty message, so a user who lands on an
      // empty later page can go back.
      if (result.items.empty())
        column.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("costs-empty"), t("empty")));
      for (const CostEntry& cost : result.items) column.push_back(card(context, cost, manage, archive));
      // Copied out of the result because the closure below runs after this build, when the
      // reference may no longer hold.
      const std::optional<CostId> next = result.nextCursor;
      // Previous depends on the positions kept in pages_, Next on the cursor in the reply. If the
      // reply carries c20, pressing Next hands c20 to pages_, and the rebuild asks for the page
      // with the afterId that pages_.at() then gives. Without a cursor in the reply, Next is
      // disabled.
      column.push_back(make<kit::ui::Wrap>(
          WidgetList{kit::ui::keyed<material::TextButton>(
                         kit::ui::Key("costs-previous"), t("previous"),
                         material::ButtonOptions{.onPressed = projects::enabledIf(pages_.hasPrevious(),
                                                                                  [this] {
                                                                                    if (!current()) return;
                                                                                    setState([this] {
                                                                                      pages_.previous();
                                                                                    });
                                                                                  })}),
                     kit::ui::keyed<material::TextButton>(
                         kit::ui::Key("costs-next"), t("next"),
                         material::ButtonOptions{.onPressed = projects::enabledIf(next.has_value(),
                                                                                  [this, next] {
                                                                                    if (!current()) return;
                                                                                    setState([this, next] {
                                                                                      pages_.next(*next);
                                                                                    });
                                                                                  })})},
          kit::ui::WrapOptions{.spacing = 8}));
    }
    // The minimum main-axis size lets the column take its content's height, which it needs inside
    // the page's scroll view, where height is unbounded.
    return make<kit::ui::Column>(
        kit::ui::withVerticalGaps(std::move(column), 12),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  // Draws one cost with the actions its state and the two permissions allow. With both
  // permissions, an active cost shows edit, archive and history, an archived one restore and
  // history, and a source-owned one history alone.
  WidgetPtr card(kit::ui::BuildContext& context, const CostEntry& cost, bool manage, bool archive) {
    const CostsStrings s = CostsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    // Goes into the keys of the card and its buttons, so that they stay distinct between costs and
    // follow their cost when the list changes.
    const std::string id = cost.costId.value();
    WidgetList lines{
        make<kit::ui::Text>(cost.description, kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
        make<kit::ui::Text>(
            t(wireValue(cost.category)) + " · " + costDateValue(cost.occurredOn) + " · " +
            kit::intl::formatAmount(cost.amount, textLanguage(s.language()), kCostAmountShown) + " · " +
            basisText(s, cost.amountBasis)),
        make<kit::ui::Text>(cost.targetLabel().value_or(t("standalone")))};
    if (cost.isArchived())
      lines.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("cost-archived-" + id), t("archived")));
    if (cost.isSourceOwned())
      lines.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("cost-source-owned-" + id), t("sourceOwned")));
    lines.push_back(make<CostDetailsSections>(cost, widget().scope));
    WidgetList buttons;
    if (!cost.isSourceOwned()) {
      // An archived cost gets no edit button; it has to be restored first.
      if (manage && !cost.isArchived()) {
        buttons.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("cost-edit-" + id), t("edit"),
            material::ButtonOptions{
                .onPressed = [this, cost] { kit::spawn(openEdit(CostCommandKind::update, cost)); },
                .icon = make<kit::ui::Icon>("edit")}));
      }
      if (archive) {
        const CostCommandKind command =
            cost.isArchived() ? CostCommandKind::restore : CostCommandKind::archive;
        // The command name serves both as part of the button's key and as its text key, so the
        // strings need an entry under the name of each of the two commands.
        const std::string name(costCommandName(command));
        // The closure copies the cost, since the reference belongs to the page result and a reload
        // may replace that before the button is pressed.
        buttons.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("cost-" + name + "-" + id), t(name),
            material::ButtonOptions{
                .onPressed = [this, cost, command] { kit::spawn(openEdit(command, cost)); },
                .icon = make<kit::ui::Icon>(cost.isArchived() ? "unarchive" : "archive")}));
      }
    }
    buttons.push_back(kit::ui::keyed<material::TextButton>(
        kit::ui::Key("cost-history-" + id), t("history"),
        material::ButtonOptions{
            .onPressed = [this, costId = cost.costId] { kit::spawn(openHistory(costId)); },
            .icon = make<kit::ui::Icon>("history")}));
    lines.push_back(
        make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
    return kit::ui::keyed<material::Card>(
        kit::ui::Key("cost-" + id),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), projects::spacedColumn(std::move(lines), 4)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)});
  }

  bool includeArchived_ = false;
  // Position in the paged list. It is lost when the list's key changes, so another scope or target
  // begins from a new cursor.
  kit::PageCursor<CostId> pages_;
};

// Defined here because CostListState has to be a complete type for make_unique, and it in turn
// derives from a base that names CostList.
std::unique_ptr<kit::ui::StateBase> CostList::createState() const {
  return std::make_unique<CostListState>();
}

}  // namespace

// Gate in front of the list. Watching the scope record makes the section rebuild when the record
// changes, and the list is drawn just while the scope passed in equals the live one.
kit::ui::WidgetPtr CostsSection::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const CostsScope live = watchScopeRecord(ref);
  // A scope without a fingerprint is refused even when it equals the live one, so two equally
  // empty scopes do not pass.
  if (live != scope || !scope.snapshot.fingerprint) {
    return kit::ui::keyed<kit::ui::Text>(kit::ui::Key("costs-denied"),
                                         std::string(CostsStrings::of(context).text("denied")));
  }
  // The key leaves out writable, so a change of that flag alone keeps the filter and page
  // position, while a new scope or target resets them.
  return kit::ui::keyed<CostList>(kit::ui::Key("cost-list|" + scopeKey(scope, target)), scope, target,
                                  writable);
}

// Shows the section for the live scope with no target. It passes writable as true, which leaves
// the choice of write actions to the permission providers watched in CostListState::build().
kit::ui::WidgetPtr CostsPage::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  const CostsScope scope = watchScopeRecord(ref);
  return make<material::Scaffold>(material::ScaffoldOptions{
      .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::all(16),
          kit::ui::keyed<CostsSection>(kit::ui::Key("costs-page|" + scopeKey(scope, std::nullopt)), scope,
                                       std::nullopt, true)))});
}

}  // namespace talvaris::costs
