// The text editing controller and the running of input formatters.
#include "kit/ui/text_editing.h"

#include "kit/ui/text_input.h"

#include <algorithm>
#include <vector>

namespace kit::ui {

// Keeps a text with its selection, tells listeners about changes and chains formatters over an
// edit. Changes after construction go through setValue, which clamps, compares and then notifies.
TextEditingController::TextEditingController(std::string text) {
  int n = static_cast<int>(text.size());
  value_ = {std::move(text), n, n};
}

void TextEditingController::setText(std::string text) {
  // Read before the move below, which leaves text unspecified.
  int n = static_cast<int>(text.size());
  setValue({std::move(text), n, n});
}

void TextEditingController::setValue(TextEditingValue v) {
  int n = static_cast<int>(v.text.size());
  v.selectionBase = std::clamp(v.selectionBase, 0, n);
  v.selectionExtent = std::clamp(v.selectionExtent, 0, n);
  // Compared after clamping, so a cursor at 9 in a 5 byte text equals a stored 5 and notifies no
  // one.
  if (v == value_) return;
  value_ = std::move(v);
  notify();
}

TextEditingController::ListenerId TextEditingController::addListener(std::function<void()> l) {
  ListenerId id = next_++;
  listeners_.emplace(id, std::move(l));
  return id;
}

void TextEditingController::removeListener(ListenerId id) {
  listeners_.erase(id);
}

void TextEditingController::notify() {
  // The ids are copied because a listener may change the map: one added now waits for the next
  // change, one removed before its turn is skipped.
  std::vector<ListenerId> ids;
  for (const auto& [id, l] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = listeners_.find(id);
    if (it != listeners_.end()) it->second();
  }
}

TextEditingValue applyFormatters(const std::vector<TextInputFormatter>& formatters,
                                 const TextEditingValue& oldValue, TextEditingValue newValue) {
  // Each formatter gets the same oldValue but the result of the formatter before it.
  for (const auto& f : formatters) newValue = f(oldValue, newValue);
  return newValue;
}

}  // namespace kit::ui
