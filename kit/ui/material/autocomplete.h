// Autocomplete: a text field that suggests options for what was typed; choosing one fills the field.
//
//   make<Autocomplete>(AutocompleteOptions{
//       .optionsBuilder = [&](const std::string& typed) { return citiesStartingWith(typed); },
//       .onSelected = [this](const std::string& city) { ... }})
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/material/text_field.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

struct AutocompleteOptions {
  // The suggestions for the field's text (empty: none shown).
  std::function<std::vector<std::string>(const std::string&)> optionsBuilder{};
  std::function<void(const std::string&)> onSelected{};
  TextFieldOptions field{};
  std::size_t maxOptions = 8;
};

class Autocomplete final : public StatefulWidget {
 public:
  explicit Autocomplete(AutocompleteOptions options) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const AutocompleteOptions options;
};

// The list of suggestions under an autocomplete field.
class AutocompleteOptionsList final : public StatelessWidget {
 public:
  AutocompleteOptionsList(std::vector<std::string> options, std::function<void(const std::string&)> onTap)
      : options(std::move(options)), onTap(std::move(onTap)) {}
  WidgetPtr build(BuildContext& context) const override;
  const std::vector<std::string> options;
  const std::function<void(const std::string&)> onTap;
};

}  // namespace kit::ui::material
