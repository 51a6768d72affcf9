// The personal credit badge.
#include "src/workspace/personal_credit_badge.h"

#include "kit/async/helpers.h"
#include "kit/async/timer.h"
#include "kit/intl/number_format.h"
#include "kit/os/platform_state.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/media_query.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/ticker_mode.h"
#include "src/core/app_lifecycle_provider.h"
#include "src/organizations/platform_context_providers.h"
#include "src/workspace/personal_credit_balance.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// A text style of the given size, weight and colour.
kit::ui::TextStyle badgeTextStyle(double size, int weight, kit::ui::Color color) {
  kit::ui::TextStyle style;
  style.fontSize = size;
  style.fontWeight = weight;
  style.color = color;
  return style;
}

// Polling depends on three flags: visible_ and tickersEnabled_ are set by build, foreground_ by
// the lifecycle listener. Both call syncPolling after a change, which starts or stops the one
// timer. The timer, a return to the foreground and a tap all end in refresh, and the new balance
// comes back through the provider that build watches.
class PersonalCreditBadgeState final : public ConsumerState<PersonalCreditBadge> {
 public:
  void initState() override {
    lifecycle_ = ref().read(appLifecycleProvider);
    // Without a lifecycle service foreground_ keeps its default of true, and polling then depends
    // on the other two flags.
    if (!lifecycle_) return;
    // Read directly, so a badge created in the background does not start polling while it waits
    // for a change.
    foreground_ = lifecycle_->lifecycleState() == kit::AppLifecycleState::resumed;
    lifecycleSubscription_ = lifecycle_->lifecycleChanges().listen([this](kit::AppLifecycleState state) {
      if (!mounted()) return;
      foreground_ = state == kit::AppLifecycleState::resumed;
      syncPolling();
      // A hidden badge loads nothing on resume. The timer was started just above, so the next tick
      // follows this refresh by a full interval.
      if (visible_ && foreground_) refresh();
    });
  }
  // Both callbacks capture this, so they must be cancelled before the state goes away.
  void dispose() override {
    timer_.cancel();
    lifecycleSubscription_.cancel();
  }

  WidgetPtr build(BuildContext& context) override {
    WidgetRef& r = ref();
    visible_ = showPersonalCreditBalance(r.watch(platformContextResolutionStateProvider),
                                         r.watch(authenticatedAppSurfaceProvider));
    tickersEnabled_ = TickerMode::of(context);
    // Must come before the early return below, or a badge that has just become hidden would leave
    // its timer running.
    syncPolling();
    // Returning before the balance provider is watched also means that a person who may not see
    // the badge causes no load.
    if (!visible_) return make<SizedBox>(0, 0);

    const WorkspaceTexts strings = WorkspaceTexts::of(context);
    const ThemeData& theme = Theme::of(context);
    const Color color = widget().foreground ? *widget().foreground : theme.colorScheme.onSurface;
    const kit::AsyncValue<PersonalCreditBalanceSnapshot>& balance = r.watch(personalCreditBalanceProvider);
    const bool loading = balance.isLoading();
    // Null while loading and after an error, even if an earlier value exists, so an old amount is
    // never shown as current.
    const PersonalCreditBalanceSnapshot* data =
        loading || balance.hasError() ? nullptr : balance.valueOrNull();
    std::string amount;
    std::string stateText;
    if (loading) {
      stateText = std::string(strings.text("personalCreditsLoading"));
    } else if (!data) {
      stateText = std::string(strings.text("personalCreditsUnavailable"));
    } else {
      // Uses the locale's separators: 1250.5 in Polish becomes "1250,5".
      amount = kit::intl::formatDecimal(data->credits, LocaleScope::of(context));
      stateText = std::string(strings.text("personalCreditsBalance")) + ": " + amount;
      if (data->unlimited) stateText += " · " + std::string(strings.text("personalToolsUnlimited"));
    }

    // Three states: progress while loading, "toll" with a balance, and "refresh" after a failure,
    // where a tap tries again.
    WidgetPtr leading =
        loading ? WidgetPtr(make<SizedBox>(
                      14, 14,
                      make<CircularProgressIndicator>(
                          std::nullopt, ProgressOptions{.color = color, .strokeWidth = 2, .size = 14})))
                : WidgetPtr(make<Icon>(data ? "toll" : "refresh", IconOptions{.size = 18, .color = color}));
    // The visible line keeps the bare label when there is no amount; the loading or unavailable
    // wording goes to the tooltip and the semantics label.
    std::string line(strings.text("personalCreditsBalance"));
    if (data) line += ": " + amount;
    WidgetList lines{make<Text>(
        line, TextOptions{.style = badgeTextStyle(13, 600, color), .maxLines = 1, .ellipsis = true})};
    if (data && data->unlimited) {
      lines.push_back(
          make<Text>(std::string(strings.text("personalToolsUnlimited")),
                     TextOptions{.style = badgeTextStyle(11, 400, color), .maxLines = 1, .ellipsis = true}));
    }
    WidgetPtr content = make<Row>(
        WidgetList{leading, make<SizedBox>(8, -1),
                   make<Flexible>(make<Column>(std::move(lines),
                                               FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                           .mainAxisSize = MainAxisSize::min}))},
        FlexOptions{.mainAxisSize = MainAxisSize::min});
    GestureDetector::Callbacks callbacks;
    // No tap handler while loading, so a tap cannot start a second request beside the running one.
    if (!loading) callbacks.onTap = [this] { refresh(); };
    const std::string tooltip = stateText + "\n" + std::string(strings.text("personalCreditsScope")) + "\n" +
                                std::string(strings.text("personalCreditsRefresh"));
    return keyed<Semantics>(
        Key("personal-credit-balance"),
        SemanticsProperties{
            .identifier = "personal-credit-balance", .label = stateText, .enabled = !loading, .button = true},
        make<Tooltip>(tooltip, make<GestureDetector>(
                                   callbacks,
                                   make<ConstrainedBox>(BoxConstraints{.maxWidth = 190},
                                                        make<Padding>(EdgeInsets::symmetric(8, 6), content)),
                                   HitTestBehavior::opaque)));
  }

 private:
  bool shouldPoll() const { return visible_ && foreground_ && tickersEnabled_; }

  // Safe to call on every build: a running timer is left alone. Restarting it would let a rebuild
  // at second 59 push the tick back by another minute.
  void syncPolling() {
    if (shouldPoll()) {
      if (!timer_.isActive()) {
        timer_ = kit::Timer::periodic(std::chrono::seconds(PersonalCreditBadge::pollingSeconds), [this] {
          if (mounted() && shouldPoll()) refresh();
        });
      }
    } else {
      timer_.cancel();
    }
  }

  // Uses read, not watch, because it runs from callbacks outside build. The spawned task is not
  // awaited.
  void refresh() {
    if (!mounted()) return;
    kit::spawn(ref().read(personalCreditBalanceProvider.notifier())->refresh());
  }

  std::shared_ptr<kit::AppLifecycle> lifecycle_;
  kit::Subscription lifecycleSubscription_;
  kit::Timer timer_;
  bool visible_ = false;
  bool foreground_ = true;
  bool tickersEnabled_ = true;
};

}  // namespace

std::unique_ptr<StateBase> PersonalCreditBadge::createState() const {
  return std::make_unique<PersonalCreditBadgeState>();
}

}  // namespace talvaris
