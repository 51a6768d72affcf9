// The gallery panel's text fields: decorations, errors, obscured, disabled, multi-line, read-only and
// autocomplete.
#include "kit/gallery/gallery_panel_state.h"

#include <string>
#include <vector>

#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/autocomplete.h"
#include "kit/ui/material/text_field.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Stacks sample text fields with fixed gaps between them and ends with an autocomplete field. Only
// the read-only field is tied to the panel's state, through the amount_ controller; the others are
// given no controller here. The autocomplete gets its suggestions from a callback that filters a
// short built-in list by what has been typed.
WidgetPtr GalleryPanelState::textFields() {
  // Each field shows one feature or a few that belong together, such as the 20 character limit or
  // the notes field of three to four lines. The gallery test finds the "PLN" prefix by its text
  // and the amount through its controller, and wants a gap between them, so changing either
  // affects that test.
  return galleryColumn(WidgetList{
      make<TextField>(TextFieldOptions{.decoration = {.labelText = "Label",
                                                      .hintText = "Hint",
                                                      .helperText = "Helper",
                                                      .prefixIcon = "search"},
                                       .maxLength = 20}),
      SizedBox::ofHeight(8),
      make<TextField>(TextFieldOptions{.decoration = {.labelText = "Error", .errorText = "Error text"}}),
      SizedBox::ofHeight(8),
      make<TextField>(TextFieldOptions{.decoration = {.labelText = "Password"}, .obscureText = true}),
      SizedBox::ofHeight(8),
      make<TextField>(TextFieldOptions{.decoration = {.labelText = "Disabled"}, .enabled = false}),
      SizedBox::ofHeight(8),
      make<TextField>(TextFieldOptions{.decoration = {.labelText = "Notes"}, .maxLines = 4, .minLines = 3}),
      SizedBox::ofHeight(8),
      make<TextField>(TextFieldOptions{.controller = amount_,
                                       .decoration = {.labelText = "Read-only",
                                                      .counterText = "counter",
                                                      .suffixIcon = make<Icon>("lock"),
                                                      .prefixText = "PLN",
                                                      .suffixText = "net"},
                                       .keyboardType = TextInputType::decimal,
                                       .readOnly = true}),
      SizedBox::ofHeight(8),
      make<Autocomplete>(
          AutocompleteOptions{.optionsBuilder =
                                  [](const std::string& typed) {
                                    std::vector<std::string> out;
                                    for (const char* c : {"Gdańsk", "Gdynia", "Kraków", "Poznań"}) {
                                      // Every string starts with the empty one, so without the
                                      // first check an untouched field would offer all four names.
                                      // The match is on exact bytes and respects case: "Gd" gives
                                      // two names, "Gda" one and "gd" none.
                                      if (!typed.empty() && std::string(c).starts_with(typed))
                                        out.push_back(c);
                                    }
                                    // Suggestions keep the order of the list above, and no match
                                    // gives an empty vector.
                                    return out;
                                  },
                              .field = {.decoration = {.labelText = "Autocomplete"}}})});
}

}  // namespace kit::gallery
