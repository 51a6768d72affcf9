// Shared pieces of the projects screens.
#include "src/modules/projects/ui/project_ui_support.h"

#include "kit/core/errors.h"
#include "kit/intl/date_format.h"
#include "kit/time/clock.h"
#include "kit/time/date.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::projects {

using namespace kit::ui::widget_names;

// Looks up texts, formats dates and builds the small widgets that the projects screens reuse. The
// date helpers share one medium pattern and take their language from languageOf, so the screens
// show a day in one form. The date picker hands its route back to the caller, so that a caller
// that goes away first can close it. moduleGatedSection turns a module's access decision into what
// a section shows, and sectionRetryButton can carry the retry it passes out.
std::string projectText(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(ProjectsStrings::of(context).text(key));
}

// Falls back to Polish when the scope names no language, so the date formatter still gets a
// language code.
std::string languageOf(kit::ui::BuildContext& context) {
  return scopeLanguageCode(context).value_or("pl");
}

std::string mediumDate(kit::ui::BuildContext& context, const std::optional<kit::Date>& date) {
  if (!date) return "—";
  return kit::intl::formatDate(*date, "yMMMd", languageOf(context));
}

// Only a FormatError is caught: a record with an unreadable day shows its raw text instead of
// breaking the build of the screen.
std::string mediumIsoDate(kit::ui::BuildContext& context, const std::string& isoDay) {
  try {
    return mediumDate(context, kit::parseIsoDate(isoDay));
  } catch (const kit::FormatError&) {
    return isoDay;
  }
}

// The instant is moved to local time before the day is taken: 2025-03-07T23:30Z reads as 8 March
// in a UTC+1 zone. The time of day is not shown.
std::string mediumDateTime(kit::ui::BuildContext& context, const kit::DateTime& time) {
  return kit::intl::formatDateTime(time.toLocal(), "yMMMd", languageOf(context));
}

kit::ui::WidgetPtr spacedColumn(kit::ui::WidgetList children, double gap, kit::ui::CrossAxisAlignment cross) {
  return shared::controls::spacedColumn(std::move(children), gap, cross);
}

kit::ui::WidgetPtr errorLine(kit::ui::BuildContext& context, std::string message, const std::string& key) {
  return shared::controls::errorLine(context, std::move(message), key);
}

std::function<void()> enabledIf(bool enabled, std::function<void()> action) {
  return shared::controls::enabledIf(enabled, std::move(action));
}

kit::Future<std::optional<kit::Date>> showProjectDatePicker(
    kit::ui::BuildContext& context, std::optional<kit::Date> initial, kit::Date today,
    std::shared_ptr<kit::ui::material::Route>* route) {
  const kit::Date start = initial.value_or(today);
  const kit::Date earliest(1900, 1, 1);
  const kit::Date latest(2200, 12, 31);
  // The range stretches to hold the start, so the initial date lies within it: a stored 1850-03-15
  // becomes the first day offered, while the last stays 2200-12-31.
  material::DatePickerOptions options{.initialDate = start,
                                      .firstDate = start < earliest ? start : earliest,
                                      .lastDate = start > latest ? start : latest};
  // Copies the options, since the builder can run after this function has returned.
  material::Route::Builder builder = [options](kit::ui::BuildContext&) {
    return make<material::DatePickerDialog>(options);
  };
  material::DialogOptions dialog;
  return material::showDialog<kit::Date>(context, std::move(builder), std::move(dialog), route);
}

kit::Date todayOf(kit::ui::WidgetRef& ref) {
  try {
    return ref.read(appClockProvider)->now().toLocal().date();
  } catch (const kit::StateError&) {
    return kit::SystemClock().now().toLocal().date();
  }
}

kit::ui::WidgetPtr moduleGatedSection(
    kit::ui::WidgetRef& ref, const ModuleKey& module, kit::ui::WidgetPtr loading,
    const std::function<kit::ui::WidgetPtr(std::function<void()> retry)>& failed,
    const std::function<kit::ui::WidgetPtr()>& open) {
  const auto& access = ref.watch(currentModuleAccessProvider(module));
  // A reload that still holds a value does not stop here, so an open section is not replaced by
  // the loading widget.
  if (access.isLoading() && !access.hasValue()) return loading;
  if (access.hasError()) {
    // The retry runs after the build, so it keeps the container and a copy of the module key
    // rather than the ref.
    kit::ProviderContainer* container = &ref.container();
    return failed([container, module] { container->invalidate(currentModuleAccessProvider(module)); });
  }
  // open() is reached only with an allowed decision, so the section of a closed module is not
  // built at all.
  if (!access.hasValue() || !access.requireValue().isAllowed()) return kit::ui::SizedBox::shrink();
  return open();
}

kit::ui::WidgetPtr sectionRetryButton(const std::string& key, std::string label,
                                      std::function<void()> retry) {
  return make<kit::ui::Align>(
      kit::ui::keyed<material::TextButton>(
          kit::ui::Key(key), std::move(label),
          material::ButtonOptions{.onPressed = std::move(retry), .icon = make<kit::ui::Icon>("refresh")}),
      kit::ui::Alignment::centerLeft());
}

}  // namespace talvaris::projects
