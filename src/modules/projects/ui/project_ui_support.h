// Small pieces the projects screens share: texts by key, the medium date of the screen's language, a
// spaced column, an error line, a date picker whose route the caller keeps, and the live scope of a screen.
//
//   kit::ui::material::RoutePtr route;
//   std::optional<kit::Date> picked = co_await showProjectDatePicker(context(), starts_, &route);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/widget.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/platform/module_keys.h"

namespace kit::ui::material {
class Route;
}  // namespace kit::ui::material

namespace talvaris::projects {

std::string projectText(kit::ui::BuildContext& context, std::string_view key);
std::string languageOf(kit::ui::BuildContext& context);
// The day in the language's medium form ("7 mar 2025"); "—" for none.
std::string mediumDate(kit::ui::BuildContext& context, const std::optional<kit::Date>& date);
std::string mediumDateTime(kit::ui::BuildContext& context, const kit::DateTime& time);
// A day as the record holds it ("2026-12-28") in the medium form of mediumDate; another text as it is.
std::string mediumIsoDate(kit::ui::BuildContext& context, const std::string& isoDay);

kit::ui::WidgetPtr spacedColumn(kit::ui::WidgetList children, double gap = 8,
                                kit::ui::CrossAxisAlignment cross = kit::ui::CrossAxisAlignment::stretch);
kit::ui::WidgetPtr errorLine(kit::ui::BuildContext& context, std::string message, const std::string& key);
std::function<void()> enabledIf(bool enabled, std::function<void()> action);

// The picker starts at `initial` (today when none) and offers 1900-01-01 to 2200-12-31, widened to the
// start; `route` receives its route while it is open.
kit::Future<std::optional<kit::Date>> showProjectDatePicker(kit::ui::BuildContext& context,
                                                            std::optional<kit::Date> initial, kit::Date today,
                                                            std::shared_ptr<kit::ui::material::Route>* route);
// Today's local date by the application's clock (the system clock where none is bound).
kit::Date todayOf(kit::ui::WidgetRef& ref);

// A contributed section behind `module`'s access decision: `loading` while the decision is first read,
// `failed(retry)` when reading it failed (`retry` reads it again), nothing when the module is not allowed,
// else `open()`.
kit::ui::WidgetPtr moduleGatedSection(
    kit::ui::WidgetRef& ref, const ModuleKey& module, kit::ui::WidgetPtr loading,
    const std::function<kit::ui::WidgetPtr(std::function<void()> retry)>& failed,
    const std::function<kit::ui::WidgetPtr()>& open);
// A section's retry: a text button with the refresh icon, keyed `key`, at the start of its line.
kit::ui::WidgetPtr sectionRetryButton(const std::string& key, std::string label, std::function<void()> retry);

}  // namespace talvaris::projects
