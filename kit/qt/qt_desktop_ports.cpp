// The URL launcher, the clipboard and temporary storage over Qt.
#include "kit/qt/qt_desktop_ports.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include "kit/core/errors.h"

namespace kit::qt {

namespace {

// Puts Qt's desktop services behind kit's interfaces. The launcher and the clipboard report
// failures through the future they return, while temporary storage throws StateError from the
// create call. createDirectory() and createFile() build a name pattern, and the object they return
// owns the Qt entry, which is removed when that object is destroyed.
class QtTemporaryDirectory final : public TemporaryDirectory {
 public:
  explicit QtTemporaryDirectory(const QString& pattern) : dir_(pattern) {
    if (!dir_.isValid())
      throw StateError("cannot create a temporary folder: " + dir_.errorString().toStdString());
    path_ = dir_.path().toStdString();
  }
  const std::string& path() const override { return path_; }

 private:
  QTemporaryDir dir_;  // removes the folder with its contents when destroyed
  std::string path_;
};

// Creates the file on disk right away. The path is copied after open(), because Qt fills in the
// XXXXXX of the pattern only then.
class QtTemporaryFileEntry final : public TemporaryFile {
 public:
  explicit QtTemporaryFileEntry(const QString& pattern) : file_(pattern) {
    if (!file_.open())
      throw StateError("cannot create a temporary file: " + file_.errorString().toStdString());
    path_ = file_.fileName().toStdString();
    // Closed, so that other code can open it by its path; QTemporaryFile still removes it.
    file_.close();
  }
  const std::string& path() const override { return path_; }

 private:
  QTemporaryFile file_;
  std::string path_;
};

// qobject_cast gives null both for a missing application and for a plain QCoreApplication, so
// either one throws here.
QClipboard& clipboard() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    throw StateError("the clipboard needs a QGuiApplication");
  }
  return *QGuiApplication::clipboard();
}

// Only the file name part of a pattern: a prefix or suffix never moves the entry out of its folder.
QString safeNamePart(const std::string& part) {
  QString name = QString::fromStdString(part);
  // Both separators are replaced on every platform: "../a\b" becomes ".._a_b".
  name.replace('/', '_').replace('\\', '_');
  return name;
}

}  // namespace

Future<bool> QtUrlLauncher::launch(const std::string& url, LaunchTarget) {
  if (!isLaunchableUrl(url)) {
    return Future<bool>::failed(std::make_exception_ptr(ArgumentError("not an address to launch: " + url)));
  }
  // StrictMode refuses malformed addresses that Qt's tolerant parser would try to repair.
  QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  if (!parsed.isValid()) {
    return Future<bool>::failed(std::make_exception_ptr(ArgumentError("not an address to launch: " + url)));
  }
  // The bool is Qt's answer to the request to open the address, not a sign that a page has loaded.
  return Future<bool>::ready(QDesktopServices::openUrl(parsed));
}

Future<std::optional<std::string>> QtClipboard::getText() {
  try {
    const QMimeData* data = clipboard().mimeData();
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

QtTemporaryStorage::QtTemporaryStorage(std::string baseFolder) : baseFolder_(std::move(baseFolder)) {}

std::unique_ptr<TemporaryDirectory> QtTemporaryStorage::createDirectory(const std::string& prefix) {
  QString base = baseFolder_.empty() ? QDir::tempPath() : QString::fromStdString(baseFolder_);
  // With the prefix "export" and /tmp as the base this gives /tmp/export-XXXXXX, and Qt replaces
  // the six letters with a unique part.
  return std::make_unique<QtTemporaryDirectory>(base + "/" + safeNamePart(prefix) + "-XXXXXX");
}

std::unique_ptr<TemporaryFile> QtTemporaryStorage::createFile(const std::string& suffix) {
  QString base = baseFolder_.empty() ? QDir::tempPath() : QString::fromStdString(baseFolder_);
  // The suffix follows the unique part, so an extension stays at the end: ".pdf" gives
  // kit-XXXXXX.pdf.
  return std::make_unique<QtTemporaryFileEntry>(base + "/kit-XXXXXX" + safeNamePart(suffix));
}

}  // namespace kit::qt
