// The bounded reader of an opened file: the bytes up to the limit, nothing past it, a read error passed on.
#include "kit/os/picked_file_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/async/stream.h"

namespace kit {
namespace {

// A file announcing `announced` bytes whose read gives `chunks`, then an error when `failAtEnd`.
PickedFile scriptedFile(std::uint64_t announced, std::vector<std::string> chunks, bool failAtEnd = false) {
  PickedFile file;
  file.name = "plik.pdf";
  file.size = announced;
  file.openRead = [chunks, failAtEnd] {
    auto controller = std::make_shared<StreamController<std::string>>();
    // Posted rather than added at once, so the reader has the stream and is listening before the
    // first chunk arrives.
    EventLoop::current().post([chunks, failAtEnd, controller] {
      for (const std::string& chunk : chunks) controller->add(chunk);
      if (failAtEnd) controller->addError(std::make_exception_ptr(std::runtime_error("read failed")));
      // Closes after an error too, so the reader may see an end after its future has failed and
      // must keep the first outcome.
      controller->close();
      // The empty microtask's capture keeps the controller alive after this task has returned,
      // until the microtask has run.
      EventLoop::current().postMicrotask([controller] {});
    });
    return controller->stream();
  };
  return file;
}

TEST(ReadPickedFile, KeepsTheBytesUpToTheLimitAndNothingPastIt) {
  struct Case {
    const char* name;
    std::uint64_t announced;
    std::vector<std::string> chunks;
    std::optional<std::string> bytes;
  };
  // All run with a limit of 8. Announcing 9 is refused before the stream is opened; announcing 4
  // passes that check and fails on the second chunk, at 4 + 5 = 9.
  const Case cases[] = {
      {"below the limit in chunks", 5, {"ab", "cde"}, "abcde"},
      {"exactly the limit", 8, {"abcd", "efgh"}, "abcdefgh"},
      {"an empty file", 0, {}, ""},
      {"announced one over the limit", 9, {"abcdefghi"}, std::nullopt},
      {"announced small, read one over the limit", 4, {"abcd", "efghi"}, std::nullopt},
      {"announced small, one big chunk", 1, {"abcdefghijk"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made before the read, because the scripted file posts to the current loop as soon as it is
    // opened.
    ManualEventLoop loop;
    Future<std::optional<std::string>> read = readPickedFile(scriptedFile(c.announced, c.chunks), 8);
    loop.runUntilIdle();
    ASSERT_TRUE(read.hasValue());
    EXPECT_EQ(read.value(), c.bytes);
  }
}

TEST(ReadPickedFile, AFileWithoutAReaderGivesNothing) {
  ManualEventLoop loop;
  PickedFile file;
  file.name = "plik.pdf";
  // Within the limit of 8, so the missing reader is the sole reason for the empty result.
  file.size = 3;
  Future<std::optional<std::string>> read = readPickedFile(file, 8);
  loop.runUntilIdle();
  ASSERT_TRUE(read.hasValue());
  EXPECT_EQ(read.value(), std::nullopt);
}

TEST(ReadPickedFile, AReadErrorFailsTheRead) {
  ManualEventLoop loop;
  Future<std::optional<std::string>> read = readPickedFile(scriptedFile(3, {"abc"}, true), 8);
  loop.runUntilIdle();
  // A failed future is ready but has no value, and asking for the value throws the stored error.
  // The 3 bytes delivered before the error are not returned.
  ASSERT_TRUE(read.isReady());
  EXPECT_FALSE(read.hasValue());
  EXPECT_THROW(read.value(), std::runtime_error);
}

}  // namespace
}  // namespace kit
