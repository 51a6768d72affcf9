// The exact reader of a picked file, joined or in its chunks: it stops at the announced size, refuses a short
// or a long file and a read error, and lets go when the caller no longer wants the file.
#include "kit/os/announced_file_reader.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/async/stream.h"

namespace kit {
namespace {

// A file announcing `announced` bytes whose stream delivers `chunks`, then ends or fails.
PickedFile fileOf(std::uint64_t announced, std::vector<std::string> chunks, bool fails = false) {
  return PickedFile{.name = "plan.pdf", .size = announced, .openRead = [chunks, fails] {
                      StreamController<std::string> controller;
                      for (const std::string& chunk : chunks) controller.add(chunk);
                      if (fails) {
                        controller.addError(std::make_exception_ptr(StateError("disk")));
                      } else {
                        controller.close();
                      }
                      return controller.stream();
                    }};
}

TEST(ReadAnnouncedFile, ReadsExactlyTheAnnouncedBytes) {
  const struct {
    const char* name;
    std::uint64_t announced;
    std::vector<std::string> chunks;
    bool fails;
    std::optional<std::string> bytes;
  } cases[] = {
      {"in chunks", 6, {"ab", "cd", "ef"}, false, "abcdef"},
      {"one byte more than announced", 5, {"ab", "cd", "ef"}, false, std::nullopt},
      {"one byte fewer", 7, {"ab", "cd", "ef"}, false, std::nullopt},
      {"announced empty", 0, {}, false, std::nullopt},
      {"a read error", 6, {"ab"}, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualEventLoop loop;
    Future<PickedFileRead> read =
        readAnnouncedFile(fileOf(c.announced, c.chunks, c.fails), [] { return true; });
    loop.runUntilIdle();
    ASSERT_TRUE(read.hasValue());
    EXPECT_EQ(read.value().bytes, c.bytes);
    EXPECT_FALSE(read.value().abandoned);
    // The chunks as delivered, under the same rules.
    Future<PickedFileChunks> chunks =
        readAnnouncedFileChunks(fileOf(c.announced, c.chunks, c.fails), [] { return true; });
    loop.runUntilIdle();
    ASSERT_TRUE(chunks.hasValue());
    EXPECT_EQ(chunks.value().chunks != nullptr, c.bytes.has_value());
    if (c.bytes) EXPECT_EQ(*chunks.value().chunks, c.chunks);
  }
}

TEST(ReadAnnouncedFile, LetsGoWhenTheCallerStopsWantingIt) {
  ManualEventLoop loop;
  int asked = 0;
  Future<PickedFileRead> read =
      readAnnouncedFile(fileOf(6, {"ab", "cd", "ef"}), [&asked] { return ++asked < 2; });
  loop.runUntilIdle();
  ASSERT_TRUE(read.hasValue());
  EXPECT_TRUE(read.value().abandoned);
  EXPECT_FALSE(read.value().bytes);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(lowerExtensionOf("plan.DXF"), "dxf");
  EXPECT_EQ(lowerExtensionOf("archiwum.tar.GZ"), "gz");
  EXPECT_EQ(lowerExtensionOf("README"), "");
}

}  // namespace
}  // namespace kit
