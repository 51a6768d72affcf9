// Text fields: TextField (controller, focus node, decoration, formatters, max length, obscure, multi-line)
// and TextFormField (a text field inside a Form, with validator, save and reset).
//
//   make<TextFormField>(TextFormFieldOptions{
//       .field = {.decoration = {.labelText = "E-mail", .prefixIcon = "mail"},
//                 .keyboardType = TextInputType::emailAddress},
//       .validator = [](const std::string& v) -> std::optional<std::string> {
//         if (v.empty()) return "Pole wymagane"; return std::nullopt; }})
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/paint/text_style.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/text_input_formatter.h"
#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"

namespace kit::ui {
class FocusNode;
}

namespace kit::ui::material {

struct InputDecoration {
  std::string labelText{};
  std::string hintText{};
  std::string helperText{};
  std::optional<std::string> errorText{};    // set: the field shows it in the error colour
  int hintMaxLines = 1;                      // the hint's lines; a longer hint ends in an ellipsis
  int errorMaxLines = 0;                     // the error's lines (0: all); a longer error ends in an ellipsis
  std::optional<std::string> counterText{};  // set: replaces the "n/max" counter ("" hides it)
  std::string prefixIcon{};                  // icon names of the Material set
  WidgetPtr suffixIcon{};                    // e.g. an IconButton that clears or reveals
  std::string prefixText{};                  // shown before the value, a small gap apart ("PLN", not "PLN ")
  std::string suffixText{};                  // shown after the value, a small gap apart
  std::optional<bool> filled{};              // unset: the theme's
  std::optional<Color> fillColor{};
  bool isDense = false;
};

enum class TextInputAction { done, next, search, send, newline };

struct TextFieldOptions {
  std::shared_ptr<TextEditingController> controller{};  // none: the field keeps its own
  std::shared_ptr<FocusNode> focusNode{};
  InputDecoration decoration{};
  TextInputType keyboardType = TextInputType::text;  // passed to the host; multiline: several lines
  TextInputAction textInputAction = TextInputAction::done;
  std::optional<TextStyle> style{};
  bool obscureText = false;
  bool readOnly = false;
  bool enabled = true;
  bool autofocus = false;
  int maxLines = 1;  // 0: unlimited
  int minLines = 1;
  std::optional<int> maxLength{};  // counted in UTF-16 code units, shown as "n/max"
  bool maxLengthEnforced = true;   // false: longer text is kept and the counter turns to the error colour
  std::vector<TextInputFormatter> inputFormatters{};  // run on every edit (host, tester), before onChanged
  std::function<void(const std::string&)> onChanged{};
  std::function<void(const std::string&)> onSubmitted{};
  std::function<void()> onTap{};
  std::string semanticsIdentifier{};
};

class TextField final : public StatefulWidget {
 public:
  explicit TextField(TextFieldOptions options = {}) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const TextFieldOptions options;
};

using Validator = std::function<std::optional<std::string>(const std::string&)>;

struct TextFormFieldOptions {
  TextFieldOptions field{};
  std::string initialValue{};  // used when `field.controller` is unset
  Validator validator{};
  std::function<void(const std::string&)> onSaved{};
  AutovalidateMode autovalidateMode = AutovalidateMode::disabled;
  std::shared_ptr<FormFieldLink> link{};  // set: points at this field while it is mounted
};

class TextFormField final : public StatefulWidget {
 public:
  explicit TextFormField(TextFormFieldOptions options = {}) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const TextFormFieldOptions options;
};

// The decorated box of an input (label, prefix and suffix, border by state, helper or error, counter)
// around `input`; text fields and dropdowns share it.
struct InputFrameState {
  bool focused = false;
  bool enabled = true;
  bool empty = true;
  std::optional<std::string> counter{};
  bool counterError = false;
};
WidgetPtr inputFrame(BuildContext& context, const InputDecoration& decoration, const InputFrameState& state,
                     WidgetPtr input);

}  // namespace kit::ui::material
