// The Outlook entry action.
#include "src/modules/calendar/ui/outlook_entry_action.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/snack_bar.h"
#include "src/modules/calendar/logic/calendar_export_eligibility.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/logic/manual_provider_connection.h"
#include "src/modules/calendar/texts/manual_provider_strings.h"
#include "src/modules/calendar/ui/calendar_scope_dialog_guard.h"
#include "src/modules/calendar/ui/google_calendar_card.h"
#include "src/modules/calendar/ui/manual_provider_card.h"

namespace talvaris::calendar {

using namespace kit::ui;
namespace material = kit::ui::material;

namespace {

// Puts a button on a calendar entry that exports the entry's day to Outlook after a confirmation.
// outlookEntryAction decides from the window and the entry whether there is a widget; the state's
// build then hides the button until the watched connection and the module allow it. A press goes
// through run, which sets busy_ and spawns exportToOutlook as a detached coroutine. The coroutine
// holds the state through a WeakRef and looks it up again after a wait, and a result that arrives
// under another scope is dropped without a message.
class OutlookEntryActionWidget final : public ConsumerStatefulWidget {
 public:
  OutlookEntryActionWidget(ScopeRecord scope, CalendarDayEntry entry)
      : scope(std::move(scope)), entry(std::move(entry)) {}
  std::unique_ptr<StateBase> createState() const override;
  const ScopeRecord scope;
  const CalendarDayEntry entry;
};

class OutlookEntryActionState;
kit::Future<void> exportToOutlook(kit::WeakRef<OutlookEntryActionState> action, BuildContext& context,
                                  kit::Json status);

class OutlookEntryActionState final : public ConsumerState<OutlookEntryActionWidget> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const kit::AsyncValue<kit::Json>& connection =
        ref().watch(manualProviderConnectionProvider({ManualProviderKind::outlook, widget().scope}));
    const bool usable = calendarModuleUsable(ref());
    // The null check has to stand before the dereference in the last operand. Loading and error
    // hide the button whatever value is at hand.
    if (connection.isLoading() || connection.hasError() || !usable || connection.valueOrNull() == nullptr ||
        !manualProviderConnected(*connection.valueOrNull())) {
      return SizedBox::shrink();
    }
    // The press handler keeps this Json, so the revision it sends is that of the status this build
    // showed, not of a later read.
    const kit::Json status = *connection.valueOrNull();
    return keyed<material::TextButton>(
        Key("outlook-export-" + widget().entry.entryId),
        std::string(ManualProviderStrings::of(context).event()),
        material::ButtonOptions{
            .onPressed = busy_ ? std::function<void()>() : [this, status] { run(status); },
            .icon = make<Icon>("event_available", IconOptions{.size = 18})});
  }

  // mounted() comes first, so ref() and widget() are not touched once the state has left the tree.
  bool current() { return mounted() && ref().read(googleCalendarScopeProvider) == widget().scope; }
  void done() {
    if (current()) setState([&] { busy_ = false; });
  }

 private:
  // Checks busy_ again although a busy build passes an empty handler: a second press can come
  // before that rebuild. busy_ is set ahead of the spawn, so done() cannot clear it too early.
  void run(const kit::Json& status) {
    if (busy_ || !current()) return;
    setState([&] { busy_ = true; });
    kit::spawn(exportToOutlook(weak_.get(), context(), status));
  }

  bool busy_ = false;
  kit::WeakFactory<OutlookEntryActionState> weak_{this};
};

std::unique_ptr<StateBase> OutlookEntryActionWidget::createState() const {
  return std::make_unique<OutlookEntryActionState>();
}

kit::Future<void> exportToOutlook(kit::WeakRef<OutlookEntryActionState> action, BuildContext& context,
                                  kit::Json status) {
  OutlookEntryActionState* state = action.get();
  // What is needed after the waits is copied out here, since the state may be gone by then; the
  // shared_ptr keeps the client alive.
  const ScopeRecord scope = state->widget().scope;
  const CalendarDayEntry entry = state->widget().entry;
  const std::string locale = calendarLocaleCode(context);
  const ManualProviderStrings strings = ManualProviderStrings::of(context);
  std::shared_ptr<ManualProviderClient> client = state->ref().read(manualProviderClientProvider);
  // Stays empty when the user declines or the scope has changed: no snack bar, but done() still
  // frees the button if the scope holds.
  std::optional<std::string> message;
  try {
    kit::Future<std::optional<bool>> asking =
        confirmInCalendarScope(context, scope, std::string(strings.event()),
                               std::string(strings.eventConfirm()), std::string(strings.event()));
    const std::optional<bool> answer = co_await std::move(asking);
    state = action.get();
    // A dismissed dialog (nullopt) and a refusal (false) both fail the comparison with true.
    if (answer == true && state != nullptr && state->current()) {
      const kit::Json* revision = status.find("revision");
      ManualProviderFields fields{{"revision", revision != nullptr ? *revision : kit::Json()},
                                  {"source", entry.sourceKey.view()},
                                  {"entry", entry.entryId.view()},
                                  {"date", calendarDayText(entry.day)},
                                  {"locale", locale}};
      kit::Future<kit::Json> calling = client->call(
          OrganizationId(entry.organizationId), ManualProviderKind::outlook, "exportDate", std::move(fields));
      (void)co_await std::move(calling);
      message = std::string(strings.done());
    }
  } catch (const ManualProviderFailure& failure) {
    message = std::string(strings.text(failure.code()));
  } catch (...) {
    // Catching everything lets control reach done(); otherwise busy_ would stay set and the button
    // dead.
    message = std::string(strings.text(kManualUnavailable));
  }
  state = action.get();
  if (state == nullptr || !state->current()) co_return;
  if (message) material::ScaffoldMessenger::of(state->context()).showSnackBar({.content = *message});
  state->done();
}

}  // namespace

WidgetPtr outlookEntryAction(BuildContext&, const CalendarWindow& window, const CalendarDayEntry& entry) {
  if (!manualProviderOwnerRule(window.scope) || !calendarEntryExportable(window, entry)) return nullptr;
  // The key joins both epochs, source, entry and day, so a change in one of them gives a new state
  // with busy_ false.
  return keyed<OutlookEntryActionWidget>(
      Key("outlook-action-" + std::to_string(window.scope.epoch) + "-" +
          std::to_string(window.scope.snapshot.epoch) + "-" + entry.sourceKey + "-" + entry.entryId + "-" +
          calendarDayText(entry.day)),
      window.scope, entry);
}

}  // namespace talvaris::calendar
