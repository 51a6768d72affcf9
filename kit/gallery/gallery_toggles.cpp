// The gallery panel's toggles: checkbox (tristate), switch and radio tiles, and the bare controls.
#include "kit/gallery/gallery_panel_state.h"

#include "kit/ui/material/toggles.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Builds one column in which the labelled tiles are live and the row of bare controls is only for
// show. Each tile draws from a field of the panel state, and its callback writes the new value
// back inside setState; those callbacks hold a plain this, so the state object must outlive them.
// The two radio tiles share radio_, so picking one deselects the other. The bare radio reads
// radio_ too, but its value 3 is written by neither tile.
WidgetPtr GalleryPanelState::toggles() {
  return galleryColumn(WidgetList{
      make<CheckboxListTile>(
          "Checkbox",
          CheckboxOptions{.value = checked_,
                          .onChanged = [this](std::optional<bool> v) { setState([&] { checked_ = v; }); },
                          .tristate = true}),
      make<SwitchListTile>("Switch",
                           SwitchOptions{.value = switched_,
                                         .onChanged = [this](bool v) { setState([&] { switched_ = v; }); }}),
      make<RadioListTile<int>>(
          "Radio 1", 1,
          RadioOptions<int>{.groupValue = radio_,
                            .onChanged = [this](const int& v) { setState([&] { radio_ = v; }); }}),
      make<RadioListTile<int>>(
          "Radio 2", 2,
          RadioOptions<int>{.groupValue = radio_,
                            .onChanged = [this](const int& v) { setState([&] { radio_ = v; }); }}),
      galleryWrap(
          {make<Checkbox>(CheckboxOptions{
               .value = std::nullopt, .onChanged = [](std::optional<bool>) {}, .tristate = true}),
           make<Switch>(SwitchOptions{.value = false, .onChanged = [](bool) {}}),
           make<Radio<int>>(3, RadioOptions<int>{.groupValue = radio_, .onChanged = [](const int&) {}}),
           make<Checkbox>(CheckboxOptions{.value = true})})});
}

}  // namespace kit::gallery
