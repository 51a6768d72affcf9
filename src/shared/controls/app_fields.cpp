// AppTextField, AppSearchField and the drop-down's decoration.
#include "src/shared/controls/app_fields.h"

#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/ui_root.h"
#include "src/l10n/localization_scope.h"

namespace talvaris::shared::controls {

namespace {

using namespace kit::ui::widget_names;

// Wraps the material form field in a local theme that gives it the application's look, and adds
// two behaviours. Submitting a single-line field runs the caller's action or else moves the focus
// on, and a visible error is rebuilt when the language changes. The link object connects this
// state with the inner field, so that the language check can ask for its error and validate it
// again.
class AppTextFieldState final : public kit::ui::State<AppTextField> {
  // The first call just records the language, as there is no earlier one to compare with. Later
  // calls schedule work when the language differs and an error is showing.
  void didChangeDependencies() override {
    std::optional<std::string> language = scopeLanguageCode(context());
    if (seenLanguage_ && language != *seenLanguage_ && link_->field && link_->field->hasError()) {
      // The error text comes from the validator in the scope's language: rebuild it after the frame, if
      // the field still shows one and the language stayed.
      kit::ui::frameSchedulerOf(context()).addPostFrameCallback(
          [this, alive = alive_.get(), language](kit::Duration) {
            // The state may have been disposed before the frame ended. This test must come first,
            // because the lines after it use members.
            if (!alive) return;
            // If the language has changed again in the meantime, this callback steps back, as that
            // change has had its own check.
            if (scopeLanguageCode(context()) != language) return;
            if (link_->field && link_->field->hasError()) link_->field->validate();
          });
    }
    seenLanguage_ = language;
  }

  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const AppTextFieldOptions& o = widget().options;
    material::TextFieldOptions field{
        .controller = o.controller,
        .decoration = {.labelText = o.label,
                       .hintText = o.hint,
                       .hintMaxLines = 4,
                       .errorMaxLines = 8,
                       .prefixIcon = o.prefixIcon,
                       .suffixIcon = o.suffixIconButton},
        .keyboardType = o.keyboardType,
        // Focus moves here, not in the field, so that a submit action replaces it.
        .textInputAction = o.textInputAction == material::TextInputAction::next
                               ? material::TextInputAction::done
                               : o.textInputAction,
        .obscureText = o.obscureText,
        .readOnly = o.readOnly,
        .maxLines = o.maxLines,
        .minLines = o.minLines,
        .onChanged = o.onChanged,
        .semanticsIdentifier = o.semanticsIdentifier};
    // Fields of two or more lines get no submit handler.
    if (o.maxLines < 2) {
      field.onSubmitted = [this](const std::string& text) {
        // Reads the widget's options at submit time and does not capture o, so a rebuilt field
        // uses its current callback and action.
        const AppTextFieldOptions& now = widget().options;
        if (now.onSubmitted) {
          now.onSubmitted(text);
        } else if (now.textInputAction != material::TextInputAction::done) {
          // Reached without a submit action when the requested action is not done, for example
          // next; the original option is tested because the field itself was given done.
          if (kit::ui::FocusManager* focus = kit::ui::FocusManager::of(this->context())) focus->nextFocus();
        }
      };
    }
    const material::ThemeData& theme = material::Theme::of(context);
    // A copy of the theme, so the changes reach this field and not its siblings.
    material::ThemeData local = theme;
    local.inputDecorationTheme.filled = true;
    local.inputDecorationTheme.fillColor = theme.colorScheme.surface;
    local.inputDecorationTheme.contentPadding = kit::ui::EdgeInsets::all(14);
    local.inputDecorationTheme.borderRadius = kit::ui::BorderRadius::circular(12);
    local.inputDecorationTheme.enabledBorder = kit::ui::BorderSide{theme.colorScheme.outlineVariant, 1};
    local.inputDecorationTheme.focusedBorder = kit::ui::BorderSide{theme.colorScheme.primary, 1.5};
    return make<material::Theme>(std::move(local),
                                 make<material::TextFormField>(material::TextFormFieldOptions{
                                     .field = std::move(field), .validator = o.validator, .link = link_}));
  }

  // Kept in the state so that every build hands over the same link.
  std::shared_ptr<material::FormFieldLink> link_ = std::make_shared<material::FormFieldLink>();
  // The outer optional says whether a language was seen yet; the inner one is empty when the scope
  // gives none.
  std::optional<std::optional<std::string>> seenLanguage_;
  kit::WeakFactory<AppTextFieldState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> AppTextField::createState() const {
  return std::make_unique<AppTextFieldState>();
}

// Changes the fill and the corner radius for the child's subtree; the other input settings are
// inherited from the surrounding theme.
WidgetPtr withOutlinedInputs(kit::ui::BuildContext& context, WidgetPtr child) {
  material::ThemeData local = material::Theme::of(context);
  local.inputDecorationTheme.filled = false;
  local.inputDecorationTheme.borderRadius = kit::ui::BorderRadius::circular(12);
  return make<material::Theme>(std::move(local), std::move(child));
}

WidgetPtr AppSearchField::build(kit::ui::BuildContext& context) const {
  return make<kit::ui::SizedBox>(
      400, -1,
      withOutlinedInputs(context,
                         make<material::TextField>(material::TextFieldOptions{
                             .decoration = {.hintText = hint, .prefixIcon = "search", .isDense = true},
                             .onChanged = onChanged})));
}

material::InputDecoration appDropdownDecoration(const std::string& label) {
  return material::InputDecoration{.labelText = label, .isDense = true};
}

}  // namespace talvaris::shared::controls
