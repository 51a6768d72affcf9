// The photo a user picked turned into the bounded working image every later step works on: the file's
// size and the original resolution checked from the header alone (`encodedPhotoSize`, PNG and JPEG), the
// photo decoded at a width that brings its longer side to at most 2048 (never enlarged, the orientation
// tag applied, at most four decodes) and encoded as PNG of at most 10 MiB. Every failure is a
// `PhotoImportException` with its code; `photoImportFailureCode` names any failure of a pick.
//
//   const PreparedPhotoSource prepared = co_await preparePhotoSource(codec, std::move(bytes));
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "kit/async/future.h"

namespace kit::media {
class ImageCodec;
}

namespace talvaris::photo_to_documentation {

inline constexpr std::size_t kPhotoSourceByteLimit = 10'485'760;
inline constexpr std::uint64_t kPhotoOriginalPixelLimit = 64'000'000;
inline constexpr int kPhotoOriginalSideLimit = 16'384;
inline constexpr int kPhotoWorkingSideLimit = 2048;
inline constexpr int kPhotoDecodeAttempts = 4;

class PhotoImportException : public std::runtime_error {
 public:
  explicit PhotoImportException(std::string code) : std::runtime_error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// The platform offers no photo picker (an unsupported operation).
class PhotoPickerUnavailable : public std::logic_error {
 public:
  PhotoPickerUnavailable() : std::logic_error("photo picker unavailable") {}
};

struct PreparedPhotoSource {
  std::string bytes;  // PNG
  int workingWidth = 0;
  int workingHeight = 0;
  int originalWidth = 0;
  int originalHeight = 0;
};

// The (width, height) the file's header stores: a PNG's IHDR or a JPEG's frame header (markers scanned up
// to the first start of frame; a scan before it, or more than 4096 skipped markers, is refused).
// PhotoImportException "photo.invalid_source" for anything else.
std::pair<std::int64_t, std::int64_t> encodedPhotoSize(const std::string& bytes);

// Whether the file holds all of its image: a JPEG ends its first scan with an end of image; other formats
// are left to their decoder.
bool encodedPhotoWhole(const std::string& bytes);

// Fails only with PhotoImportException: "photo.source_size", "photo.invalid_source",
// "photo.original_resolution", "photo.prepared_source_size".
kit::Future<PreparedPhotoSource> preparePhotoSource(kit::media::ImageCodec& codec, std::string bytes);

// The failure code of a pick or its preparation, first match: a PhotoImportException's code; a
// kit::FormatError "photo.source_size"; PhotoPickerUnavailable "photo.import_unavailable"; anything else
// (none included) "photo.import_failed". Never throws.
std::string photoImportFailureCode(std::exception_ptr error);

}  // namespace talvaris::photo_to_documentation
