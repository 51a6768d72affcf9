// kit::FilePicker: the platform's open and save dialogs, bound in kit/qt over QFileDialog and faked in
// kit/os/testing/fake_file_picker.h. An opened file gives its name, its size and its bytes as a stream.
//
//   kit::OpenFileOptions pdf{.filters = {{"PDF", {"pdf"}}}};
//   std::optional<kit::PickedFile> file = co_await picker.pickFileToOpen(std::move(pdf));
//   if (file) { kit::Subscription s = file->openRead().listen([](const std::string& chunk) { ... }); }
//   std::vector<kit::PickedFile> several = co_await picker.pickFilesToOpen(std::move(options));
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/stream.h"

namespace kit {

// One entry of a dialog's type list: "Obrazy" with {"png", "jpg"} (extensions without the dot).
struct FileTypeFilter {
  std::string label;
  std::vector<std::string> extensions;
  friend bool operator==(const FileTypeFilter&, const FileTypeFilter&) = default;
};

struct OpenFileOptions {
  std::string title{};
  std::vector<FileTypeFilter> filters{};  // empty: every file
  friend bool operator==(const OpenFileOptions&, const OpenFileOptions&) = default;
};

struct SaveFileOptions {
  std::string title{};
  std::string suggestedName{};  // "raport.pdf"
  std::vector<FileTypeFilter> filters{};
  friend bool operator==(const SaveFileOptions&, const SaveFileOptions&) = default;
};

// A file the user chose to open. `openRead` starts a new read each time it is called: a single-subscription
// stream of chunks (bytes) that ends after the last one or fails with the read error.
struct PickedFile {
  std::string name;  // the file name without its folder
  std::uint64_t size = 0;
  std::function<Stream<std::string>()> openRead;
};

class FilePicker {
 public:
  virtual ~FilePicker() = default;

  // None when the user cancels.
  virtual Future<std::optional<PickedFile>> pickFileToOpen(OpenFileOptions options) = 0;
  // Several files in the order chosen; empty when the user cancels.
  virtual Future<std::vector<PickedFile>> pickFilesToOpen(OpenFileOptions options) = 0;
  // Asks where to save and writes `contents` there (all or nothing); the chosen file name without its
  // folder, or none when the user cancels. Fails when the file cannot be written.
  virtual Future<std::optional<std::string>> saveFile(SaveFileOptions options, std::string contents) = 0;
};

}  // namespace kit
