// The shared inputs' form field.
#include "src/shared/inputs/app_text_field.h"

namespace talvaris::shared::inputs {

// Builds a one-line, filled Material form field around the caller's controller and validator; the
// controller is shared, not copied, so the typed text outlives a rebuild of this widget.
kit::ui::WidgetPtr AppTextField::build(kit::ui::BuildContext&) const {
  return kit::ui::make<kit::ui::material::TextFormField>(kit::ui::material::TextFormFieldOptions{
      .field = {.controller = controller,
                .decoration = {.labelText = label, .filled = true},
                .textInputAction = kit::ui::material::TextInputAction::next,
                .maxLines = 1},
      .validator = validator});
}

}  // namespace talvaris::shared::inputs
