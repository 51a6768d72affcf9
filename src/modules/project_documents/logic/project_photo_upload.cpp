// Photo preparation before an upload.
#include "src/modules/project_documents/logic/project_photo_upload.h"

#include "kit/media/image_codec.h"
#include "src/backend_adapters/document_records.h"
#include "src/modules/project_documents/model/project_document.h"

namespace talvaris::project_documents {

// Turns a picked JPEG into a smaller, upright one ready to send. Cheap checks on size, leading
// bytes and dimensions come before the full decode, and the decoded image is then encoded once or
// twice. Every failure leaves as the same `ProjectDocumentFailure`.
std::string prepareProjectPhoto(kit::media::ImageCodec& codec, const std::string& bytes) {
  const auto invalid = [] { return ProjectDocumentFailure("project_documents.invalid_file"); };
  // A JPEG starts with FF D8 and its next marker with FF. The casts matter where `char` is signed:
  // FF would otherwise compare as -1.
  if (bytes.size() < 3 || bytes.size() > kPhotoReadLimit || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xD8 || static_cast<unsigned char>(bytes[2]) != 0xFF)
    throw invalid();
  try {
    const kit::media::ImageInfo info = codec.readInfo(bytes);
    // Widened before multiplying, since 65536 x 65536 does not fit in 32 bits.
    if (info.width <= 0 || info.height <= 0 ||
        static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) > kPhotoPixelLimit)
      throw invalid();
    kit::media::DecodeOptions decode;
    decode.maxPixels = kPhotoPixelLimit;
    decode.maxLongSide = kPhotoLongSide;
    decode.applyOrientation = true;
    std::string encoded;
    {
      const kit::media::Image image = codec.decode(bytes, decode);
      kit::media::EncodeOptions encode{.format = kit::media::ImageFormat::jpeg, .quality = kPhotoQuality};
      encoded = codec.encode(image, encode);
      // The second try encodes the decoded image again, not the first JPEG, so losses do not add
      // up.
      if (static_cast<std::int64_t>(encoded.size()) > kDocumentImageByteLimit) {
        encode.quality = kPhotoFallbackQuality;
        encoded = codec.encode(image, encode);
      }
    }
    return encoded;
  } catch (const ProjectDocumentFailure&) {
    throw;
  } catch (...) {
    // Codec exceptions, of whatever type, become the one failure callers handle.
    throw invalid();
  }
}

}  // namespace talvaris::project_documents
