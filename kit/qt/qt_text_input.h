// A native text input for kit's text box: a QLineEdit (single line) or a QPlainTextEdit kept in step with
// the box's controller, style, keyboard kind, enabled and read-only state and focus; the user's edits go
// back to kit.
//
//   QtTextInput input(false, parent, surface, [&](const kit::ui::TextEditingValue& v) { edited(v); });
//   input.apply(box);   // after each change of the box
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/text_editing.h"

class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace kit::ui {
class RenderEditableText;
}

namespace kit::qt {

// kit's value is applied only when it differs from what the widget shows, so that the user's cursor and
// selection stay where they are. The widget is a child of `parent` and stays Qt's to delete (with its
// parent, or by the owner); destroying the input only cuts its signals.
class QtTextInput {
 public:
  using Edited = std::function<void(const ui::TextEditingValue&)>;
  // `keyboardHome` takes the keyboard when the input lets it go; `edited` gets the user's edits and cursor
  // moves.
  QtTextInput(bool multiLine, QWidget* parent, QWidget& keyboardHome, Edited edited);
  ~QtTextInput();
  QtTextInput(const QtTextInput&) = delete;
  QtTextInput& operator=(const QtTextInput&) = delete;

  QWidget* widget() const;
  // The widget that gets the mouse (a text area's viewport).
  QWidget* pointerTarget() const;
  bool multiLine() const { return area_ != nullptr; }

  // Takes the box's state: text and selection, style, enabled and read-only, the keyboard kind (as input
  // method hints), focus.
  void apply(const ui::RenderEditableText& box);
  // What the widget shows, in kit's terms (selection offsets in UTF-8 bytes).
  ui::TextEditingValue value() const;

 private:
  void show(const ui::TextEditingValue& value);
  void changed();

  QLineEdit* line_ = nullptr;
  QPlainTextEdit* area_ = nullptr;
  QWidget& keyboardHome_;
  Edited edited_;
  std::unique_ptr<QObject> signals_;  // the context of the widget's connections: gone, they are cut
  bool syncing_ = false;
  bool focused_ = false;
  ui::TextEditingValue known_;
};

}  // namespace kit::qt
