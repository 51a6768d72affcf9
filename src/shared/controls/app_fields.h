// The shared controls' inputs: AppTextField (an outlined, filled form field that submits or moves on when
// the input is completed and revalidates its error in a new language), AppSearchField (reports every
// change at once) and AppDropdown (a dense form drop-down).
//
//   make<AppTextField>(AppTextFieldOptions{.controller = name, .label = "Nazwa", .validator = required});
//   make<AppSearchField>("Szukaj", [this](const std::string& q) { filter(q); });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/state.h"

namespace talvaris::shared::controls {

struct AppTextFieldOptions {
  std::shared_ptr<kit::ui::TextEditingController> controller{};
  std::string label{};
  std::string hint{};
  kit::ui::material::Validator validator{};
  kit::ui::TextInputType keyboardType = kit::ui::TextInputType::text;
  bool obscureText = false;
  std::string prefixIcon{};
  kit::ui::WidgetPtr suffixIconButton{};
  int maxLines = 1;
  int minLines = 1;  // the height it starts with, up to maxLines
  bool readOnly = false;
  kit::ui::material::TextInputAction textInputAction = kit::ui::material::TextInputAction::next;
  std::function<void(const std::string&)> onChanged{};
  std::function<void(const std::string&)> onSubmitted{};
  std::string semanticsIdentifier{};
};

class AppTextField final : public kit::ui::StatefulWidget {
 public:
  explicit AppTextField(AppTextFieldOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const AppTextFieldOptions options;
};

// A dense field 400 wide with a search icon; every edit calls `onChanged` at once.
class AppSearchField final : public kit::ui::StatelessWidget {
 public:
  AppSearchField(std::string hint, std::function<void(const std::string&)> onChanged)
      : hint(std::move(hint)), onChanged(std::move(onChanged)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string hint;
  const std::function<void(const std::string&)> onChanged;
};

// The dense decoration with the label the drop-down uses.
kit::ui::material::InputDecoration appDropdownDecoration(const std::string& label);
// `child` under the theme with outlined (unfilled) inputs of radius 12.
kit::ui::WidgetPtr withOutlinedInputs(kit::ui::BuildContext& context, kit::ui::WidgetPtr child);

template <class T>
struct AppDropdownOptions {
  std::string label{};
  std::vector<kit::ui::material::DropdownMenuItem<T>> items{};
  std::optional<T> initialValue{};
  std::function<void(const T&)> onChanged{};
  std::function<std::optional<std::string>(const std::optional<T>&)> validator{};
  std::string semanticsIdentifier{};
};

template <class T>
class AppDropdown final : public kit::ui::StatelessWidget {
 public:
  explicit AppDropdown(AppDropdownOptions<T> options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override {
    return withOutlinedInputs(context,
                              kit::ui::make<kit::ui::material::DropdownButtonFormField<T>>(
                                  kit::ui::material::DropdownFormFieldOptions<T>{
                                      .dropdown = {.items = options.items,
                                                   .value = options.initialValue,
                                                   .onChanged = options.onChanged,
                                                   .decoration = appDropdownDecoration(options.label),
                                                   .semanticsIdentifier = options.semanticsIdentifier},
                                      .validator = options.validator}));
  }
  const AppDropdownOptions<T> options;
};

}  // namespace talvaris::shared::controls
