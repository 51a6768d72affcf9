// The calendar module's entry.
#include "src/modules/calendar/calendar_module.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/os/file_picker.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/calendar/data/google_calendar_connection.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar/logic/manual_provider_connection.h"
#include "src/modules/calendar/model/calendar_module_definition.h"
#include "src/modules/calendar/texts/calendar_keyed_texts.h"
#include "src/modules/calendar/texts/calendar_strings.h"
#include "src/modules/calendar/texts/google_calendar_strings.h"
#include "src/modules/calendar/texts/manual_provider_strings.h"
#include "src/modules/calendar/ui/calendar_route.h"
#include "src/modules/calendar/ui/google_calendar_entry_action.h"
#include "src/modules/calendar/ui/outlook_entry_action.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::calendar {

namespace {

// Builds the entry through which the product takes in the calendar: its route, store binding,
// root-scope overrides and text tables. The store binding puts the backend connection in place of
// a provider that throws while unbound, and the root overrides supply the entry actions and the
// PDF saver. That saver passes a file name and its bytes to a coroutine that waits for the native
// save dialog.
kit::Future<void> saveThroughNativeDialog(std::shared_ptr<kit::FilePicker> picker, std::string fileName,
                                          std::string bytes) {
  // The parameters are taken by value because the coroutine frame then owns them across the wait;
  // references could dangle before the dialog closes. The dialog's result is dropped, so a caller
  // learns only that the wait ended or that it threw.
  kit::SaveFileOptions options{.suggestedName = std::move(fileName)};
  (void)co_await picker->saveFile(std::move(options), std::move(bytes));
}

}  // namespace

ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "calendar",
      .module = calendarExtension(),
      .routes = {{.route = {.path = "/calendar", .gate = calendarModuleKey()},
                  .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                    return kit::ui::make<CalendarRoute>();
                  }}},
      .storeProviders =
          [](const ModuleContext&) {
            return std::vector<kit::Override>{googleCalendarConnectionProvider.overrideWith(
                [](kit::Ref& ref) -> std::shared_ptr<GoogleCalendarConnection> {
                  return std::make_shared<SupabaseGoogleCalendarConnection>(ref.watch(backendClientProvider));
                })};
          },
      .rootOverrides =
          [](const ModuleContext&) {
            return std::vector<kit::Override>{
                calendarEntryActionBuildersProvider.overrideWithValue(
                    std::vector<CalendarEntryActionBuilder>{&googleCalendarEntryAction, &outlookEntryAction}),
                // The signed PDF goes where the user chooses.
                manualPdfSaverProvider.overrideWith([](kit::Ref& ref) -> std::optional<ManualPdfSaver> {
                  std::shared_ptr<kit::FilePicker> picker = ref.watch(appFilePickerProvider);
                  // The saver holds its own shared pointer to the picker, so it can be called
                  // after this builder has returned. Each call copies the pointer again into the
                  // coroutine, which keeps the picker alive even if the saver is destroyed while
                  // the dialog is open.
                  return ManualPdfSaver([picker](std::string fileName, std::string bytes) {
                    return saveThroughNativeDialog(picker, std::move(fileName), std::move(bytes));
                  });
                })};
          }};
  // Only the keyed table sets sentenceKeys, taken from the "en" texts; the other tables leave that
  // member at its default.
  entry.texts = {
      {.file = "src/modules/calendar/texts/calendar_keyed_texts.inc",
       .rows = calendarKeyedTextTable(),
       .sentenceKeys = CalendarTexts("en").table().sentenceKeys},
      {.file = "src/modules/calendar/texts/calendar_texts.inc", .rows = calendarTextTable()},
      {.file = "src/modules/calendar/texts/google_calendar_texts.inc", .rows = googleCalendarTextTable()},
      {.file = "src/modules/calendar/texts/manual_provider_texts.inc", .rows = manualProviderTextTable()}};
  return entry;
}

}  // namespace talvaris::calendar
