// The working image: the file size and the original resolution at their limits, the header read of PNG and
// JPEG (APP, DQT, DHT segments, fill bytes, restart markers, a progressive frame, a scan before the frame,
// too many markers, other formats), a 4000 x 3000 JPEG brought to 2048 x 1536, a small PNG kept, a
// portrait photo by its orientation tag (written by exiftool), a header over broken data, a very narrow
// image failing after four decodes, and the failure codes of a pick. pngcheck checks the working PNG;
// jpegtran makes progressive and restart-marker copies of a photo.
#include "src/tools/photo_to_documentation/photo_source.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/media/image_codec.h"
#include "kit/os/testing/command_output.h"
#include "kit/qt/qt_image_codec.h"

namespace talvaris::photo_to_documentation {
namespace {

// Builds image files byte by byte, so a header can promise a size with no pixels behind it: `big`
// writes numbers with the most significant byte first, `segment` wraps a JPEG body and `frame`
// stores a size in one. The header tests hand such bytes straight to `encodedPhotoSize`. The
// preparation tests go through `prepared`, which drives one preparation on its own event loop and
// turns the outcome into a single string, a size or a failure code. Fake codecs note the width of
// each decode, which makes retries visible. The Qt codec covers real files and needs pngcheck,
// jpegtran and exiftool installed.
void big(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The result is 33 bytes: the 8-byte signature, then a chunk of 4 (length), 4 (type), 13 (data)
// and 4 (CRC). `chunkLength` changes only the number written, not the data that follows, so a test
// can make a header that contradicts itself.
std::string pngHeader(std::uint32_t width, std::uint32_t height, std::uint32_t chunkLength = 13,
                      const char* type = "IHDR") {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  big(out, chunkLength, 4);
  out += type;
  big(out, width, 4);
  big(out, height, 4);
  // The explicit length keeps the three zero bytes; appended as a plain literal, the text would
  // stop at the first of them and the header would come out short.
  out += std::string("\x08\x06\x00\x00\x00", 5);
  big(out, 0, 4);  // CRC, not checked
  return out;
}

std::string segment(unsigned char marker, std::string body) {
  // Braces make a string of these two characters; with parentheses the first value would be taken
  // as a repeat count.
  std::string out{'\xFF', static_cast<char>(marker)};
  // A JPEG segment's length counts its own two bytes but not the marker, hence the + 2: a 65-byte
  // body is written with length 67.
  big(out, static_cast<std::uint32_t>(body.size() + 2), 2);
  return out + body;
}

// A frame header stores the height before the width, the reverse of PNG, so swapping the two lines
// would turn every expected size around. The last four bytes describe one component, which brings
// the body to 9 bytes and the length field to 11.
std::string frame(unsigned char marker, std::uint32_t width, std::uint32_t height) {
  std::string body{'\x08'};
  big(body, height, 2);
  big(body, width, 2);
  body += std::string("\x01\x01\x11\x00", 4);
  return segment(marker, body);
}

const std::string kSoi("\xFF\xD8", 2);

TEST(PhotoSourceHeader, PngAndJpegSizes) {
  EXPECT_EQ(encodedPhotoSize(pngHeader(640, 480)), (std::pair<std::int64_t, std::int64_t>{640, 480}));
  const std::string app = segment(0xE0, "JFIF\0\x01\x01");
  const std::string dqt = segment(0xDB, std::string(65, '\x01'));
  const std::string dht = segment(0xC4, std::string(30, '\x02'));
  // A restart marker stands alone, with no length field after it. A reader that took the next two
  // bytes as a length would jump past the frame.
  const std::string restart("\xFF\xD3", 2);
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;  // "w x h" or a failure code
  };
  // The two marker runs sit on either side of the scan limit: after 4095 restarts the frame is the
  // 4096th marker and is still expected to be read, after 4096 it is one too late.
  std::string manyMarkers = kSoi;
  for (int i = 0; i < 4096; ++i) manyMarkers += restart;
  std::string justEnough = kSoi;
  for (int i = 0; i < 4095; ++i) justEnough += restart;
  // The foreign formats are padded with 30 zero bytes to 40 or more, longer than a complete
  // 33-byte PNG header, so they are refused for their content and not for being short. The 32-byte
  // PNG is the opposite case: right content, one byte missing.
  for (const Case& c : std::vector<Case>{
           {"baseline after APP, DQT, DHT", kSoi + app + dqt + dht + frame(0xC0, 4000, 3000), "4000x3000"},
           {"fill bytes", kSoi + app + std::string("\xFF\xFF\xFF", 3) + frame(0xC0, 12, 34).substr(0),
            "12x34"},
           {"restart markers", kSoi + restart + restart + frame(0xC1, 5, 6), "5x6"},
           {"progressive", kSoi + dqt + frame(0xC2, 800, 600), "800x600"},
           {"4095 skipped markers", justEnough + frame(0xC0, 7, 8), "7x8"},
           {"4096 skipped markers", manyMarkers + frame(0xC0, 7, 8), "photo.invalid_source"},
           {"a scan before the frame", kSoi + segment(0xDA, "\x01\x01\x00\x00\x3f\x00") + frame(0xC0, 1, 1),
            "photo.invalid_source"},
           {"only a Huffman table", kSoi + dht, "photo.invalid_source"},
           {"end of image first", kSoi + std::string("\xFF\xD9", 2), "photo.invalid_source"},
           {"a short frame", kSoi + segment(0xC0, "\x08\x00\x01\x00"), "photo.invalid_source"},
           {"a segment past the end", kSoi + std::string("\xFF\xE0\x00\x40", 4), "photo.invalid_source"},
           {"no marker byte", kSoi + std::string("\x00\x00", 2), "photo.invalid_source"},
           {"a PNG whose first chunk is no IHDR", pngHeader(1, 1, 13, "IDAT"), "photo.invalid_source"},
           {"a PNG chunk of another length", pngHeader(1, 1, 12), "photo.invalid_source"},
           {"32 bytes of PNG", pngHeader(1, 1).substr(0, 32), "photo.invalid_source"},
           {"GIF", std::string("GIF89a\x01\x00\x01\x00", 10) + std::string(30, '\0'), "photo.invalid_source"},
           {"WebP", std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16) + std::string(30, '\0'),
            "photo.invalid_source"},
           {"HEIC",
            std::string("\x00\x00\x00\x18"
                        "ftypheic",
                        12) +
                std::string(30, '\0'),
            "photo.invalid_source"},
           {"text", std::string("a photo of a plate, honest"), "photo.invalid_source"}}) {
    SCOPED_TRACE(c.name);
    std::string got;
    // Only PhotoImportException is turned into text; another exception type leaves the loop and
    // fails the test.
    try {
      const auto [w, h] = encodedPhotoSize(c.bytes);
      got = std::to_string(w) + "x" + std::to_string(h);
    } catch (const PhotoImportException& failure) {
      got = failure.code();
    }
    EXPECT_EQ(got, c.expected);
  }
}

// A codec that decodes as asked without pixels and records each call.
class SizeCodec final : public kit::media::ImageCodec {
 public:
  SizeCodec(int width, int height) : width_(width), height_(height) {}
  kit::media::ImageInfo readInfo(const std::string&) override { return {width_, height_, "png"}; }
  kit::media::Image decode(const std::string&, const kit::media::DecodeOptions& options) override {
    targets.push_back(options.targetWidth);
    // A target width of zero or less means the codec's own width.
    const int w = options.targetWidth > 0 ? options.targetWidth : width_;
    // Keeps the aspect ratio, with halves rounded up and at least one row: 16384 x 100 at width
    // 2048 gives 12.5, so 13. Working in double also keeps the product from overflowing an int.
    const int h = std::max(1, static_cast<int>(std::lround(double(w) * height_ / width_)));
    return kit::media::Image{.width = w, .height = h, .rgba = {}};
  }
  // Three bytes are far below the byte limit, so with this codec only the image's sides can cause
  // another decode.
  std::string encode(const kit::media::Image&, const kit::media::EncodeOptions&) override { return "png"; }
  std::vector<int> targets;

 private:
  int width_;
  int height_;
};

// Gives the working size as "WxH", the failure's code, "pending" if the loop went idle before the
// future was ready, or "other" for an exception the preparation promises not to throw. `out` is
// written only on success. The loop is declared before the future and so outlives it.
std::string prepared(kit::media::ImageCodec& codec, std::string bytes, PreparedPhotoSource* out = nullptr) {
  kit::ManualEventLoop loop;
  kit::Future<PreparedPhotoSource> future = preparePhotoSource(codec, std::move(bytes));
  loop.runUntilIdle();
  if (!future.isReady()) return "pending";
  try {
    PreparedPhotoSource source = future.value();
    if (out != nullptr) *out = source;
    return std::to_string(source.workingWidth) + "x" + std::to_string(source.workingHeight);
  } catch (const PhotoImportException& failure) {
    return failure.code();
  } catch (...) {
    return "other";
  }
}

TEST(PreparePhotoSource, TheLimits) {
  struct Case {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    std::string expected;
  };
  // 8000 x 8000 is exactly 64,000,000 pixels and passes, while one more column makes 64,008,000.
  // The 16385 x 100 image has few pixels and is refused for its side alone, so the two limits are
  // tested apart.
  for (const Case& c : std::vector<Case>{{"8000 x 8000", 8000, 8000, "2048x2048"},
                                         {"8001 x 8000", 8001, 8000, "photo.original_resolution"},
                                         {"16384 x 100", 16384, 100, "2048x13"},
                                         {"16385 x 100", 16385, 100, "photo.original_resolution"},
                                         {"0 x 100", 0, 100, "photo.original_resolution"},
                                         {"640 x 480 (never enlarged)", 640, 480, "640x480"}}) {
    SCOPED_TRACE(c.name);
    // A width of 0 becomes 1 because the codec divides by its width.
    SizeCodec codec(static_cast<int>(std::max<std::uint32_t>(c.width, 1)), static_cast<int>(c.height));
    EXPECT_EQ(prepared(codec, pngHeader(c.width, c.height)), c.expected);
  }
  // The file's size comes first: one byte over is refused even when it is no image.
  SizeCodec codec(10, 10);
  std::string atLimit = pngHeader(10, 10);
  // Zero padding brings the file to exactly 10,485,760 bytes, the largest size accepted. The bytes
  // after the header play no part, since this codec never looks at them.
  atLimit.resize(kPhotoSourceByteLimit, '\0');
  EXPECT_EQ(prepared(codec, atLimit), "10x10");
  EXPECT_EQ(prepared(codec, std::string(kPhotoSourceByteLimit + 1, 'x')), "photo.source_size");
  EXPECT_EQ(prepared(codec, std::string(100, 'x')), "photo.invalid_source");
}

TEST(PreparePhotoSource, AVeryNarrowImageFailsAfterFourDecodes) {
  // 3 x 16000 is within both original limits, so the failure comes from the decodes. Even at width
  // 1 the height is 16000 / 3, or 5333, still above 2048, and the width cannot go lower.
  SizeCodec codec(3, 16000);
  EXPECT_EQ(prepared(codec, pngHeader(3, 16000)), "photo.prepared_source_size");
  EXPECT_EQ(codec.targets, (std::vector<int>{1, 1, 1, 1}));
}

// A PNG that comes back too large is tried again at 0.8 of the width.
TEST(PreparePhotoSource, AnOversizedPngShrinks) {
  struct Growing final : kit::media::ImageCodec {
    kit::media::ImageInfo readInfo(const std::string&) override { return {}; }
    kit::media::Image decode(const std::string&, const kit::media::DecodeOptions& options) override {
      targets.push_back(options.targetWidth);
      return kit::media::Image{.width = options.targetWidth, .height = options.targetWidth, .rgba = {}};
    }
    std::string encode(const kit::media::Image& image, const kit::media::EncodeOptions&) override {
      // Widths 2048 and 1638 encode to one byte over the limit. Each retry takes 0.8 of the last
      // width, rounded down: 1638.4 gives 1638, 1310.4 gives 1310, and that third result fits.
      return image.width > 1400 ? std::string(kPhotoSourceByteLimit + 1, 'p') : std::string("png");
    }
    std::vector<int> targets;
  } codec;
  EXPECT_EQ(prepared(codec, pngHeader(2048, 2048)), "1310x1310");
  EXPECT_EQ(codec.targets, (std::vector<int>{2048, 1638, 1310}));
}

TEST(PreparePhotoSource, RealPhotosThroughTheQtCodec) {
  kit::qt::QtImageCodec codec;
  kit::media::Image picture{.width = 4000, .height = 3000, .rgba = {}};
  picture.rgba.assign(static_cast<std::size_t>(4000) * 3000 * 4, 0);
  // Steps one RGBA pixel at a time; `i / 4 % 4000` is the column. The left half is mostly red and
  // the right half mostly blue, and alpha is set to 255 because the buffer starts as all zeros.
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    picture.rgba[i] = static_cast<std::uint8_t>(i / 4 % 4000 < 2000 ? 220 : 20);
    picture.rgba[i + 2] = static_cast<std::uint8_t>(i / 4 % 4000 < 2000 ? 20 : 220);
    picture.rgba[i + 3] = 255;
  }
  const std::string jpeg = codec.encode(picture, {.format = kit::media::ImageFormat::jpeg, .quality = 80});
  PreparedPhotoSource source;
  ASSERT_EQ(prepared(codec, jpeg, &source), "2048x1536");
  EXPECT_EQ(source.originalWidth, 4000);
  EXPECT_EQ(source.originalHeight, 3000);
  EXPECT_EQ(codec.readInfo(source.bytes).format, "png");

  // The working PNG passes pngcheck.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-photo-" + std::to_string(::getpid()));
  // The process id in the folder's name keeps test runs going on at the same time out of each
  // other's files.
  std::filesystem::create_directories(folder);
  const auto file = [&folder](const char* name) { return (folder / name).string(); };
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  };
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the command below reads it.
  std::ofstream(file("working.png"), std::ios::binary) << source.bytes;
  std::ofstream(file("base.jpg"), std::ios::binary) << jpeg;
  const auto [checked, status] = kit::testing::commandOutput("pngcheck " + file("working.png"));
  EXPECT_EQ(status, 0) << checked;
  EXPECT_NE(checked.find("2048x1536"), std::string::npos) << checked;
  // Progressive and restart-marker copies by jpegtran read and prepare alike.
  for (const char* options : {"-progressive", "-restart 1"}) {
    SCOPED_TRACE(options);
    const auto [out, made] = kit::testing::commandOutput(std::string("jpegtran ") + options + " -outfile " +
                                                         file("copy.jpg") + " " + file("base.jpg"));
    ASSERT_EQ(made, 0) << out;
    const std::string copy = read(file("copy.jpg"));
    EXPECT_EQ(encodedPhotoSize(copy), (std::pair<std::int64_t, std::int64_t>{4000, 3000}));
    EXPECT_EQ(prepared(codec, copy), "2048x1536");
    // Half a copy still has its header and a good size, so the refusal has to come from the
    // missing image data.
    EXPECT_EQ(prepared(codec, copy.substr(0, copy.size() / 2)), "photo.invalid_source");
  }
  // An orientation-6 copy written by exiftool: shown a quarter turned, so the working image is portrait.
  std::ofstream(file("turned.jpg"), std::ios::binary) << jpeg;
  const auto [tagged, tagStatus] =
      kit::testing::commandOutput("exiftool -q -overwrite_original -n -Orientation=6 " + file("turned.jpg"));
  ASSERT_EQ(tagStatus, 0) << tagged;
  const std::string turned = read(file("turned.jpg"));
  // The turned photo is already in memory, so the files can go before it is prepared.
  std::filesystem::remove_all(folder);
  // The first width comes from the stored 4000 x 3000, but the decoded image is turned to 3:4 and
  // is too tall. The second width is 4194304 / 2731 = 1535.8, cut to 1535, and its height 1535 x 4
  // / 3 rounds to 2047.
  PreparedPhotoSource portrait;
  // 2048 x 2731 at first, then floor(2048 x 2048 / 2731) wide.
  EXPECT_EQ(prepared(codec, turned, &portrait), "1535x2047");
  EXPECT_EQ(portrait.originalWidth, 4000) << "the header's stored size";

  // A small PNG keeps its size.
  kit::media::Image small{.width = 640, .height = 480, .rgba = std::vector<std::uint8_t>(640 * 480 * 4, 128)};
  EXPECT_EQ(prepared(codec, codec.encode(small, {})), "640x480");
  // A JPEG cut short decodes with its missing rows filled in: refused, as is each copy cut short.
  for (const std::size_t keep : {jpeg.size() / 2, jpeg.size() - 2}) {
    SCOPED_TRACE(keep);
    EXPECT_FALSE(encodedPhotoWhole(jpeg.substr(0, keep)));
    EXPECT_EQ(prepared(codec, jpeg.substr(0, keep)), "photo.invalid_source");
  }
  // The uncut file has to pass, or the refusals above would prove nothing.
  EXPECT_TRUE(encodedPhotoWhole(jpeg));
  // A header promising a good size over data that does not decode.
  const std::string broken = kSoi + frame(0xC0, 4000, 3000) + std::string(5000, '\x13');
  // 12,000,000 pixels pass the resolution check, so the refusal comes from the data after the
  // header.
  EXPECT_EQ(prepared(codec, broken), "photo.invalid_source");
}

TEST(PhotoImportFailureCode, FirstMatchWins) {
  EXPECT_EQ(
      photoImportFailureCode(std::make_exception_ptr(PhotoImportException("photo.original_resolution"))),
      "photo.original_resolution");
  EXPECT_EQ(photoImportFailureCode(std::make_exception_ptr(kit::FormatError("photo.source_size"))),
            "photo.source_size");
  // The trailing space shows that the whole message is compared; a match on its beginning would
  // wrongly give "photo.source_size".
  EXPECT_EQ(photoImportFailureCode(std::make_exception_ptr(kit::FormatError("photo.source_size "))),
            "photo.import_failed");
  EXPECT_EQ(photoImportFailureCode(std::make_exception_ptr(PhotoPickerUnavailable())),
            "photo.import_unavailable");
  EXPECT_EQ(photoImportFailureCode(std::make_exception_ptr(std::runtime_error("disk"))),
            "photo.import_failed");
  EXPECT_EQ(photoImportFailureCode(nullptr), "photo.import_failed");
}

}  // namespace
}  // namespace talvaris::photo_to_documentation
