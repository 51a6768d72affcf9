// The worker's day section.
#include "src/modules/workforce/ui/worker_day_section.h"

#include <cstdio>

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/wrap.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/workforce_assignments_section.h"
#include "src/modules/workforce/ui/workforce_time_section.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::workforce {
namespace {

using namespace kit::ui::widget_names;

// Lets the reader pick one day or all days and passes the choice to the assignments and time
// sections. The state holds the day, the all-days flag and the route of an open picker; build
// turns the first two into a day text, such as 2026-03-05, or into none for all days. That text is
// also part of both sections' keys, so a new choice starts them afresh, while the same choice
// leaves them and what they have read alone.
std::string dayText(const kit::Date& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year(), day.month(), day.day());
  return text;
}

// A group's content, lined up with its title.
WidgetPtr indented(WidgetPtr child) {
  return make<kit::ui::Padding>(kit::ui::EdgeInsets::only(16, 0, 16, 8), std::move(child));
}

class WorkerDaySectionState final : public kit::ui::ConsumerState<WorkerDaySection> {
 public:
  void initState() override { day_ = projects::todayOf(ref()); }

  void dispose() override {
    // The picker must not outlive the section; its late answer finds the section gone.
    material::RoutePtr route = std::move(picker_);
    if (!route || !route->isActive()) return;
    // A mounted section still has a usable context, and the removal waits until the current frame
    // is over. Once it is unmounted, the navigator has to be reached through the route itself.
    if (mounted()) {
      shared::dialogs::removeRouteAfterFrame(context(), route);
    } else {
      route->navigator()->removeRoute(route);
    }
  }

  kit::Future<void> choose() {
    // Held in the coroutine's frame, so the state object outlives the wait even if the section is
    // removed meanwhile; mounted() then tells whether it may still be changed.
    auto self = retain();
    material::RoutePtr route;
    kit::Future<std::optional<kit::Date>> picked =
        projects::showProjectDatePicker(context(), day_, projects::todayOf(ref()), &route);
    // Stored before the wait, as dispose can remove an open picker only through this field.
    picker_ = route;
    const std::optional<kit::Date> chosen = co_await picked;
    // If a newer picker has been opened meanwhile, the field belongs to that one and must be left
    // as it is.
    if (picker_ == route) picker_.reset();
    // A cancelled picker gives no date, and both the day and the all-days flag stay as they were.
    if (!mounted() || !chosen) co_return;
    setState([this, chosen] {
      day_ = *chosen;
      allDays_ = false;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkerDaySection& w = widget();
    const WorkerJourneyStrings journey = WorkerJourneyStrings::of(context);
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    const std::optional<std::string> day =
        allDays_ ? std::nullopt : std::optional<std::string>(dayText(day_));
    // The key joins scope, worker and day, ending for example in "|2026-03-16" or "|all".
    const std::string keyBase =
        scopeRecordKey(w.scope) + "|" + w.workerId.value() + "|" + day.value_or("all");
    const WorkforceSectionInputs inputs{.scope = w.scope,
                                        .workerId = w.workerId,
                                        .day = day,
                                        .target = std::nullopt,
                                        .allowSelfService = w.selfService,
                                        .writable = w.active};
    // The button keeps showing day_ even while all days is on, and switching the chip off goes
    // back to that day.
    kit::ui::WidgetList column{
        make<kit::ui::Wrap>(
            kit::ui::WidgetList{
                keyed<material::OutlinedButton>(
                    Key("worker-day-picker"),
                    std::string(journey.text("day")) + ": " + projects::mediumDate(context, day_),
                    material::ButtonOptions{.onPressed = [this] { kit::spawn(choose()); },
                                            .icon = make<kit::ui::Icon>("calendar_today")}),
                keyed<material::FilterChip>(Key("worker-day-all"), std::string(journey.text("allDays")),
                                            material::ChipOptions{.selected = allDays_,
                                                                  .onSelected =
                                                                      [this](bool on) {
                                                                        if (!mounted()) return;
                                                                        setState(
                                                                            [this, on] { allDays_ = on; });
                                                                      }})},
            kit::ui::WrapOptions{
                .spacing = 12, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}),
        keyed<material::ExpansionTile>(
            Key("worker-card-assignments"), std::string(s.text("assignments")),
            kit::ui::WidgetList{
                indented(keyed<WorkforceAssignmentsSection>(Key(keyBase + "|day-assignments"), inputs))},
            material::ExpansionTileOptions{.initiallyExpanded = true, .maintainState = true}),
        keyed<material::ExpansionTile>(
            Key("worker-card-time"), std::string(s.text("time")),
            kit::ui::WidgetList{indented(keyed<WorkforceTimeSection>(Key(keyBase + "|day-time"), inputs))},
            material::ExpansionTileOptions{.initiallyExpanded = true, .maintainState = true})};
    // The column takes no more height than its children need, so it can sit in a scroll view,
    // which sets no limit.
    return make<kit::ui::Column>(
        kit::ui::withVerticalGaps(std::move(column), 8),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  // A placeholder that initState replaces with today before the first build.
  kit::Date day_{1970, 1, 1};
  bool allDays_ = false;
  material::RoutePtr picker_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkerDaySection::createState() const {
  return std::make_unique<WorkerDaySectionState>();
}

}  // namespace talvaris::workforce
