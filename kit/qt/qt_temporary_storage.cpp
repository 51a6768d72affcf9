// Temporary folders and files made by QTemporaryDir and QTemporaryFile.
#include "kit/qt/qt_temporary_storage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <filesystem>
#include <string>
#include <system_error>

#include "kit/core/errors.h"

namespace kit::qt {

namespace {

class QtTemporaryDirectory final : public TemporaryDirectory {
 public:
  explicit QtTemporaryDirectory(const QString& pattern) : dir_(pattern) {
    if (!dir_.isValid())
      throw StateError("cannot create a temporary folder: " + dir_.errorString().toStdString());
    path_ = dir_.path().toStdString();
  }
  const std::string& path() const override { return path_; }
  void keep() override { dir_.setAutoRemove(false); }

 private:
  QTemporaryDir dir_;  // removes the folder with its contents when destroyed
  std::string path_;
};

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

// Only the file name part of a pattern: a prefix or suffix never moves the entry out of its folder.
QString safeNamePart(const std::string& part) {
  QString name = QString::fromStdString(part);
  name.replace('/', '_').replace('\\', '_');
  return name;
}

}  // namespace

QtTemporaryStorage::QtTemporaryStorage(std::string baseFolder) : baseFolder_(std::move(baseFolder)) {}

QString QtTemporaryStorage::base() const {
  return baseFolder_.empty() ? QDir::tempPath() : QString::fromStdString(baseFolder_);
}

std::unique_ptr<TemporaryDirectory> QtTemporaryStorage::createDirectory(const std::string& prefix) {
  return std::make_unique<QtTemporaryDirectory>(base() + "/" + safeNamePart(prefix) + "-XXXXXX");
}

std::unique_ptr<TemporaryFile> QtTemporaryStorage::createFile(const std::string& suffix) {
  return std::make_unique<QtTemporaryFileEntry>(base() + "/kit-XXXXXX" + safeNamePart(suffix));
}

std::size_t QtTemporaryStorage::removeLeftovers(const std::string& prefix) {
  // The prefix is matched as it is written (a name filter would read "*" or "[" in it as a pattern), on the
  // names the folder's listing gives: the system's temporary folder holds hundreds of entries, and this
  // runs at every start.
  const QByteArray start = (safeNamePart(prefix) + "-").toUtf8();
  const std::u8string wanted(reinterpret_cast<const char8_t*>(start.constData()),
                             static_cast<std::size_t>(start.size()));
  std::error_code error;
  std::filesystem::directory_iterator it(std::filesystem::path(base().toStdU16String()), error);
  std::size_t removed = 0;
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::filesystem::directory_entry& entry = *it;
    if (!entry.path().filename().u8string().starts_with(wanted)) continue;
    // A symbolic link is left alone, and so is what lies behind it; what cannot be removed (a file in
    // use) stays.
    std::error_code type;
    if (entry.is_symlink(type) || !entry.is_directory(type)) continue;
    if (QDir(QString::fromStdU16String(entry.path().u16string())).removeRecursively()) ++removed;
  }
  return removed;
}

}  // namespace kit::qt
