// The Google Calendar entry action.
#include "src/modules/calendar/ui/google_calendar_entry_action.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/ui/consumer.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/text.h"
#include "src/modules/calendar/logic/calendar_export_eligibility.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/logic/google_calendar_status.h"
#include "src/modules/calendar/texts/google_calendar_strings.h"
#include "src/modules/calendar/ui/calendar_scope_dialog_guard.h"
#include "src/modules/calendar/ui/google_calendar_card.h"

namespace talvaris::calendar {

using namespace kit::ui;
namespace material = kit::ui::material;

namespace {

// Offers a button that exports one calendar entry's day to Google Calendar.
// googleCalendarEntryAction filters out entries that cannot be exported and keys the widget; its
// state shows the button only while scope, access and status allow it. A press sets busy_ and
// starts exportToGoogle, which asks for confirmation, checks the conditions again, sends the day
// and reports in a snack bar. The coroutine holds the state weakly and looks it up again after
// waiting.
class GoogleCalendarEntryActionWidget final : public ConsumerStatefulWidget {
 public:
  GoogleCalendarEntryActionWidget(ScopeRecord scope, CalendarDayEntry entry)
      : scope(std::move(scope)), entry(std::move(entry)) {}
  std::unique_ptr<StateBase> createState() const override;
  const ScopeRecord scope;
  const CalendarDayEntry entry;
};

class GoogleCalendarEntryActionState;
kit::Future<void> exportToGoogle(kit::WeakRef<GoogleCalendarEntryActionState> action, BuildContext& context);

class GoogleCalendarEntryActionState final : public ConsumerState<GoogleCalendarEntryActionWidget> {
 public:
  WidgetPtr build(BuildContext& context) override {
    // A widget left over from another scope shows nothing. The test comes before the status is
    // watched, so no status is requested for a scope that is no longer active.
    if (!(ref().watch(googleCalendarScopeProvider) == widget().scope)) return SizedBox::shrink();
    const bool access = ref().watch(googleCalendarAccessProvider);
    const kit::AsyncValue<GoogleCalendarStatus>& status =
        ref().watch(googleCalendarStatusProvider(widget().scope));
    // While export is not allowed the entry simply has no button; no reason is shown here.
    if (!access || !googleCalendarStatusAllowsExport(status)) return SizedBox::shrink();
    return keyed<material::IconButton>(
        Key("google-calendar-export-" + widget().entry.entryId), "event_available",
        material::IconButtonOptions{
            .onPressed = busy_ ? std::function<void()>() : [this] { run(); },
            .tooltip = std::string(GoogleCalendarStrings::of(context).addToGoogle())});
  }

  // Guards each use of the state after a wait, since the person may have left the page or switched
  // scope by then.
  bool current() { return mounted() && ref().read(googleCalendarScopeProvider) == widget().scope; }
  // Reads the same two conditions that build watches, for use after the dialog, when they may have
  // changed.
  bool mayExport() {
    return ref().read(googleCalendarAccessProvider) &&
           googleCalendarStatusAllowsExport(ref().read(googleCalendarStatusProvider(widget().scope)));
  }
  // Releases the button; calling setState on an unmounted state is avoided by the check.
  void done() {
    if (current()) setState([&] { busy_ = false; });
  }

 private:
  // Does not test the status here; exportToGoogle does that through mayExport() once the person
  // has confirmed.
  void run() {
    if (busy_ || !current() || !ref().read(googleCalendarAccessProvider)) return;
    setState([&] { busy_ = true; });
    kit::spawn(exportToGoogle(weak_.get(), context()));
  }

  bool busy_ = false;
  kit::WeakFactory<GoogleCalendarEntryActionState> weak_{this};
};

std::unique_ptr<StateBase> GoogleCalendarEntryActionWidget::createState() const {
  return std::make_unique<GoogleCalendarEntryActionState>();
}

void showShortMessage(BuildContext& context, std::string text) {
  material::ScaffoldMessenger::of(context).showSnackBar({.content = std::move(text)});
}

kit::Future<void> exportToGoogle(kit::WeakRef<GoogleCalendarEntryActionState> action, BuildContext& context) {
  GoogleCalendarEntryActionState* state = action.get();
  // Scope and entry are copied into the coroutine, because the widget may be replaced or destroyed
  // while the dialog is open.
  const ScopeRecord scope = state->widget().scope;
  const CalendarDayEntry entry = state->widget().entry;
  const std::string locale = calendarLocaleCode(context);
  // Built from the day's own year, month and day, so no time zone conversion can shift the date
  // the person confirms.
  const kit::CivilTime f = entry.day.fields();
  const std::string date = kit::intl::formatDate(kit::Date(f.year, f.month, f.day), "yMMMMEEEEd", locale);
  const GoogleCalendarStrings strings = GoogleCalendarStrings::of(context);
  std::string summary(strings.exportSummary());
  // 6 is the length of "{date}": two braces and four letters. The text of each language must
  // contain the placeholder, since find would otherwise return npos and replace would throw
  // std::out_of_range.
  summary.replace(summary.find("{date}"), 6, date);
  const std::string title(strings.addToGoogle());
  const std::string confirm(strings.addDate());
  kit::Future<std::optional<bool>> asking = confirmInCalendarScope(
      context, scope, std::string(strings.addToGoogle()), summary, std::string(strings.addDate()));
  std::exception_ptr failure;
  bool exported = false;
  try {
    // A dialog closed without an answer gives an empty optional, which does not equal true, so it
    // counts as a refusal.
    const std::optional<bool> answer = co_await std::move(asking);
    state = action.get();
    // The dialog may stay open for long, so the widget, the scope, the access and the status are
    // all tested again before anything is sent.
    if (answer == true && state != nullptr && state->current() && state->mayExport()) {
      std::shared_ptr<GoogleCalendarConnection> connection =
          state->ref().read(googleCalendarConnectionProvider);
      co_await connection->exportDate(OrganizationId(entry.organizationId), calendarDayText(entry.day),
                                      locale, entry.entryId, entry.sourceKey);
      // Reached only when exportDate completes without throwing, so a refusal shows no message at
      // all.
      exported = true;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Looked up again because the export was another wait in which the widget could have gone.
  state = action.get();
  if (state == nullptr || !state->current()) co_return;
  if (exported)
    showShortMessage(state->context(), std::string(GoogleCalendarStrings::of(state->context()).exported()));
  // Shares the card's failure texts, so the same code reads the same in both places.
  if (failure) showShortMessage(state->context(), googleCalendarFailureText(state->context(), failure));
  state->done();
}

}  // namespace

// Returns null for an entry that calendarEntryExportable rejects.
WidgetPtr googleCalendarEntryAction(BuildContext&, const CalendarWindow& window,
                                    const CalendarDayEntry& entry) {
  if (!calendarEntryExportable(window, entry)) return nullptr;
  // The key joins both epochs, the source, the entry and the day, so a change in any of them gives
  // a new state with busy_ false. With epochs 2 and 5, source "a" and entry "b" it starts
  // "google-calendar-action-2-5-a-b-", followed by the day.
  return keyed<GoogleCalendarEntryActionWidget>(
      Key("google-calendar-action-" + std::to_string(window.scope.epoch) + "-" +
          std::to_string(window.scope.snapshot.epoch) + "-" + entry.sourceKey + "-" + entry.entryId + "-" +
          calendarDayText(entry.day)),
      window.scope, entry);
}

}  // namespace talvaris::calendar
