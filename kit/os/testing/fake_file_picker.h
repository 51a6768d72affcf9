// kit::testing::FakeFilePicker: a FilePicker whose dialogs the test answers. A request waits until the test
// answers it (or answers ahead of time); every request's options are recorded, and saved contents kept.
//
//   kit::testing::FakeFilePicker picker;
//   picker.answerOpen(kit::testing::FakeFile{"faktura.pdf", bytes});
//   kit::OpenFileOptions any;
//   auto file = co_await picker.pickFileToOpen(any);   // "faktura.pdf", its size, its bytes in chunks
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/os/file_picker.h"

namespace kit::testing {

struct FakeFile {
  std::string name;
  std::string contents;
};

struct SavedFile {
  SaveFileOptions options;
  std::string name;  // as answered
  std::string contents;
};

class FakeFilePicker final : public FilePicker {
 public:
  Future<std::optional<PickedFile>> pickFileToOpen(OpenFileOptions options) override;
  Future<std::vector<PickedFile>> pickFilesToOpen(OpenFileOptions options) override;
  Future<std::optional<std::string>> saveFile(SaveFileOptions options, std::string contents) override;

  // Answers the oldest waiting open request, or the next one to come; none: the user cancelled.
  void answerOpen(std::optional<FakeFile> file);
  // Answers the oldest waiting request for several files, or the next one; empty: the user cancelled.
  void answerOpenMany(std::vector<FakeFile> files);
  // Answers the oldest waiting save request, or the next one; none: the user cancelled.
  void answerSave(std::optional<std::string> name);
  // Fails the next save as a write error would.
  void failNextSave() { failNextSave_ = true; }

  // Chunk size of the opened files' streams.
  void setChunkSize(std::size_t size) { chunkSize_ = size; }

  const std::vector<OpenFileOptions>& openRequests() const { return openRequests_; }
  const std::vector<OpenFileOptions>& openManyRequests() const { return openManyRequests_; }
  const std::vector<SaveFileOptions>& saveRequests() const { return saveRequests_; }
  const std::vector<SavedFile>& savedFiles() const { return saved_; }
  std::size_t waitingRequests() const {
    return waitingOpens_.size() + waitingSaves_.size() + waitingOpenMany_.size();
  }

 private:
  struct WaitingSave {
    SaveFileOptions options;
    std::string contents;
    Completer<std::optional<std::string>> completer;
  };

  std::optional<PickedFile> toPicked(std::optional<FakeFile> file) const;
  void finishSave(WaitingSave save, std::optional<std::string> name);

  std::vector<OpenFileOptions> openRequests_;
  std::vector<SaveFileOptions> saveRequests_;
  std::vector<SavedFile> saved_;
  std::deque<Completer<std::optional<PickedFile>>> waitingOpens_;
  std::vector<OpenFileOptions> openManyRequests_;
  std::deque<Completer<std::vector<PickedFile>>> waitingOpenMany_;
  std::deque<std::vector<FakeFile>> openManyAnswers_;
  std::deque<WaitingSave> waitingSaves_;
  std::deque<std::optional<FakeFile>> openAnswers_;
  std::deque<std::optional<std::string>> saveAnswers_;
  std::size_t chunkSize_ = 64 * 1024;
  bool failNextSave_ = false;
};

}  // namespace kit::testing
