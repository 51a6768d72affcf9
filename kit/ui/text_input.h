// What a text input tells the host and applies to its edits: the keyboard kind and input formatters, rules
// that decide what of an edit stays before it lands in the controller (EditableText runs them on every
// edit, from the host or a tester).
//
//   EditableTextOptions{.keyboardType = TextInputType::number, .inputFormatters = {keepDigits}}
#pragma once

#include <functional>
#include <vector>

#include "kit/ui/text_editing.h"

namespace kit::ui {

// The keyboard (and input method hints) the host offers; multiline also lets Enter break lines.
enum class TextInputType { text, multiline, number, decimal, phone, emailAddress, url, visiblePassword };

// Gets the value before the edit and the edited value; returns the value to keep.
using TextInputFormatter =
    std::function<TextEditingValue(const TextEditingValue& oldValue, const TextEditingValue& newValue)>;

// Runs `formatters` in order.
TextEditingValue applyFormatters(const std::vector<TextInputFormatter>& formatters,
                                 const TextEditingValue& oldValue, TextEditingValue newValue);

}  // namespace kit::ui
