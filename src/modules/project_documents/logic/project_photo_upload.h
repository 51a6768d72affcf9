// prepareProjectPhoto: a camera JPEG made to fit the 2 MiB image limit before it is sent. The picture is
// decoded upright (its orientation tag applied to the pixels) and scaled while decoding so that its longer
// side is at most 2048 px, then encoded again as a JPEG of quality 85, or 72 when that is over 2 MiB; the
// new file carries only pixels (no camera data, no orientation tag). Anything it cannot do is
// ProjectDocumentFailure "project_documents.invalid_file"; the caller still checks the 2 MiB limit.
//
//   std::string sent = talvaris::project_documents::prepareProjectPhoto(codec, picked);
#pragma once

#include <cstdint>
#include <string>

namespace kit::media {
class ImageCodec;
}

namespace talvaris::project_documents {

inline constexpr std::uint64_t kPhotoReadLimit = 33554432;   // 32 MiB of camera JPEG
inline constexpr std::uint64_t kPhotoPixelLimit = 65000000;  // as the header says
inline constexpr int kPhotoLongSide = 2048;
inline constexpr int kPhotoQuality = 85;
inline constexpr int kPhotoFallbackQuality = 72;

std::string prepareProjectPhoto(kit::media::ImageCodec& codec, const std::string& bytes);

}  // namespace talvaris::project_documents
