// Native text inputs in step with kit's controllers.
#include "kit/qt/qt_text_input.h"

#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QWidget>
#include <algorithm>

#include "kit/qt/qt_fonts.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/text_input.h"

namespace kit::qt {

namespace {

// QLineEdit keeps its text this far inside its contents on both sides; kit's layout puts text at the box's
// edge, so the text margins take it back.
constexpr int kLineEditTextInset = 2;

// UTF-8 byte offsets of kit's values and UTF-16 positions of Qt's widgets.
int toQtPosition(const std::string& text, int byteOffset) {
  auto n = static_cast<qsizetype>(std::clamp<long>(byteOffset, 0, static_cast<long>(text.size())));
  return static_cast<int>(QString::fromUtf8(text.data(), n).size());
}

int toKitOffset(const QString& text, int position) {
  return static_cast<int>(
      text.left(std::clamp<int>(position, 0, static_cast<int>(text.size()))).toUtf8().size());
}

QColor textInputQColor(ui::Color c) {
  return QColor(c.red(), c.green(), c.blue(), c.alpha());
}

// The input method hints of a keyboard kind; a text area always takes several lines.
Qt::InputMethodHints inputMethodHints(ui::TextInputType type, bool multiLine, bool obscure) {
  using ui::TextInputType;
  Qt::InputMethodHints hints = Qt::ImhNone;
  switch (type) {
    case TextInputType::text:
      break;
    case TextInputType::multiline:
      hints = Qt::ImhMultiLine;
      break;
    case TextInputType::number:
      hints = Qt::ImhDigitsOnly;
      break;
    case TextInputType::decimal:
      hints = Qt::ImhFormattedNumbersOnly;
      break;
    case TextInputType::phone:
      hints = Qt::ImhDialableCharactersOnly;
      break;
    case TextInputType::emailAddress:
      hints = Qt::ImhEmailCharactersOnly;
      break;
    case TextInputType::url:
      hints = Qt::ImhUrlCharactersOnly;
      break;
    case TextInputType::visiblePassword:
      hints = Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
      break;
  }
  if (multiLine) hints |= Qt::ImhMultiLine;
  // What QLineEdit's password mode asks for, kept here as the hints are set after the echo mode.
  if (obscure)
    hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
  return hints;
}

}  // namespace

QtTextInput::QtTextInput(bool multiLine, QWidget* parent, QWidget& keyboardHome, Edited edited)
    : keyboardHome_(keyboardHome), edited_(std::move(edited)), signals_(std::make_unique<QObject>()) {
  // Made in the application's font: the fonts are loaded first.
  ensureApplicationFonts();
  QObject* context = signals_.get();
  if (multiLine) {
    area_ = new QPlainTextEdit(parent);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->document()->setDocumentMargin(0);
    area_->setTabChangesFocus(true);
    area_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // as the measurer breaks
    area_->viewport()->setAutoFillBackground(false);
    // The lines wrap, so there is nothing beside them to scroll to; yet the caret after a space that ends a
    // full line lies past the edge, and following it would cut the start off every line.
    QScrollBar* across = area_->horizontalScrollBar();
    QObject::connect(across, &QScrollBar::valueChanged, context, [across](int value) {
      if (value != 0) across->setValue(0);
    });
    QObject::connect(area_, &QPlainTextEdit::textChanged, context, [this] { changed(); });
    QObject::connect(area_, &QPlainTextEdit::cursorPositionChanged, context, [this] { changed(); });
    QObject::connect(area_, &QPlainTextEdit::selectionChanged, context, [this] { changed(); });
  } else {
    line_ = new QLineEdit(parent);
    line_->setFrame(false);
    line_->setTextMargins(-kLineEditTextInset, 0, -kLineEditTextInset, 0);
    QObject::connect(line_, &QLineEdit::textEdited, context, [this] { changed(); });
    QObject::connect(line_, &QLineEdit::cursorPositionChanged, context, [this] { changed(); });
    QObject::connect(line_, &QLineEdit::selectionChanged, context, [this] { changed(); });
  }
  widget()->setFocusPolicy(Qt::ClickFocus);
  widget()->setAttribute(Qt::WA_InputMethodEnabled);
}

QtTextInput::~QtTextInput() = default;

QWidget* QtTextInput::widget() const {
  return line_ ? static_cast<QWidget*>(line_) : area_;
}

QWidget* QtTextInput::pointerTarget() const {
  return line_ ? static_cast<QWidget*>(line_) : area_->viewport();
}

void QtTextInput::apply(const ui::RenderEditableText& box) {
  const ui::EditableTextOptions& o = box.options();
  QWidget* w = widget();
  QFont font = toQFont(o.style);
  if (w->font() != font) w->setFont(font);
  QPalette palette = w->palette();
  QColor text = textInputQColor(o.style.color);
  if (palette.color(QPalette::Text) != text || palette.color(QPalette::Base) != QColor(Qt::transparent)) {
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, Qt::transparent);
    w->setPalette(palette);
  }
  if (w->isEnabled() != o.enabled) w->setEnabled(o.enabled);
  if (line_) {
    if (line_->isReadOnly() != o.readOnly) line_->setReadOnly(o.readOnly);
    QLineEdit::EchoMode echo = o.obscure ? QLineEdit::Password : QLineEdit::Normal;
    if (line_->echoMode() != echo) line_->setEchoMode(echo);
  } else if (area_->isReadOnly() != o.readOnly) {
    area_->setReadOnly(o.readOnly);
  }
  Qt::InputMethodHints hints = inputMethodHints(o.keyboardType, area_ != nullptr, line_ && o.obscure);
  if (w->inputMethodHints() != hints) w->setInputMethodHints(hints);
  const ui::TextEditingValue& wanted = box.controller().value();
  if (!(wanted == known_) || !(value() == wanted)) show(wanted);
  // Focus follows kit's changes only, so that an input whose control has no focus node keeps a click's.
  if (o.focused != focused_) {
    focused_ = o.focused;
    if (focused_) {
      w->setFocus(Qt::OtherFocusReason);
    } else if (w->hasFocus() || keyboardHome_.focusWidget() == w) {
      keyboardHome_.setFocus(Qt::OtherFocusReason);
    }
  }
}

ui::TextEditingValue QtTextInput::value() const {
  QString text;
  int anchor = 0, cursor = 0;
  if (line_) {
    text = line_->text();
    cursor = line_->cursorPosition();
    anchor = cursor;
    if (line_->hasSelectedText()) {
      int start = line_->selectionStart(), end = line_->selectionEnd();
      anchor = cursor == start ? end : start;
    }
  } else {
    text = area_->toPlainText();
    QTextCursor c = area_->textCursor();
    anchor = c.anchor();
    cursor = c.position();
  }
  ui::TextEditingValue v;
  v.text = text.toStdString();
  v.selectionBase = toKitOffset(text, anchor);
  v.selectionExtent = toKitOffset(text, cursor);
  return v;
}

void QtTextInput::show(const ui::TextEditingValue& value) {
  syncing_ = true;
  QString text = QString::fromStdString(value.text);
  int base = toQtPosition(value.text, value.selectionBase);
  int extent = toQtPosition(value.text, value.selectionExtent);
  if (line_) {
    if (line_->text() != text) line_->setText(text);
    if (base == extent) {
      line_->setCursorPosition(extent);
    } else {
      line_->setSelection(base, extent - base);
    }
  } else {
    if (area_->toPlainText() != text) area_->setPlainText(text);
    QTextCursor c = area_->textCursor();
    c.setPosition(base);
    c.setPosition(extent, QTextCursor::KeepAnchor);
    area_->setTextCursor(c);
  }
  known_ = value;
  syncing_ = false;
}

// The user edited or moved the cursor: kit's controller takes the widget's value.
void QtTextInput::changed() {
  if (syncing_) return;
  ui::TextEditingValue v = value();
  if (v == known_) return;
  known_ = v;
  if (edited_) edited_(v);
}

}  // namespace kit::qt
