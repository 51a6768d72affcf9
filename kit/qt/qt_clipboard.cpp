// Plain text on the system clipboard through QClipboard.
#include "kit/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "kit/core/errors.h"

namespace kit::qt {

namespace {
// Reads and writes the clipboard during the call and returns futures that are already settled.
// clipboard() throws when there is no GUI application, and both operations catch that and hand it
// back as a failed future.
QClipboard& clipboard() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    throw StateError("the clipboard needs a QGuiApplication");
  }
  return *QGuiApplication::clipboard();
}
}  // namespace

Future<std::optional<std::string>> QtClipboard::getText() {
  try {
    const QMimeData* data = clipboard().mimeData();
    // Content without text, such as an image, reads as nullopt and not as a failure.
    if (!data || !data->hasText()) return Future<std::optional<std::string>>::ready(std::nullopt);
    return Future<std::optional<std::string>>::ready(data->text().toStdString());
  } catch (...) {
    return Future<std::optional<std::string>>::failed(std::current_exception());
  }
}

Future<void> QtClipboard::setText(const std::string& text) {
  try {
    clipboard().setText(QString::fromStdString(text));
    return Future<void>::ready();
  } catch (...) {
    return Future<void>::failed(std::current_exception());
  }
}

}  // namespace kit::qt
