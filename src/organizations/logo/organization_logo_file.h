// The organization logo's file rules: png, jpg, jpeg or webp; 1 to 2 MiB; an image whose header says at
// most 2048 by 2048 pixels. The size is read from the header and anything larger is refused before a pixel
// is decoded; logo bytes read back from storage are decoded under the same limit.
//
//   if (auto problem = talvaris::organizationLogoFileProblem(codec, "logo.png", bytes)) show(*problem);
//   std::optional<kit::media::Image> image = talvaris::decodeOrganizationLogo(codec, downloaded);
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "kit/media/image_codec.h"

namespace talvaris {

inline constexpr std::size_t kOrganizationLogoMaxBytes = 2097152;
inline constexpr int kOrganizationLogoMaxSide = 2048;

// True when the bytes are within the size limit and their header says at most 2048 by 2048 pixels;
// nothing is decoded.
bool organizationLogoHeaderFits(kit::media::ImageCodec& codec, const std::string& bytes);
// True for the extensions png, jpg, jpeg and webp (any case).
bool isOrganizationLogoFileName(const std::string& fileName);
// The text key of the refusal ("logoFailure"), or none when the file may become the draft.
std::optional<std::string> organizationLogoFileProblem(kit::media::ImageCodec& codec,
                                                       const std::string& fileName, const std::string& bytes);
// None for bytes that are too large, over the pixel limit by their header, or undecodable.
std::optional<kit::media::Image> decodeOrganizationLogo(kit::media::ImageCodec& codec,
                                                        const std::string& bytes);

}  // namespace talvaris
