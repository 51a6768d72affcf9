// The value of a text input (text and selection) and the controller that screens and hosts share.
//
//   auto controller = std::make_shared<TextEditingController>("Kowalski");
//   controller->addListener([&] { onChanged(controller->text()); });
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace kit::ui {

// Selection offsets count UTF-8 bytes of `text`; base == extent is a cursor.
struct TextEditingValue {
  std::string text;
  int selectionBase = 0;
  int selectionExtent = 0;
  friend bool operator==(const TextEditingValue&, const TextEditingValue&) = default;
};

class TextEditingController {
 public:
  explicit TextEditingController(std::string text = {});
  const std::string& text() const { return value_.text; }
  const TextEditingValue& value() const { return value_; }
  // Replaces the text and puts the cursor at its end.
  void setText(std::string text);
  void setValue(TextEditingValue value);
  void clear() { setText({}); }

  using ListenerId = std::uint64_t;
  ListenerId addListener(std::function<void()> listener);
  void removeListener(ListenerId id);

 private:
  void notify();
  TextEditingValue value_;
  std::map<ListenerId, std::function<void()>> listeners_;
  ListenerId next_ = 1;
};

}  // namespace kit::ui
