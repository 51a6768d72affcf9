// The calendar module's entry.
#include "src/modules/calendar/ui/calendar_module.h"

#include "kit/os/file_picker.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/calendar/data/google_calendar_connection.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar/logic/manual_provider_connection.h"
#include "src/modules/calendar/model/calendar_module_definition.h"
#include "src/modules/calendar/ui/calendar_page.h"
#include "src/modules/calendar/ui/google_calendar_card.h"
#include "src/modules/calendar/ui/google_calendar_entry_action.h"
#include "src/modules/calendar/ui/manual_provider_card.h"
#include "src/modules/calendar/ui/outlook_entry_action.h"

namespace talvaris::calendar {

namespace {

// The parameters are taken by value so that the coroutine owns the picker, name and bytes until
// the save ends. The result of saveFile is dropped, so the caller learns that the call finished,
// not what the user chose.
kit::Future<void> saveThroughNativeDialog(std::shared_ptr<kit::FilePicker> picker, std::string fileName,
                                          std::string bytes) {
  kit::SaveFileOptions options{.suggestedName = std::move(fileName)};
  (void)co_await picker->saveFile(std::move(options), std::move(bytes));
}

}  // namespace

// Nothing is shown or connected while the entry is put together: the page and cards are functions
// that make a widget when called, and the overrides take effect in the container that receives
// them.
CalendarModuleEntry calendarModuleEntry() {
  CalendarModuleEntry entry;
  entry.extension = calendarExtension();
  entry.page = [](kit::ui::WidgetPtr headerAction) {
    return kit::ui::make<CalendarPage>(std::move(headerAction));
  };
  entry.manualProviderCard = [](ManualProviderKind kind) { return kit::ui::make<ManualProviderCard>(kind); };
  entry.googleCalendarCard = [](const CalendarScope& scope, bool returned) {
    return kit::ui::make<GoogleCalendarExtensionCard>(scope, returned);
  };
  entry.overrides = {
      googleCalendarConnectionProvider.overrideWith(
          [](kit::Ref& ref) -> std::shared_ptr<GoogleCalendarConnection> {
            // Watching the backend client ties the adapter to it: when the client is replaced, a
            // new adapter is made over the new one.
            return std::make_shared<SupabaseGoogleCalendarConnection>(ref.watch(backendClientProvider));
          }),
      calendarEntryActionBuildersProvider.overrideWithValue(
          std::vector<CalendarEntryActionBuilder>{&googleCalendarEntryAction, &outlookEntryAction}),
      // The signed PDF goes where the user chooses.
      manualPdfSaverProvider.overrideWith([](kit::Ref& ref) -> std::optional<ManualPdfSaver> {
        std::shared_ptr<kit::FilePicker> picker = ref.watch(appFilePickerProvider);
        // The saver captures the picker's shared pointer and not the ref, so it can be called
        // after this provider function has returned.
        return ManualPdfSaver([picker](std::string fileName, std::string bytes) {
          return saveThroughNativeDialog(picker, std::move(fileName), std::move(bytes));
        });
      })};
  return entry;
}

}  // namespace talvaris::calendar
