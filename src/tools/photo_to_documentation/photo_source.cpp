// The photo's working image.
#include "src/tools/photo_to_documentation/photo_source.h"

#include <algorithm>
#include <cmath>

#include "kit/core/errors.h"
#include "kit/media/image_codec.h"

namespace talvaris::photo_to_documentation {

namespace {

// Turns the bytes of a chosen photo into a PNG working image of limited side and size. The stored
// width and height are read from the PNG or JPEG header first, so an oversized picture is refused
// before anything is decoded. A JPEG must then reach its end marker, after which
// preparePhotoSource decodes and encodes at shrinking widths until the result fits. Failures on
// the way become a PhotoImportException with a code, which photoImportFailureCode reads back. This
// constant bounds how many JPEG markers are walked.
constexpr int kMarkerScanLimit = 4096;

[[noreturn]] void invalid() {
  throw PhotoImportException("photo.invalid_source");
}

// Reads four bytes, highest first: 00 00 0F A0 gives 4000. The casts keep bytes from 0x80 up from
// being sign-extended where char is signed. The caller must make sure that at + 3 is inside the
// text.
std::uint32_t big32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

std::uint32_t big16(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1]));
}

unsigned char byteAt(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]);
}

// C4, C8 and CC lie in the range but are not frame headers: Huffman tables, a reserved code and
// arithmetic coding conditions.
bool startOfFrame(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from behind the two start bytes to the first frame header and returns width,
// then height.
std::pair<std::int64_t, std::int64_t> jpegSize(const std::string& b) {
  std::size_t p = 2;
  int skipped = 0;
  for (;;) {
    if (p >= b.size() || skipped >= kMarkerScanLimit) invalid();
    if (byteAt(b, p) != 0xFF) invalid();
    // Any number of 0xFF fill bytes may precede a marker code, so m ends on the first other byte.
    std::size_t m = p;
    while (m < b.size() && byteAt(b, m) == 0xFF) ++m;
    if (m >= b.size()) invalid();
    const unsigned char marker = byteAt(b, m);
    p = m + 1;
    // The frame header must come before the scan.
    if (marker == 0x00 || marker == 0xD9 || marker == 0xDA) invalid();
    // These markers stand alone without a length field; reading one would take the following bytes
    // for a size.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      ++skipped;
      continue;
    }
    if (p + 2 > b.size()) invalid();
    // The length counts its own two bytes. With p at 4 and a length of 16, the next marker is
    // expected at 20.
    const std::size_t length = big16(b, p);
    if (length < 2 || p + length > b.size()) invalid();
    if (startOfFrame(marker)) {
      // Eight bytes cover length, precision, height, width and component count, so the reads up to
      // p + 6 stay inside the segment.
      if (length < 8) invalid();
      return {big16(b, p + 5), big16(b, p + 3)};
    }
    ++skipped;
    p += length;
  }
}

bool isJpeg(const std::string& b) {
  return b.size() >= 4 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8;
}

// Segments up to the first scan, then its entropy-coded data up to an end of image (0xFF 0xD9 occurs
// nowhere else there: data bytes 0xFF are followed by 0x00 and markers between scans are others).
bool jpegWhole(const std::string& b) {
  std::size_t p = 2;
  for (int skipped = 0; skipped < kMarkerScanLimit; ++skipped) {
    if (p >= b.size() || byteAt(b, p) != 0xFF) return false;
    std::size_t m = p;
    while (m < b.size() && byteAt(b, m) == 0xFF) ++m;
    if (m >= b.size()) return false;
    const unsigned char marker = byteAt(b, m);
    p = m + 1;
    if (marker == 0x00 || marker == 0xD9) return false;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (p + 2 > b.size()) return false;
    const std::size_t length = big16(b, p);
    if (length < 2 || p + length > b.size()) return false;
    // Skipping whole segments keeps the end marker of an embedded thumbnail from being taken for
    // the photo's own.
    p += length;
    if (marker != 0xDA) continue;
    for (std::size_t i = p; i + 1 < b.size(); ++i) {
      if (byteAt(b, i) == 0xFF && byteAt(b, i + 1) == 0xD9) return true;
    }
    return false;
  }
  return false;
}

}  // namespace

// Only a JPEG is examined; for other formats true just means that this check does not apply.
bool encodedPhotoWhole(const std::string& bytes) {
  return !isJpeg(bytes) || jpegWhole(bytes);
}

std::pair<std::int64_t, std::int64_t> encodedPhotoSize(const std::string& b) {
  static constexpr unsigned char kPng[] = {137, 80, 78, 71, 13, 10, 26, 10};
  // 33 bytes are the 8-byte signature and a complete IHDR chunk: 4 length, 4 name, 13 data and 4
  // checksum.
  if (b.size() >= 33 && std::equal(std::begin(kPng), std::end(kPng), b.begin(), [](unsigned char s, char c) {
        return s == static_cast<unsigned char>(c);
      })) {
    if (big32(b, 8) != 13 || b.compare(12, 4, "IHDR") != 0) invalid();
    return {big32(b, 16), big32(b, 20)};
  }
  if (isJpeg(b)) return jpegSize(b);
  invalid();
}

// The bytes are taken by value and live in the coroutine; the codec is a reference and must
// outlive it.
kit::Future<PreparedPhotoSource> preparePhotoSource(kit::media::ImageCodec& codec, std::string bytes) {
  try {
    if (bytes.size() > kPhotoSourceByteLimit) throw PhotoImportException("photo.source_size");
    std::pair<std::int64_t, std::int64_t> size;
    try {
      size = encodedPhotoSize(bytes);
    } catch (const PhotoImportException&) {
      throw;
    } catch (...) {
      invalid();
    }
    const auto [w, h] = size;
    // Zero sides are refused before the division below. Each side fits in 32 bits, so the 64-bit
    // product cannot overflow.
    if (w < 1 || h < 1 ||
        static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > kPhotoOriginalPixelLimit ||
        std::max(w, h) > kPhotoOriginalSideLimit)
      throw PhotoImportException("photo.original_resolution");
    // A decoder would fill what is missing of a file cut short.
    if (!encodedPhotoWhole(bytes)) invalid();
    const double scale =
        std::min(1.0, static_cast<double>(kPhotoWorkingSideLimit) / static_cast<double>(std::max(w, h)));
    // Rounding down could give 0 for a very narrow, tall image, so the width is kept at 1 or more.
    std::int64_t target =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(static_cast<double>(w) * scale)));
    for (int attempt = 0; attempt < kPhotoDecodeAttempts; ++attempt) {
      kit::media::Image frame;
      try {
        // The stored size bounds the decode; the target width is never above the image's own.
        frame = codec.decode(bytes, {.maxPixels = kPhotoOriginalPixelLimit,
                                     .targetWidth = static_cast<int>(target),
                                     .enlarge = false});
      } catch (...) {
        invalid();
      }
      if (frame.width < 1 || frame.height < 1) invalid();
      const std::int64_t longer = std::max(frame.width, frame.height);
      // Only a width is requested, so the longer side is measured after decoding. A frame still
      // too long costs one attempt and is not encoded.
      if (longer > kPhotoWorkingSideLimit) {
        // Multiplying first matters in whole numbers: for 300 by 400, 300 / 400 alone would be 0.
        target = std::max<std::int64_t>(1, frame.width * kPhotoWorkingSideLimit / longer);
        continue;
      }
      std::string png;
      try {
        png = codec.encode(frame, {.format = kit::media::ImageFormat::png, .fast = true});
      } catch (...) {
        invalid();
      }
      if (!png.empty() && png.size() <= kPhotoSourceByteLimit) {
        co_return PreparedPhotoSource{.bytes = std::move(png),
                                      .workingWidth = frame.width,
                                      .workingHeight = frame.height,
                                      .originalWidth = static_cast<int>(w),
                                      .originalHeight = static_cast<int>(h)};
      }
      // A PNG over the byte limit is retried at four fifths of the decoded width: 1000, then 800,
      // then 640.
      target = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(frame.width * 0.8)));
    }
    throw PhotoImportException("photo.prepared_source_size");
  } catch (const PhotoImportException&) {
    // Keeps specific codes such as "photo.original_resolution", which the handler below would
    // replace with "photo.invalid_source".
    throw;
  } catch (...) {
    invalid();
  }
}

// A null pointer is answered first because std::rethrow_exception must not be given one.
std::string photoImportFailureCode(std::exception_ptr error) {
  if (!error) return "photo.import_failed";
  try {
    std::rethrow_exception(error);
  } catch (const PhotoImportException& failure) {
    return failure.code();
  } catch (const kit::FormatError& failure) {
    // Another message falls through to the general code at the end.
    if (std::string_view(failure.what()) == "photo.source_size") return "photo.source_size";
  } catch (const PhotoPickerUnavailable&) {
    return "photo.import_unavailable";
  } catch (...) {
  }
  return "photo.import_failed";
}

}  // namespace talvaris::photo_to_documentation
