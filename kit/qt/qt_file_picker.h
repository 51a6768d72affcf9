// kit's file picker over QFileDialog (opened window-modal, answered through signals, so kit's loop keeps
// running), and the chunked reading of local files it gives.
//
//   kit::qt::QtFilePicker picker(mainWindow);
//   kit::OpenFileOptions csv{.filters = {{"CSV", {"csv"}}}};
//   std::optional<kit::PickedFile> file = co_await picker.pickFileToOpen(std::move(csv));
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "kit/os/file_picker.h"

class QObject;
class QWidget;

namespace kit::qt {

// The dialogs' name filter lines: "Obrazy (*.png *.jpg)".
std::vector<std::string> toNameFilters(const std::vector<FileTypeFilter>& filters);

// A local file as a PickedFile; kit::StateError when it cannot be read. Each openRead reads the file anew in
// chunks of `chunkSize` bytes, one chunk per task of the current kit loop; a read error fails the stream.
PickedFile pickedLocalFile(const std::string& path, std::size_t chunkSize = 64 * 1024);

// Writes `contents` to `path` all or nothing (an existing file stays as it was when writing fails); a
// kit::StateError on failure.
void writeFileAtomically(const std::string& path, const std::string& contents);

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

 private:
  QWidget* parent_;
  std::unique_ptr<QObject> context_;
};

}  // namespace kit::qt
