// Autocomplete field and its suggestion list.
#include "kit/ui/material/autocomplete.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/elevation.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"

namespace kit::ui::material {

// Offers suggestions under a text field and writes the chosen one back into it. The state wraps
// the field's change and submit handlers: typing opens the list, and a tap or a submit goes
// through choose, which closes it and reports the option. The options come from current, which
// asks the builder with the controller's text on each call, so no list is stored between builds.
WidgetPtr AutocompleteOptionsList::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  WidgetList items;
  for (const std::string& o : options) {
    items.push_back(
        make<ListTile>(ListTileOptions{.title = o, .onTap = [f = onTap, o] { f(o); }, .dense = true}));
  }
  BoxDecoration d;
  d.color = t.colorScheme.surfaceContainer;
  d.borderRadius = BorderRadius::circular(4);
  d.boxShadow = elevationShadows(t, t.menuTheme.elevation);
  return make<DecoratedBox>(
      d, make<Column>(std::move(items), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                    .mainAxisSize = MainAxisSize::min}));
}

namespace {

class AutocompleteState final : public State<Autocomplete> {
  void initState() override {
    // The caller's controller is shared if there is one; choose and current then work on the same
    // text as the field.
    controller_ = widget().options.field.controller ? widget().options.field.controller
                                                    : std::make_shared<TextEditingController>();
  }
  void choose(const std::string& option) {
    // Set before the text, so that a change report for this same text compares equal in onChanged
    // and leaves the list closed.
    chosen_ = option;
    controller_->setText(option);
    setState([&] { open_ = false; });
    if (widget().options.onSelected) widget().options.onSelected(option);
  }
  WidgetPtr build(BuildContext&) override {
    TextFieldOptions f = widget().options.field;
    f.controller = controller_;
    // Taken out before the field is replaced, so the wrapper calls the caller's handler and not
    // itself.
    auto user = f.onChanged;
    f.onChanged = [this, user](const std::string& text) {
      // After choosing "Oslo", typing "Osl" opens the list and typing "Oslo" again closes it.
      setState([&] { open_ = text != chosen_; });
      if (user) user(text);
    };
    auto submitted = f.onSubmitted;
    f.onSubmitted = [this, submitted](const std::string& text) {
      std::vector<std::string> options = current();
      // With suggestions open, submitting picks the first one and the caller's onSubmitted is not
      // run; onSelected reports it instead.
      if (open_ && !options.empty()) {
        choose(options.front());
      } else if (submitted) {
        submitted(text);
      }
    };
    WidgetList column{make<TextField>(std::move(f))};
    std::vector<std::string> options = open_ ? current() : std::vector<std::string>{};
    if (!options.empty())
      column.push_back(make<AutocompleteOptionsList>(options, [this](const std::string& o) { choose(o); }));
    return make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                       .mainAxisSize = MainAxisSize::min});
  }
  std::vector<std::string> current() const {
    if (!widget().options.optionsBuilder) return {};
    std::vector<std::string> all = widget().options.optionsBuilder(controller_->text());
    // Keeps the builder's order: of 20 suggestions and a limit of 8, the first 8 remain.
    if (all.size() > widget().options.maxOptions) all.resize(widget().options.maxOptions);
    return all;
  }
  std::shared_ptr<TextEditingController> controller_;
  std::string chosen_;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<StateBase> Autocomplete::createState() const {
  return std::make_unique<AutocompleteState>();
}

}  // namespace kit::ui::material
