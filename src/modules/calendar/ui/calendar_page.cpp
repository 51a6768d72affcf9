// The calendar page: header, date navigation, modes, the schedule of day cards and the entry tiles.
#include "src/modules/calendar/ui/calendar_page.h"

#include <algorithm>
#include <set>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/b5_formats.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/logic/calendar_source_entries.h"
#include "src/modules/calendar/texts/calendar_keyed_texts.h"
#include "src/modules/calendar/texts/calendar_strings.h"
#include "src/modules/calendar/ui/calendar_entry_actions.h"
#include "src/modules/calendar/ui/calendar_scope_dialog_guard.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/watched_member_capability_keys.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::calendar {

using namespace kit::ui;
namespace material = kit::ui::material;

namespace {

// These two sizes are used both to lay out the week's cards and to compute the row's total width
// in CalendarScheduleState, so both places must keep using them.
constexpr double kDayCardWidth = 240;
constexpr double kDayCardGap = 12;

// The column is as tall as its children and no taller, which lets it sit in a vertical scroll
// view, where the height has no limit to fill.
WidgetPtr stretchedColumn(WidgetList children) {
  return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                       .mainAxisSize = MainAxisSize::min});
}

// Today's local calendar date by the application's clock (the system clock without one).
kit::DateTime today(WidgetRef& ref) {
  // Stays null when the provider throws StateError, and the system clock then takes over.
  std::shared_ptr<kit::Clock> clock;
  try {
    clock = ref.read(appClockProvider);
  } catch (const kit::StateError&) {
  }
  const kit::DateTime now = clock ? clock->now() : kit::SystemClock().now();
  // The conversion to local time comes before the date is taken: 23:30 UTC is already the next day
  // at UTC+2.
  return calendarShiftDays(now.toLocal(), 0);
}

// One entry: its presentation, title and detail, a tap that opens its target while its scope and source
// still hold, and its actions.
class CalendarEntryTile final : public ConsumerWidget {
 public:
  CalendarEntryTile(CalendarWindow window, CalendarDayEntry entry,
                    std::shared_ptr<CalendarEntrySource> source)
      : window(std::move(window)), entry(std::move(entry)), source(std::move(source)) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    // The provider holds a function, which is called here with the entry to get its icon and
    // optional label.
    const CalendarEntryPresentation presentation =
        ref.watch(calendarEntryPresentationProvider)(context, entry);
    std::optional<CalendarEntryOpener> opener = calendarEntryOpenerFor(ref, entry);
    std::string subtitle = entry.detail;
    // The label goes on a line of its own below the detail: "Room 2" and "Busy" give "Room
    // 2\nBusy". With an empty detail the label stands alone, without a leading line break.
    if (presentation.label && !presentation.label->empty()) {
      subtitle += (subtitle.empty() ? "" : "\n") + *presentation.label;
    }
    // Stays empty when the entry has no opener, and the list tile then gets no tap handler.
    std::function<void()> onTap;
    if (opener) {
      BuildContext* tile = &context;
      // The window, entry and source are copied into the handler because a tap comes after build
      // has returned. The context is held as a plain pointer, so mounted() is asked before it is
      // used for anything else.
      onTap = [tile, open = *opener, window = window, entry = entry, source = source] {
        if (!tile->mounted()) return;
        kit::ProviderContainer& container = providerContainerOf(*tile);
        // The organization or session may have changed since the tile was built; an entry of the
        // earlier scope is then not opened. The provider is read, not watched, because this runs
        // outside build.
        if (!(container.read(googleCalendarScopeProvider) == window.scope)) return;
        const CalendarSources& sources = container.read(calendarEntrySourcesProvider);
        // Sources are compared by pointer, so a source replaced by a new object with the same key
        // counts as gone.
        if (std::find(sources.begin(), sources.end(), source) == sources.end()) return;
        open(*tile, entry);
      };
    }
    // The source's key is part of the widget key, so equal entry ids from two different sources
    // stay apart.
    return keyed<material::Card>(
        Key("calendar-entry-" + entry.sourceKey + "-" + entry.entryId),
        stretchedColumn({make<material::ListTile>(material::ListTileOptions{
                             .leading = make<Icon>(presentation.icon, IconOptions{.size = 20}),
                             .title = entry.title,
                             .subtitle = subtitle,
                             .onTap = std::move(onTap),
                             .dense = true}),
                         make<CalendarEntryActions>(window, entry)}),
        material::CardOptions{.margin = EdgeInsets::symmetric(0, 4)});
  }
  const CalendarWindow window;
  const CalendarDayEntry entry;
  const std::shared_ptr<CalendarEntrySource> source;
};

// One source on one day: the shared load of the window shows its progress, the day's entries or the
// source's failure with a retry.
class SourceDayEntries final : public ConsumerWidget {
 public:
  SourceDayEntries(std::shared_ptr<CalendarEntrySource> source, CalendarWindow window, kit::DateTime day)
      : source(std::move(source)), window(std::move(window)), day(day) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    // The key holds the window and the source but not the day, so the seven day cards of a week
    // share one load per source and each picks out its own day below.
    const CalendarSourceLoadKey key{window, source};
    const kit::AsyncValue<std::vector<CalendarDayEntry>>& load =
        ref.watch(calendarSourceEntriesProvider(key));
    const CalendarStrings strings = CalendarStrings::of(context);
    if (load.isLoading()) return make<material::LinearProgressIndicator>();
    if (load.hasError()) {
      // An unrecognised failure keeps this message and the retry button. The two failures caught
      // by type below replace the message and drop the button.
      std::string message(strings.incomplete());
      bool retry = true;
      try {
        // The error is stored as an exception pointer, so it is thrown again here to let the catch
        // clauses choose by its type.
        std::rethrow_exception(load.error());
      } catch (const CalendarSourceNotInstalled&) {
        message = strings.sourceNotInstalled();
        retry = false;
      } catch (const CalendarSourceTimeZoneRequired&) {
        message = strings.sourceTimeZoneRequired();
        retry = false;
      } catch (...) {
      }
      WidgetList children{
          make<Text>(message, TextOptions{.style = material::Theme::of(context).textTheme.bodySmall})};
      if (retry) {
        // Retrying drops the shared load of this window and source, so pressing the button on one
        // day loads the source again for the other days of the window too. The handler captures
        // the container and a copy of the key, not this widget.
        children.push_back(make<Align>(
            keyed<material::TextButton>(
                Key("calendar-retry-" + source->key()), std::string(strings.reloadEntries()),
                material::ButtonOptions{
                    .onPressed = [container = &providerContainerOf(context),
                                  key] { container->invalidate(calendarSourceEntriesProvider(key)); },
                    .icon = make<Icon>("refresh", IconOptions{.size = 18})}),
            Alignment::centerLeft()));
      }
      return stretchedColumn(std::move(children));
    }
    const std::vector<CalendarDayEntry>* entries = load.valueOrNull();
    WidgetList tiles;
    if (entries != nullptr) {
      // Days are compared as day numbers, so a time of day carried by either value does not
      // matter.
      const std::int64_t ordinal = calendarDateOrdinal(day);
      for (const CalendarDayEntry& entry : *entries) {
        if (calendarDateOrdinal(entry.day) == ordinal)
          tiles.push_back(make<CalendarEntryTile>(window, entry, source));
      }
    }
    // A source with nothing on this day takes no room in the card; so does a load without a value.
    if (tiles.empty()) return SizedBox::shrink();
    return stretchedColumn(std::move(tiles));
  }
  const std::shared_ptr<CalendarEntrySource> source;
  const CalendarWindow window;
  const kit::DateTime day;
};

// One day's card: a title with the weekday and date, then the sources' entries, which
// contributions may wrap or replace.
class CalendarDayCard final : public StatelessWidget {
 public:
  CalendarDayCard(CalendarWindow window, kit::DateTime day,
                  std::vector<CalendarWeekContribution> contributions)
      : window(std::move(window)), day(day), contributions(std::move(contributions)) {}
  WidgetPtr build(BuildContext& context) const override {
    const B5Formats formats = B5Formats::of(context);
    TextStyle title = material::Theme::of(context).textTheme.titleSmall;
    title.fontWeight = 700;
    WidgetPtr content = make<CalendarDayEntries>(day, window);
    // Going backwards makes the first contribution the outermost. With A and B, B's builder gets
    // the plain entries and A's builder gets B's result, giving A(B(entries)). A builder decides
    // whether the content it receives is shown, and a contribution without one is passed over.
    for (auto it = contributions.rbegin(); it != contributions.rend(); ++it) {
      if (it->dayBuilder) content = it->dayBuilder(context, window, day, content);
    }
    return keyed<shared::controls::AppCard>(
        Key("calendar-day-" + calendarDayText(day)),
        stretchedColumn({make<Text>(formats.weekday(day.weekday()) + ", " + formats.date(day),
                                    TextOptions{.style = title}),
                         make<SizedBox>(-1, 8), content}));
  }
  const CalendarWindow window;
  const kit::DateTime day;
  const std::vector<CalendarWeekContribution> contributions;
};

// Lays out one card per day of the window, below one another as a list or side by side as a week.
// It is stateful so that the scroll controllers, and with them the scroll position, outlive a
// rebuild.
class CalendarSchedule final : public StatefulWidget {
 public:
  CalendarSchedule(CalendarWindow window, std::vector<CalendarWeekContribution> contributions, bool list)
      : window(std::move(window)), contributions(std::move(contributions)), list(list) {}
  std::unique_ptr<StateBase> createState() const override;
  const CalendarWindow window;
  const std::vector<CalendarWeekContribution> contributions;
  // True for the day and agenda modes, false for the week.
  const bool list;
};

class CalendarScheduleState final : public State<CalendarSchedule> {
 public:
  WidgetPtr build(BuildContext&) override {
    const CalendarWindow& window = widget().window;
    // The end of the window is exclusive: from 2 March until 9 March is seven days, and the last
    // card is 8 March.
    const int days = static_cast<int>(calendarDateOrdinal(window.until) - calendarDateOrdinal(window.from));
    WidgetList cards;
    for (int i = 0; i < days; ++i) {
      const kit::DateTime day = calendarShiftDays(window.from, i);
      if (widget().list) {
        // The gap goes before each card but the first, so seven cards have six gaps, as weekWidth
        // below counts them.
        if (i > 0) cards.push_back(make<SizedBox>(-1, kDayCardGap));
        cards.push_back(make<CalendarDayCard>(window, day, widget().contributions));
      } else {
        if (i > 0) cards.push_back(make<SizedBox>(kDayCardGap, -1));
        cards.push_back(
            make<SizedBox>(kDayCardWidth, -1, make<CalendarDayCard>(window, day, widget().contributions)));
      }
    }
    if (widget().list) {
      return make<material::Scrollbar>(make<SingleChildScrollView>(stretchedColumn(std::move(cards)),
                                                                   ScrollOptions{.controller = vertical_}),
                                       vertical_);
    }
    // A week of seven days is 7 * 240 + 6 * 12 = 1752 wide.
    const double weekWidth = days * kDayCardWidth + (days - 1) * kDayCardGap;
    // Local copies let the layout callback below share ownership of the controllers without
    // capturing this state.
    std::shared_ptr<ScrollController> vertical = vertical_;
    std::shared_ptr<ScrollController> horizontal = horizontal_;
    WidgetPtr row = make<Row>(std::move(cards), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                            .mainAxisSize = MainAxisSize::min});
    // The available size is known only at layout time, so the two nested scroll views are built
    // there: the vertical one inside, the horizontal one around it.
    return make<LayoutBuilder>(
        [row, vertical, horizontal, weekWidth](BuildContext&, const BoxConstraints& c) {
          // A horizontal scroll view does not limit its child's width, so one is given here. In a
          // view 1200 wide the content is 1752 and scrolls; in one 1900 wide it is 1900 and fills
          // the view.
          const double width = std::max(c.maxWidth, weekWidth);
          WidgetPtr column =
              make<material::Scrollbar>(make<SingleChildScrollView>(make<Align>(row, Alignment::topLeft()),
                                                                    ScrollOptions{.controller = vertical}),
                                        vertical);
          // The content gets exactly the view's height, so long days scroll inside it while the
          // horizontal scrollbar stays in sight at the bottom edge.
          return make<material::Scrollbar>(
              make<SingleChildScrollView>(make<SizedBox>(width, c.maxHeight, column),
                                          ScrollOptions{.axis = Axis::horizontal, .controller = horizontal}),
              horizontal, material::ScrollbarOptions{.axis = Axis::horizontal, .thumbVisibility = true});
        });
  }

 private:
  // A scrollbar and its scroll view are given the same controller, which is how the bar follows
  // and moves the content. The list layout uses the vertical one alone.
  std::shared_ptr<ScrollController> horizontal_ = std::make_shared<ScrollController>();
  std::shared_ptr<ScrollController> vertical_ = std::make_shared<ScrollController>();
};

std::unique_ptr<StateBase> CalendarSchedule::createState() const {
  return std::make_unique<CalendarScheduleState>();
}

// The calendar of one scope, that is one session epoch and organization context. CalendarPage keys
// it by that scope, so a change of scope makes a new view with a new state instead of updating
// this one.
class CalendarOrganizationView final : public ConsumerStatefulWidget {
 public:
  CalendarOrganizationView(ScopeRecord scope, WidgetPtr headerAction)
      : scope(std::move(scope)), headerAction(std::move(headerAction)) {}
  std::unique_ptr<StateBase> createState() const override;
  const ScopeRecord scope;
  const WidgetPtr headerAction;
};

// Declared ahead because the state starts this coroutine and the coroutine in turn calls the
// state's members.
class CalendarOrganizationViewState;
kit::Future<void> chooseCalendarDate(kit::WeakRef<CalendarOrganizationViewState> view, BuildContext& context,
                                     ScopeRecord scope, kit::DateTime selected);

// Holds the selected date and the chosen mode, from which build derives the window, the label and
// the schedule. Handlers that change them check current() first and make the change inside
// setState, so the page is built again.
class CalendarOrganizationViewState final : public ConsumerState<CalendarOrganizationView> {
 public:
  void initState() override { selected_ = today(ref()); }

  void dispose() override {
    // A picker still open leaves with the view, after this frame.
    if (material::RoutePtr route = picker_.lock()) {
      // The removal waits until the frame is over instead of changing the navigator while this
      // view is being taken down. The callback holds the route alone, since the state is gone by
      // then, and checks that it is still active because it may have closed in the meantime.
      frameSchedulerOf(context()).addPostFrameCallback([route](kit::Duration) {
        if (!route->isActive()) return;
        if (material::NavigatorState* navigator = route->navigator()) navigator->removeRoute(route);
      });
    }
    ConsumerState<CalendarOrganizationView>::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    const std::vector<CalendarWeekContribution>& contributions =
        ref().watch(calendarWeekContributionsProvider);
    // Runs before a contribution is used, so a duplicate is reported before its header or day
    // builder is called.
    requireUniqueCalendarWeekContributions(contributions);
    // Until the user picks a mode, the width decides: 800 gives the week and 599 the day, and
    // resizing the window can switch between them. After a choice the width no longer matters.
    const CalendarDisplayMode mode = mode_.value_or(
        MediaQuery::of(context).size.width >= 600 ? CalendarDisplayMode::week : CalendarDisplayMode::day);
    const auto [from, until] = calendarDateWindow(selected_, mode);
    const CalendarWindow window{from, until, widget().scope};
    const B5Formats formats = B5Formats::of(context);
    const CalendarTexts b5 = CalendarTexts::of(context);
    const CalendarStrings strings = CalendarStrings::of(context);
    // The window's end is exclusive, so the label steps back one day: from 2 March until 9 March
    // reads as 2 to 8 March.
    const std::string label = mode == CalendarDisplayMode::day
                                  ? formats.date(selected_)
                                  : formats.date(from) + "–" + formats.date(calendarShiftDays(until, -1));
    const CalendarSources& sources = ref().watch(calendarEntrySourcesProvider);
    const bool dayMode = mode == CalendarDisplayMode::day;

    TextStyle heading = material::Theme::of(context).textTheme.headlineSmall;
    heading.fontWeight = 700;
    WidgetList headerItems{make<Text>(std::string(b5.text("calendar")), TextOptions{.style = heading})};
    WidgetList headerActions{keyed<material::OutlinedButton>(
        Key("calendar-today"), std::string(strings.today()),
        material::ButtonOptions{.onPressed = [this] { goToday(); },
                                .icon = make<Icon>("today", IconOptions{.size = 18})})};
    if (widget().headerAction) headerActions.push_back(widget().headerAction);
    headerItems.push_back(make<Wrap>(
        std::move(headerActions),
        WrapOptions{.spacing = 8, .runSpacing = 8, .crossAxisAlignment = WrapCrossAlignment::center}));

    // The row asks for the full width and its middle part expands, so without this limit it would
    // take a whole line of the Wrap below and push the mode buttons to the next one.
    WidgetPtr navigation = make<ConstrainedBox>(
        BoxConstraints{0, 440, 0, kInfinity},
        make<Row>(
            WidgetList{
                keyed<material::IconButton>(
                    Key("calendar-previous"), "chevron_left",
                    material::IconButtonOptions{
                        .onPressed = [this, mode] { move(-1, mode); },
                        .tooltip = std::string(dayMode ? strings.previousDay() : b5.text("previousWeek"))}),
                make<Expanded>(make<Semantics>(
                    SemanticsProperties{.label = std::string(strings.chooseDate()), .button = true},
                    keyed<material::TextButton>(
                        Key("calendar-choose-date"), label,
                        material::ButtonOptions{.onPressed = [this] { chooseDate(); }}))),
                keyed<material::IconButton>(
                    Key("calendar-next"), "chevron_right",
                    material::IconButtonOptions{
                        .onPressed = [this, mode] { move(1, mode); },
                        .tooltip = std::string(dayMode ? strings.nextDay() : b5.text("nextWeek"))})},
            FlexOptions{.mainAxisSize = MainAxisSize::max}));
    // Shows the mode in effect, which may come from the width, while a choice made here is stored
    // in mode_ and wins from then on.
    WidgetPtr modes = keyed<material::SegmentedButton<CalendarDisplayMode>>(
        Key("calendar-mode"), material::SegmentedOptions<CalendarDisplayMode>{
                                  .segments = {{CalendarDisplayMode::day, std::string(strings.day())},
                                               {CalendarDisplayMode::week, std::string(strings.week())},
                                               {CalendarDisplayMode::agenda, std::string(strings.agenda())}},
                                  .selected = {mode},
                                  .onSelectionChanged = [this](const std::set<CalendarDisplayMode>& chosen) {
                                    // The empty check must come before the first element is read,
                                    // because an empty set has none.
                                    if (!current() || chosen.empty()) return;
                                    setState([&] { mode_ = *chosen.begin(); });
                                  }});

    WidgetList column{
        make<Wrap>(std::move(headerItems), WrapOptions{.spacing = 16,
                                                       .runSpacing = 8,
                                                       .alignment = WrapAlignment::spaceBetween,
                                                       .crossAxisAlignment = WrapCrossAlignment::center}),
        make<SizedBox>(-1, 12),
        make<Wrap>(
            WidgetList{navigation, modes},
            WrapOptions{.spacing = 16, .runSpacing = 8, .crossAxisAlignment = WrapCrossAlignment::center}),
        make<SizedBox>(-1, 12)};
    // Headers are stacked in the order of the contributions, and a builder may return null to show
    // none for this window.
    for (const CalendarWeekContribution& contribution : contributions) {
      if (contribution.headerBuilder) {
        if (WidgetPtr header = contribution.headerBuilder(context, window)) column.push_back(header);
      }
    }
    // The message needs both lists to be empty: a contribution can fill the days without a source,
    // and a source without a contribution. The schedule is still added below it.
    if (contributions.empty() && sources.empty()) {
      column.push_back(keyed<Text>(Key("calendar-empty"), std::string(strings.empty())));
      column.push_back(make<SizedBox>(-1, 12));
    }
    // The mode is part of the key, so changing it makes a new schedule state with fresh scroll
    // controllers. Moving to another date keeps the key, and with it the state.
    column.push_back(make<Expanded>(keyed<CalendarSchedule>(
        Key(std::string("calendar-schedule-") + (mode == CalendarDisplayMode::day    ? "day"
                                                 : mode == CalendarDisplayMode::week ? "week"
                                                                                     : "agenda")),
        window, contributions, mode != CalendarDisplayMode::week)));
    return make<Padding>(
        EdgeInsets::all(16),
        make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch}));
  }

  // Tells whether this view is still on screen and its scope is still the active one. mounted()
  // comes first, since the ref and widget are used only if it holds.
  bool current() { return mounted() && ref().read(googleCalendarScopeProvider) == widget().scope; }

  void pickerClosed(const material::RoutePtr& route, std::optional<kit::Date> picked) {
    // Done before the checks below, so a cancelled picker is forgotten too and chooseDate can open
    // another. The comparison keeps the end of one picker from clearing a different one.
    if (picker_.lock() == route) picker_.reset();
    if (!current() || !picked) return;
    // Built as local midnight of the picked date, to match the local date that today() gives.
    setState([&] { selected_ = kit::DateTime::local(picked->year(), picked->month(), picked->day()); });
  }
  void rememberPicker(const material::RoutePtr& route) { picker_ = route; }

 private:
  void goToday() {
    if (!current()) return;
    setState([&] { selected_ = today(ref()); });
  }
  // The mode comes from the caller because mode_ may be empty while the width decides. It sets how
  // far one step goes; steps is -1 for back and 1 for forward.
  void move(int steps, CalendarDisplayMode mode) {
    if (!current()) return;
    setState([&] { selected_ = shiftCalendarSelection(selected_, mode, steps); });
  }
  void chooseDate() {
    // A picker whose route still exists blocks a second one, so pressing the button twice opens
    // one dialog.
    if (!current() || !picker_.expired()) return;
    // The coroutine can outlast this state, so it gets a weak reference and its own copies of the
    // scope and date.
    kit::spawn(chooseCalendarDate(weak_.get(), context(), widget().scope, selected_));
  }

  kit::DateTime selected_;
  // Empty until the user chooses a mode; build then falls back to the width.
  std::optional<CalendarDisplayMode> mode_;
  // Weak, so that remembering the picker does not keep its route alive after it closes; chooseDate
  // reads expiry as "no picker open".
  std::weak_ptr<material::Route> picker_;
  // Declared last and so destroyed first, before the members that a weak reference leads to.
  kit::WeakFactory<CalendarOrganizationViewState> weak_{this};
};

std::unique_ptr<StateBase> CalendarOrganizationView::createState() const {
  return std::make_unique<CalendarOrganizationViewState>();
}

// Shows the date picker and hands its result back to the view if that still exists. The context is
// used before the first suspension and not after it, when the view may be gone.
kit::Future<void> chooseCalendarDate(kit::WeakRef<CalendarOrganizationViewState> view, BuildContext& context,
                                     ScopeRecord scope, kit::DateTime selected) {
  const int year = selected.year();
  // The range is 1900 to 2200, widened when the selected year lies outside it so that the initial
  // date stays within range: 2250 moves the last date to 31 December 2250, and 1850 the first to 1
  // January 1850.
  material::DatePickerOptions options{
      .initialDate = kit::Date(selected.year(), selected.month(), selected.day()),
      .firstDate = kit::Date(std::min(year, 1900), 1, 1),
      .lastDate = kit::Date(std::max(year, 2200), 12, 31)};
  // The scope and options are captured by value because the route may call the builder after this
  // function has suspended.
  material::Route::Builder builder = [scope, options](BuildContext&) {
    return make<CalendarScopeDialogGuard>(scope, make<material::DatePickerDialog>(options));
  };
  material::RoutePtr route;
  material::DialogOptions dialogOptions;
  kit::Future<std::optional<kit::Date>> picking =
      material::showDialog<kit::Date>(context, std::move(builder), std::move(dialogOptions), &route);
  // showDialog fills in the route before the wait begins. Storing it now lets dispose remove an
  // open picker and chooseDate refuse a second one.
  if (CalendarOrganizationViewState* state = view.get()) state->rememberPicker(route);
  const std::optional<kit::Date> picked = co_await std::move(picking);
  // The weak reference is asked again because the view may have been disposed while the picker was
  // open; the picked date is then dropped.
  if (CalendarOrganizationViewState* state = view.get()) state->pickerClosed(route, picked);
}

}  // namespace

WidgetPtr CalendarPage::build(BuildContext& context, WidgetRef& ref) const {
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  // The keys confirmed for this context stay while they are read again: the view keeps its week.
  const std::set<std::string> granted = watchResolvedMemberCapabilityKeys(ref);
  // The fingerprint is tested first because the membership role is read through it. Without a
  // fingerprint, or without access for this role and these keys, the page shows the refusal text.
  if (snapshot.fingerprint && canUseOrganizationWorkspaceModuleScreen(
                                  calendarModuleKey(), snapshot.fingerprint->membershipRole, granted)) {
    const ScopeRecord scope{.epoch = epoch, .snapshot = snapshot};
    // The key carries the scope, so a new session epoch or organization context starts the view
    // afresh, on today's date and with no chosen mode.
    return keyed<CalendarOrganizationView>(Key("calendar-view|" + scopeRecordKey(scope)), scope,
                                           headerAction);
  }
  return make<Center>(keyed<Text>(Key("calendar-denied"),
                                  std::string(CalendarTexts::of(context).text("youDoNotHaveAccess"))));
}

WidgetPtr CalendarDayEntries::build(BuildContext&, WidgetRef& ref) const {
  const CalendarSources& sources = ref.watch(calendarEntrySourcesProvider);
  // Checked before loading begins, because source keys also go into the widget keys of entries and
  // retry buttons.
  requireUniqueCalendarSources(sources);
  if (sources.empty()) return SizedBox::shrink();
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  // The window carries the scope it was built for. When the active scope has moved on, the card
  // shows nothing and starts no load, rather than showing one organization's entries under
  // another.
  if (!snapshot.fingerprint || !(window.scope == ScopeRecord{.epoch = epoch, .snapshot = snapshot})) {
    return SizedBox::shrink();
  }
  // The day can come from a contribution's builder, so it is reduced to its date before it is
  // compared with the window.
  const kit::DateTime date = calendarShiftDays(day, 0);
  // A reversed range or a day outside the window is a caller's mistake and throws instead of
  // looking like a day without entries.
  if (!isValidCalendarDateRange(window.from, window.until) || !window.contains(date)) {
    throw kit::FormatError("Calendar day is outside the host range");
  }
  WidgetList children;
  for (const std::shared_ptr<CalendarEntrySource>& source : sources) {
    // Keyed by the source object, so when sources are added or reordered a widget stays with its
    // own source, and a replaced source gets a new one.
    children.push_back(keyed<SourceDayEntries>(Key::object(source), source, window, date));
  }
  return stretchedColumn(std::move(children));
}

}  // namespace talvaris::calendar
