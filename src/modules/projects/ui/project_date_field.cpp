// The projects date field.
#include "src/modules/projects/ui/project_date_field.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::projects {

using namespace kit::ui::widget_names;

// Draws a button with the label and date and, while a date is set, a clear button beside it; it
// keeps no state and hands presses to onChoose and onClear.
kit::ui::WidgetPtr ProjectDateField::build(kit::ui::BuildContext& context) const {
  const double screen = kit::ui::MediaQuery::of(context).size.width;
  // Leaves 128 for the surroundings within fixed limits: a screen of 360 gives 232, one below 248
  // stays at 120, and one above 373 stays at 245.
  const double width = std::clamp(screen - 128, 120.0, 245.0);
  // Flexible lets this button shrink, so the clear button still fits in the fixed width.
  kit::ui::WidgetList row{make<kit::ui::Flexible>(kit::ui::keyed<material::OutlinedButton>(
      kit::ui::Key(options.keyPrefix + "-choose"), options.label + ": " + mediumDate(context, options.date),
      material::ButtonOptions{.onPressed = options.onChoose,
                              .icon = make<kit::ui::Icon>("calendar_today")}))};
  // Without a date there is nothing to clear, and the first button has the row to itself.
  if (options.date) {
    row.push_back(kit::ui::keyed<material::IconButton>(
        kit::ui::Key(options.keyPrefix + "-clear"), "clear",
        material::IconButtonOptions{.onPressed = options.onClear,
                                    .tooltip = projectText(context, "clearDate")}));
  }
  return kit::ui::SizedBox::ofWidth(width, make<kit::ui::Row>(std::move(row)));
}

}  // namespace talvaris::projects
