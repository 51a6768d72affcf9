// The gallery panel's selection controls: segmented button, chips, dropdowns and a dropdown form field.
#include "kit/gallery/gallery_panel_state.h"

#include <set>

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Builds the controls that pick from a set of choices. The segmented button, the filter chip and
// the dropdown each show a member of the state, and their callbacks write the new choice inside
// setState, so the rebuild passes it back in. The remaining controls keep nothing here: they have
// empty callbacks or only count a press.
WidgetPtr GalleryPanelState::selection() {
  // The segment callback reads the first element of the set, so it needs a set that is not empty;
  // {2} makes segment_ 2, which is "Month". The dropdown starts at 2, "Two", and its values must
  // match the item keys. The choice chip is passed as selected on each build, so a tap does not
  // clear it.
  return galleryColumn(WidgetList{
      make<SegmentedButton<int>>(SegmentedOptions<int>{
          .segments = {{0, "Day"}, {1, "Week"}, {2, "Month"}},
          .selected = {segment_},
          .onSelectionChanged =
              [this](const std::set<int>& s) { setState([&] { segment_ = *s.begin(); }); }}),
      SizedBox::ofHeight(8),
      galleryWrap(
          {make<Chip>("Chip"),
           make<FilterChip>("Filter",
                            ChipOptions{.selected = filter_,
                                        .onSelected = [this](bool v) { setState([&] { filter_ = v; }); }}),
           make<ChoiceChip>("Choice", ChipOptions{.selected = true, .onSelected = [](bool) {}}),
           make<ActionChip>("Action", ChipOptions{.onPressed = press(), .avatarIcon = "refresh"}),
           make<InputChip>("Input", ChipOptions{.onDeleted = press()})}),
      SizedBox::ofHeight(8),
      make<DropdownButton<int>>(
          DropdownOptions<int>{.items = {{1, "One"}, {2, "Two"}, {3, "Three"}},
                               .value = dropdown_,
                               .onChanged = [this](const int& v) { setState([&] { dropdown_ = v; }); },
                               .decoration = InputDecoration{.labelText = "Dropdown"}}),
      SizedBox::ofHeight(8),
      make<Form>(make<DropdownButtonFormField<int>>(DropdownFormFieldOptions<int>{
          .dropdown = {.items = {{1, "One"}, {2, "Two"}},
                       .onChanged = [](const int&) {},
                       .decoration = InputDecoration{.labelText = "Dropdown form field"}},
          .validator = [](const std::optional<int>&) -> std::optional<std::string> {
            // No message for any value, even an absent one, so this validator never reports an
            // error.
            return std::nullopt;
          }}))});
}

}  // namespace kit::gallery
