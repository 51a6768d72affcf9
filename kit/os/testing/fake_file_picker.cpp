// The scripted open and save dialogs of tests.
#include "kit/os/testing/fake_file_picker.h"

#include <memory>

#include "kit/async/event_loop.h"
#include "kit/core/errors.h"

namespace kit::testing {

// Pairs dialog requests with the test's answers through two queues for each kind of dialog. A
// request takes the oldest queued answer if there is one; otherwise its Completer waits until an
// answer method completes it. Each side looks at the other's queue first, so at most one queue of
// a pair holds entries at a time. Opened files go through toPicked and saves through finishSave,
// whichever side came first.
Future<std::optional<PickedFile>> FakeFilePicker::pickFileToOpen(OpenFileOptions options) {
  openRequests_.push_back(std::move(options));
  if (!openAnswers_.empty()) {
    auto answer = std::move(openAnswers_.front());
    openAnswers_.pop_front();
    return Future<std::optional<PickedFile>>::ready(toPicked(std::move(answer)));
  }
  Completer<std::optional<PickedFile>> completer;
  waitingOpens_.push_back(completer);
  return completer.future();
}

Future<std::vector<PickedFile>> FakeFilePicker::pickFilesToOpen(OpenFileOptions options) {
  openManyRequests_.push_back(std::move(options));
  if (!openManyAnswers_.empty()) {
    std::vector<FakeFile> answer = std::move(openManyAnswers_.front());
    openManyAnswers_.pop_front();
    std::vector<PickedFile> files;
    // The dereference holds because toPicked gives none only for a none argument, and a FakeFile
    // is passed here.
    for (FakeFile& file : answer) files.push_back(*toPicked(std::move(file)));
    return Future<std::vector<PickedFile>>::ready(std::move(files));
  }
  Completer<std::vector<PickedFile>> completer;
  waitingOpenMany_.push_back(completer);
  return completer.future();
}

void FakeFilePicker::answerOpenMany(std::vector<FakeFile> files) {
  if (waitingOpenMany_.empty()) {
    openManyAnswers_.push_back(std::move(files));
    return;
  }
  auto completer = waitingOpenMany_.front();
  // Leaves the queue before completing, so whatever the completion sets off no longer counts this
  // request as waiting.
  waitingOpenMany_.pop_front();
  std::vector<PickedFile> picked;
  for (FakeFile& file : files) picked.push_back(*toPicked(std::move(file)));
  completer.complete(std::move(picked));
}

Future<std::optional<std::string>> FakeFilePicker::saveFile(SaveFileOptions options, std::string contents) {
  // Copied, not moved: the same options go into the WaitingSave below.
  saveRequests_.push_back(options);
  WaitingSave save{std::move(options), std::move(contents), {}};
  // Taken now because both branches move `save` away.
  auto future = save.completer.future();
  if (!saveAnswers_.empty()) {
    auto answer = std::move(saveAnswers_.front());
    saveAnswers_.pop_front();
    finishSave(std::move(save), std::move(answer));
  } else {
    waitingSaves_.push_back(std::move(save));
  }
  return future;
}

void FakeFilePicker::answerOpen(std::optional<FakeFile> file) {
  if (waitingOpens_.empty()) {
    openAnswers_.push_back(std::move(file));
    return;
  }
  auto completer = waitingOpens_.front();
  waitingOpens_.pop_front();
  completer.complete(toPicked(std::move(file)));
}

void FakeFilePicker::answerSave(std::optional<std::string> name) {
  if (waitingSaves_.empty()) {
    saveAnswers_.push_back(std::move(name));
    return;
  }
  auto save = std::move(waitingSaves_.front());
  waitingSaves_.pop_front();
  finishSave(std::move(save), std::move(name));
}

void FakeFilePicker::finishSave(WaitingSave save, std::optional<std::string> name) {
  // A cancelled save does not use up the requested failure. After failNextSave, an answer of none
  // completes normally and the next named answer is the one that fails.
  if (name && failNextSave_) {
    failNextSave_ = false;
    save.completer.completeError(StateError("cannot write " + *name));
    return;
  }
  if (name) saved_.push_back({save.options, *name, std::move(save.contents)});
  save.completer.complete(std::move(name));
}

std::optional<PickedFile> FakeFilePicker::toPicked(std::optional<FakeFile> file) const {
  if (!file) return std::nullopt;
  // Shared and captured by value, so openRead can be called more than once and does not need the
  // picker to be alive.
  auto contents = std::make_shared<const std::string>(std::move(file->contents));
  // A step of 0 would never advance the loop below, so it counts as 1. The size is fixed here; a
  // later setChunkSize does not affect this file.
  std::size_t chunkSize = chunkSize_ == 0 ? 1 : chunkSize_;
  PickedFile picked;
  picked.name = file->name;
  picked.size = contents->size();
  picked.openRead = [contents, chunkSize] {
    auto controller = std::make_shared<StreamController<std::string>>();
    // Chunks come in a later task, as a real read's would; the controller stays alive until the last
    // delivery microtask queued behind them has run.
    EventLoop::current().post([contents, chunkSize, controller] {
      // With 9 bytes and a chunk size of 4, `at` takes 0, 4 and 8 and the chunks have 4, 4 and 1
      // bytes. Empty contents add no chunk and the stream just closes.
      for (std::size_t at = 0; at < contents->size(); at += chunkSize)
        controller->add(contents->substr(at, chunkSize));
      controller->close();
      EventLoop::current().postMicrotask([controller] {});
    });
    return controller->stream();
  };
  return picked;
}

}  // namespace kit::testing
