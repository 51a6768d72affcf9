// The scripted file picker: requests wait for the test's answer, files arrive in chunks, saves are kept.
#include "kit/os/testing/fake_file_picker.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"

namespace kit::testing {
namespace {

// Drives the picker on a ManualEventLoop, so that each test decides when posted work runs and can
// look at a request before and after its answer. Between them the tests cover answers given after
// the request and ahead of it, cancelled dialogs and a failed save.
TEST(FakeFilePicker, OpenWaitsForTheAnswerAndStreamsTheFileInChunks) {
  ManualEventLoop loop;
  FakeFilePicker picker;
  picker.setChunkSize(4);
  Future<std::optional<PickedFile>> pick =
      picker.pickFileToOpen({.title = "Import", .filters = {{"CSV", {"csv"}}}});
  // Lets the loop run with no answer given, so the check below shows a request that really waits,
  // not one whose work has yet to run.
  loop.runUntilIdle();
  EXPECT_FALSE(pick.isReady());
  EXPECT_EQ(picker.waitingRequests(), 1u);
  picker.answerOpen(FakeFile{"klienci.csv", "a;b\n1;2\n3"});
  loop.runUntilIdle();
  ASSERT_TRUE(pick.hasValue());
  const std::optional<PickedFile>& file = pick.value();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->name, "klienci.csv");
  // Two lines of 4 bytes with their line breaks, then the single byte \"3\"; the same split gives
  // the three chunks expected below.
  EXPECT_EQ(file->size, 9u);
  std::vector<std::string> chunks;
  bool done = false;
  Subscription sub =
      file->openRead().listen([&](const std::string& c) { chunks.push_back(c); }, {}, [&] { done = true; });
  loop.runUntilIdle();
  EXPECT_EQ(chunks, (std::vector<std::string>{"a;b\n", "1;2\n", "3"}));
  EXPECT_TRUE(done);
  EXPECT_EQ(picker.openRequests().front().filters.front().extensions, std::vector<std::string>{"csv"});
}

TEST(FakeFilePicker, SavesOnlyWhatTheUserConfirmed) {
  ManualEventLoop loop;
  FakeFilePicker picker;
  // Answers queued ahead are used in order: the first save gets the cancel, the second the name.
  picker.answerSave(std::nullopt);
  picker.answerSave("raport.pdf");
  auto cancelled = picker.saveFile({.suggestedName = "raport.pdf"}, "first");
  auto saved = picker.saveFile({.suggestedName = "raport.pdf"}, "second");
  // Both queued answers are used up by now, so the third save waits and meets the failure only
  // when answerSave names a file.
  picker.failNextSave();
  auto failed = picker.saveFile({}, "third");
  picker.answerSave("x.pdf");
  loop.runUntilIdle();
  EXPECT_EQ(cancelled.value(), std::nullopt);
  EXPECT_EQ(saved.value(), "raport.pdf");
  EXPECT_THROW(failed.value(), StateError);
  ASSERT_EQ(picker.savedFiles().size(), 1u);
  EXPECT_EQ(picker.savedFiles().front().contents, "second");
  // Requests are recorded when made, so the cancelled and the failed save count too.
  EXPECT_EQ(picker.saveRequests().size(), 3u);
}

TEST(FakeFilePicker, SeveralFilesComeInTheChosenOrderAndCancelIsEmpty) {
  ManualEventLoop loop;
  FakeFilePicker picker;
  // An empty list is queued as an answer of its own, so the first request completes while the
  // second still waits.
  picker.answerOpenMany({});
  auto cancelled = picker.pickFilesToOpen({});
  auto waiting = picker.pickFilesToOpen({.filters = {{"PDF", {"pdf"}}}});
  loop.runUntilIdle();
  EXPECT_TRUE(cancelled.value().empty());
  EXPECT_FALSE(waiting.isReady());
  EXPECT_EQ(picker.waitingRequests(), 1u);
  picker.answerOpenMany({FakeFile{"a.pdf", "1"}, FakeFile{"b.pdf", "22"}});
  loop.runUntilIdle();
  ASSERT_EQ(waiting.value().size(), 2u);
  EXPECT_EQ(waiting.value()[0].name, "a.pdf");
  EXPECT_EQ(waiting.value()[1].size, 2u);
  EXPECT_EQ(picker.openManyRequests().size(), 2u);
  // Requests for one file and for several are recorded apart.
  EXPECT_TRUE(picker.openRequests().empty());
}

}  // namespace
}  // namespace kit::testing
