// The finance card and its history view.
#include "src/modules/project_finance/ui/project_finance_section.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/money/money.h"
#include "kit/time/date_time.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/text_language.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/project_finance/ui/project_finance_terms_editor.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::project_finance {
namespace {

using namespace kit::ui::widget_names;

constexpr const char* kDash = "—";

// A missing amount is shown as a dash because zero would be a statement of its own: no costs known
// is not the same as costs of 0.00.
std::string moneyOrDash(const std::optional<kit::Money>& amount, const std::string& language) {
  if (!amount) return kDash;
  return kit::intl::formatAmount(*amount, textLanguage(language), kProjectAmountShown);
}

WidgetPtr progress() {
  // No value is passed, so the bar is indeterminate.
  return make<material::LinearProgressIndicator>(std::nullopt);
}

// Shows the moment in the device's time zone with zero-padded parts, as in "2024-03-05 09:07", or
// a dash when the version has no date.
std::string historyDate(const std::optional<kit::DateTime>& at) {
  if (!at) return kDash;
  const kit::CivilTime local = at->toLocal().fields();
  // The usual text takes 16 characters and the ending zero; snprintf cuts off anything beyond the
  // buffer instead of writing past it.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.year, local.month, local.day, local.hour,
                local.minute);
  return text;
}

// Carries just the overview key. Which pages are open lives in the state, so it survives rebuilds
// for as long as the widget keeps its key.
class FinanceHistoryView final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit FinanceHistoryView(FinanceOverviewKey key) : key(std::move(key)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const FinanceOverviewKey key;
};

// Keeps a list of cursors rather than the loaded versions. Each build watches one history provider
// per cursor and lines up the pages, so a page that is read again updates in place and the others
// stay as they are.
class FinanceHistoryViewState final : public kit::ui::ConsumerState<FinanceHistoryView> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ProjectFinanceStrings s = ProjectFinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    WidgetList children;
    // While the tile is closed no page provider is watched, so a history nobody opens is never
    // requested from here.
    if (expanded_) {
      for (std::size_t i = 0; i < cursors_.size(); ++i) {
        const FinanceHistoryKey pageKey{.beforeRevision = cursors_[i], .key = widget().key};
        const kit::AsyncValue<ProjectFinanceHistory>& page =
            ref().watch(projectFinanceHistoryProvider(pageKey));
        // The bar stands for a first load. A page that is being read again still has its value and
        // falls through to the rows below, which keeps the list from jumping.
        if (page.isLoading() && !page.hasValue()) {
          children.push_back(progress());
        } else if (page.hasError() && !page.isLoading()) {
          // The press comes after this build, so the callback holds the container and its own copy
          // of the page key. It invalidates the failed page alone and leaves the loaded ones
          // untouched.
          kit::ProviderContainer* container = &ref().container();
          children.push_back(
              kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-finance-history-failed"), t("loadFailed")));
          children.push_back(make<kit::ui::Align>(
              make<material::TextButton>(
                  t("retry"), material::ButtonOptions{.onPressed =
                                                          [container, pageKey] {
                                                            container->invalidate(
                                                                projectFinanceHistoryProvider(pageKey));
                                                          }}),
              kit::ui::Alignment::centerLeft()));
        } else if (page.hasValue()) {
          const ProjectFinanceHistory& value = page.requireValue();
          // Only an empty first page means there is no history. A later page without items adds no
          // message, since versions may already be listed above it.
          if (value.items.empty() && i == 0)
            children.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-finance-history-empty"),
                                                             t("emptyHistory")));
          for (const ProjectFinanceTerms& terms : value.items) {
            children.push_back(kit::ui::keyed<material::ListTile>(
                kit::ui::Key("project-finance-version-" + std::to_string(terms.revision)),
                material::ListTileOptions{
                    .title = t("version") + " " + std::to_string(terms.revision) + " · " +
                             historyDate(terms.updatedAt),
                    .subtitle = t("agreed") + ": " + moneyOrDash(terms.agreedAmount, s.language()) + "\n" +
                                t("budget") + ": " + moneyOrDash(terms.costBudget, s.language()) + " · " +
                                std::string(s.basis(terms.amountBasis)),
                    .dense = true,
                    .isThreeLine = true}));
          }
          // Only the last loaded page may offer more. If an earlier page kept its button, pressing
          // it would add a cursor that is already in the list and show the same versions twice
          // under the same keys.
          if (value.nextRevision && i + 1 == cursors_.size()) {
            // Copied out because the page reference belongs to this build while the press comes
            // later. With a next revision of 7 the cursors go from {none} to {none, 7}, and the
            // rebuild watches the second page.
            const std::int64_t next = *value.nextRevision;
            children.push_back(make<kit::ui::Align>(
                kit::ui::keyed<material::TextButton>(
                    kit::ui::Key("project-finance-history-more"), t("more"),
                    material::ButtonOptions{
                        .onPressed = [this, next] { setState([this, next] { cursors_.push_back(next); }); }}),
                kit::ui::Alignment::centerLeft()));
          }
        }
      }
    }
    // The children are empty until the first opening; onExpansionChanged sets expanded_, and the
    // rebuild that follows fills them. Closing drops the rows but keeps the cursors, so reopening
    // shows as many pages as before.
    return kit::ui::keyed<material::ExpansionTile>(
        kit::ui::Key("project-finance-history"), t("history"), std::move(children),
        material::ExpansionTileOptions{
            .onExpansionChanged = [this](bool open) { setState([this, open] { expanded_ = open; }); },
            .semanticsIdentifier = "project-finance-history"});
  }

 private:
  bool expanded_ = false;
  // Never empty: the first entry has no revision and stands for the newest page. The later ones
  // are added in the order the pages were opened, which is also the order shown.
  std::vector<std::optional<std::int64_t>> cursors_{std::nullopt};
};

std::unique_ptr<kit::ui::StateBase> FinanceHistoryView::createState() const {
  return std::make_unique<FinanceHistoryViewState>();
}

// A small label above its value. The key becomes part of the widget key, as "profit" in
// "project-finance-profit", so it must differ between the figures of one card.
WidgetPtr figure(const material::ThemeData& theme, const std::string& key, const std::string& label,
                 const std::string& value) {
  return make<kit::ui::Column>(
      WidgetList{make<kit::ui::Text>(label, kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
                 kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-finance-" + key), value,
                                               kit::ui::TextOptions{.style = theme.textTheme.titleMedium})},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
}

// Builds the card's body from a loaded overview. It computes no amounts: profit, known costs and
// remaining budget are shown as the overview gives them, and a missing one becomes a dash.
WidgetPtr dataView(kit::ui::BuildContext& context, const ProjectFinanceStrings& s,
                   const ProjectFinanceOverview& o, const FinanceOverviewKey& key, bool canManage,
                   const std::function<void()>& onEdit) {
  const auto t = [&s](std::string_view k) { return std::string(s.text(k)); };
  const material::ThemeData& theme = material::Theme::of(context);
  const ProjectFinanceTerms& terms = o.terms;
  const std::string& language = s.language();
  WidgetList rows;
  if (canManage)
    rows.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("project-finance-edit"), t("edit"),
            material::ButtonOptions{.onPressed = onEdit, .icon = make<kit::ui::Icon>("edit")}),
        kit::ui::Alignment::centerLeft()));
  rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-finance-basis"),
                                               t("basis") + ": " + std::string(s.basis(terms.amountBasis))));
  WidgetList figures{figure(theme, "agreed", t("agreed"), moneyOrDash(terms.agreedAmount, language)),
                     figure(theme, "budget", t("budget"), moneyOrDash(terms.costBudget, language)),
                     figure(theme, "known", t("known"), moneyOrDash(o.knownCosts, language)),
                     figure(theme, "profit", t("profit"), moneyOrDash(o.profit, language)),
                     figure(theme, "remaining", t("remaining"), moneyOrDash(o.budgetRemaining, language))};
  rows.push_back(
      make<kit::ui::Wrap>(std::move(figures), kit::ui::WrapOptions{.spacing = 24, .runSpacing = 12}));
  if (!o.complete)
    rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-finance-partial"), t("partial"),
                                                 kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
  // Remembers the reasons already listed, so the first mention keeps its place and repeats are
  // dropped. For a, b, a the card shows a and b. This also keeps the reason keys unique among the
  // rows.
  std::set<std::string> shown;
  for (const std::string& reason : o.reasons)
    if (shown.insert(reason).second)
      rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-finance-reason-" + reason),
                                                   "• " + std::string(s.text(reason))));
  // Both time lines depend on approvedMinutes alone, so an overview that carries it must carry
  // unpricedMinutes as well.
  if (o.approvedMinutes) {
    rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-finance-time"),
                                                 t("time") + ": " + o.approvedMinutes->toString()));
    rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-finance-unpriced"),
                                                 t("unpriced") + ": " + o.unpricedMinutes->toString()));
  }
  if (!o.totals.empty()) {
    WidgetList totals;
    // One line per total, titled with category and basis, so net and gross costs of one category
    // are listed apart instead of being added up. The category is a text key, and one without a
    // row shows the fallback text.
    for (const ProjectCostTotal& total : o.totals)
      totals.push_back(make<material::ListTile>(material::ListTileOptions{
          .title = t(total.category) + " · " + std::string(s.basis(total.amountBasis)),
          .subtitle = t("entries") + ": " + total.entryCount.toString(),
          .trailing = make<kit::ui::Text>(
              kit::intl::formatAmount(total.amount, textLanguage(language), kProjectAmountShown)),
          .dense = true}));
    rows.push_back(kit::ui::keyed<material::ExpansionTile>(kit::ui::Key("project-finance-details"),
                                                           t("details"), std::move(totals)));
  }
  // The key decides when the history starts afresh. A new terms revision or scope epoch gives a
  // new key, and so a new state, closed and with the first cursor alone. A reload that leaves
  // these alone, such as one after a cost change, keeps the history open with its pages.
  const std::string historyKey = "project-finance-history|" + key.projectId.value() + "|" +
                                 std::to_string(terms.revision) + "|" + std::to_string(key.scope.epoch) +
                                 "|" + std::to_string(key.scope.snapshot.epoch);
  rows.push_back(kit::ui::keyed<FinanceHistoryView>(kit::ui::Key(historyKey), key));
  return projects::spacedColumn(std::move(rows), 8);
}

}  // namespace

// Decides whether the card is there at all and which of progress, error or data it holds, and runs
// the editor. It has no fields of its own: everything shown comes from the watched providers.
class ProjectFinanceSectionState final : public kit::ui::ConsumerState<ProjectFinanceSection> {
 public:
  // The editor for the current terms; afterwards the overview and every history page reload while the
  // section is shown and its scope current.
  kit::Future<void> openEditor(ProjectFinanceTerms terms) {
    // Holds on to this state while the coroutine waits, as the section may be removed while the
    // editor is open.
    auto self = retain();
    if (!mounted()) co_return;
    // Copied before the wait. The widget may have been given another scope by the time the editor
    // closes, and the check below has to compare against the one the editor was opened for.
    const ProjectScope scope = widget().scope;
    const FinanceOverviewKey key{.projectId = widget().projectId, .scope = scope};
    kit::Future<std::optional<ProjectFinanceTerms>> editing =
        showProjectFinanceTermsEditor(context(), scope, terms);
    (void)co_await editing;
    // mounted() is asked first because ref() is needed for the second check. If the user has
    // switched context meanwhile, the reload is skipped.
    if (!mounted() || !scopeRecordIsCurrent(ref(), scope)) co_return;
    // The editor's result is not looked at, so closing it without saving reloads as well. The
    // fresh overview brings the new revision, which in turn renews the history key.
    ref().invalidate(projectFinanceOverviewProvider(key));
    // Invalidated as a whole, since each page has its own key with its own cursor and this method
    // does not know which ones were opened.
    ref().invalidate(projectFinanceHistoryProvider);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override;
};

WidgetPtr ProjectFinanceSectionState::build(kit::ui::BuildContext& context) {
  kit::ui::WidgetRef& ref = this->ref();
  const ProjectScope& scope = widget().scope;
  const ProjectId& projectId = widget().projectId;
  const bool editable = widget().editable;
  const ProjectFinanceStrings s = ProjectFinanceStrings::of(context);
  const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
  const kit::AsyncValue<bool>& access = ref.watch(projectFinanceAccessProvider(scope));
  // A settled no leaves no trace of the card, not even its title. During the first read of the
  // access right the card is already shown, with a progress bar.
  if (access.hasValue() && !access.requireValue() && !access.isLoading()) return kit::ui::SizedBox::shrink();
  // For a section that is not editable the right to manage is not even watched; both must hold for
  // the edit button.
  const bool canManage = editable && ref.watch(projectFinanceCanManageProvider(scope));
  const material::ThemeData& theme = material::Theme::of(context);
  const FinanceOverviewKey key{.projectId = projectId, .scope = scope};
  kit::ProviderContainer* container = &ref.container();
  // One action serves both error rows, so it renews the access right and the overview, whichever
  // of them failed. It holds copies of the container pointer and the key because it runs after the
  // build has ended.
  const auto retry = [container, key] {
    container->invalidate(projectFinanceAccessProvider(key.scope));
    container->invalidate(projectFinanceOverviewProvider(key));
  };
  const auto errorView = [&](const std::exception_ptr& error) {
    // A refusal gets its own wording, as trying again is unlikely to help there; any other failure
    // is shown as a failed load. The retry button is offered in both cases.
    const bool denied = projects::isProjectFailure(error, "projects.access_denied");
    return projects::spacedColumn({kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-finance-error"),
                                                                 t(denied ? "denied" : "loadFailed")),
                                   make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                                            kit::ui::Key("project-finance-retry"), t("retry"),
                                                            material::ButtonOptions{.onPressed = retry}),
                                                        kit::ui::Alignment::centerLeft())},
                                  6);
  };
  WidgetList rows{make<kit::ui::Text>(t("title"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
                  make<kit::ui::Text>(t("scope"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall})};
  if (access.isLoading() && !access.hasValue()) {
    rows.push_back(progress());
  } else if (access.hasError()) {
    rows.push_back(errorView(access.error()));
  } else {
    // Watched in this branch alone, so the overview is not requested while the access right is
    // first loading or has failed.
    const kit::AsyncValue<ProjectFinanceOverview>& overview = ref.watch(projectFinanceOverviewProvider(key));
    // Progress is for the first read. On a reload the old value is still there, so the figures
    // stay until the new ones arrive; if that reload fails, the error takes their place.
    if (overview.isLoading() && !overview.hasValue()) {
      rows.push_back(progress());
    } else if (overview.hasError() && !overview.isLoading()) {
      rows.push_back(errorView(overview.error()));
    } else if (overview.hasValue()) {
      // A copy for the button's callback, which outlives this build. The editor thus starts from
      // the terms and revision the user sees on the card.
      const ProjectFinanceTerms terms = overview.requireValue().terms;
      // A press handler cannot wait, so the editor's coroutine is started on its own and does its
      // own checks once it resumes.
      const auto onEdit = [this, terms] { kit::spawn(openEditor(terms)); };
      rows.push_back(dataView(context, s, overview.requireValue(), key, canManage, onEdit));
    }
  }
  return kit::ui::keyed<material::Card>(
      kit::ui::Key("project-finance"),
      make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), projects::spacedColumn(std::move(rows), 8)),
      material::CardOptions{.margin = kit::ui::EdgeInsets::all(0), .semanticsIdentifier = "project-finance"});
}

std::unique_ptr<kit::ui::StateBase> ProjectFinanceSection::createState() const {
  return std::make_unique<ProjectFinanceSectionState>();
}

}  // namespace talvaris::project_finance
