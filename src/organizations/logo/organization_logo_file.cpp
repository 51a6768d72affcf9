// The logo file rules.
#include "src/organizations/logo/organization_logo_file.h"

#include "kit/text/case_mapping.h"

namespace talvaris {
namespace {

// Checks a logo from the cheapest test to the dearest: file name, byte count, header sides, and
// full decoding last. organizationLogoFileProblem runs the whole chain for a chosen file, while
// decodeOrganizationLogo starts at the byte count because stored bytes have no name. Exceptions
// from the codec become an ordinary refusal.
bool logoHeaderWithinLimit(kit::media::ImageCodec& codec, const std::string& bytes) {
  try {
    const kit::media::ImageInfo info = codec.readInfo(bytes);
    return info.width > 0 && info.height > 0 && info.width <= kOrganizationLogoMaxSide &&
           info.height <= kOrganizationLogoMaxSide;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool organizationLogoHeaderFits(kit::media::ImageCodec& codec, const std::string& bytes) {
  // The order matters: empty or oversized bytes never reach the codec. 2097152 bytes pass, 2097153
  // do not.
  return !bytes.empty() && bytes.size() <= kOrganizationLogoMaxBytes && logoHeaderWithinLimit(codec, bytes);
}

bool isOrganizationLogoFileName(const std::string& fileName) {
  // The last dot counts: "logo.old.PNG" gives "png", and "logo." gives an empty extension, which
  // is refused.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = kit::text::toLower(fileName.substr(dot + 1));
  return extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "webp";
}

std::optional<kit::media::Image> decodeOrganizationLogo(kit::media::ImageCodec& codec,
                                                        const std::string& bytes) {
  if (!organizationLogoHeaderFits(codec, bytes)) return std::nullopt;
  try {
    // Widened before multiplying; the cap is 2048 * 2048 = 4194304 pixels.
    return codec.decode(bytes, {.maxPixels = static_cast<std::uint64_t>(kOrganizationLogoMaxSide) *
                                             kOrganizationLogoMaxSide});
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> organizationLogoFileProblem(kit::media::ImageCodec& codec,
                                                       const std::string& fileName,
                                                       const std::string& bytes) {
  if (!isOrganizationLogoFileName(fileName)) return "logoFailure";
  // The decoded frame is dropped at once: only whether it decodes matters here.
  if (!decodeOrganizationLogo(codec, bytes)) return "logoFailure";
  return std::nullopt;
}

}  // namespace talvaris
