// kit's file picker over QFileDialog (opened window-modal, answered through signals, so kit's loop keeps
// running), and the chunked reading of local files it gives.
//
//   kit::qt::QtFilePicker picker(mainWindow);
//   kit::OpenFileOptions csv{.filters = {{"CSV", {"csv"}}}};
//   std::optional<kit::PickedFile> file = co_await picker.pickFileToOpen(std::move(csv));
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/os/file_picker.h"

class QObject;
class QWidget;

namespace kit::qt {

// The dialogs' name filter lines: "Obrazy (*.png *.jpg)".
std::vector<std::string> toNameFilters(const std::vector<FileTypeFilter>& filters);

// The filters a save dialog offers: the caller's, else the suggested name's type ("raport.pdf": "PDF
// (*.pdf)"), so a dialog never falls back to every file while it knows the file's type.
std::vector<FileTypeFilter> saveDialogFilters(const SaveFileOptions& options);
// Where a save dialog starts: the documents folder when it is a folder, else the home folder.
std::string saveDialogFolder(const std::string& documents, const std::string& home);

// A local file as a PickedFile; kit::StateError when it cannot be read. Each openRead reads the file anew in
// chunks of `chunkSize` bytes, one chunk per task of the current kit loop; a read error fails the stream.
PickedFile pickedLocalFile(const std::string& path, std::size_t chunkSize = 64 * 1024);

// Writes `contents` to `path` all or nothing (an existing file stays as it was when writing fails); a
// kit::StateError on failure.
void writeFileAtomically(const std::string& path, const std::string& contents);

// Loads Qt's own translations of `languageCode` ("pl", "de"; Qt's "qtbase_<code>" and "qt_<code>" from
// `folder`, Qt's translations folder when empty) in place of the ones loaded before, so Qt's dialogs speak
// the session's language; any other language, or files that are missing, leaves Qt's English. True when a
// translation was loaded. Qt's default locale follows (English for any other language).
bool useQtTranslations(const std::string& languageCode, const std::string& folder = {});

// The platform theme that gives Qt the desktop's own file dialogs through the desktop portal
// ("xdgdesktopportal"; Qt's own dialog where no portal answers): none when one is already chosen (`chosen`:
// QT_QPA_PLATFORMTHEME) or no desktop session runs (`desktop`: XDG_CURRENT_DESKTOP, `bus`:
// DBUS_SESSION_BUS_ADDRESS).
std::optional<std::string> nativeDialogPlatformTheme(const char* chosen, const char* desktop,
                                                     const char* bus);

class QtFilePicker final : public FilePicker {
 public:
  // The dialogs are modal to `parent` (none: application-modal). Dialogs still open when the picker goes are
  // closed and their requests fail with kit::CancelledError.
  explicit QtFilePicker(QWidget* parent = nullptr);
  ~QtFilePicker() override;
  QtFilePicker(const QtFilePicker&) = delete;
  QtFilePicker& operator=(const QtFilePicker&) = delete;

  Future<std::optional<PickedFile>> pickFileToOpen(OpenFileOptions options) override;
  Future<std::vector<PickedFile>> pickFilesToOpen(OpenFileOptions options) override;
  Future<std::optional<std::string>> saveFile(SaveFileOptions options, std::string contents) override;
  // Asked before each dialog for the language it speaks (useQtTranslations); none: Qt's as loaded.
  void setLanguage(std::function<std::string()> language) { language_ = std::move(language); }

 private:
  void translate() const;
  QWidget* parent_;
  std::unique_ptr<QObject> context_;
  std::function<std::string()> language_;
};

}  // namespace kit::qt
