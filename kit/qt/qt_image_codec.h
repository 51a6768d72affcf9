// kit's image codec over QImageReader and QImageWriter: the header's size is checked against the pixel limit
// before read(), scaling happens while decoding, and the orientation tag is applied.
//
//   kit::qt::QtImageCodec codec;
//   kit::media::Image image = codec.decode(bytes, {.targetWidth = 512});
#pragma once

#include "kit/media/image_codec.h"

namespace kit::qt {

class QtImageCodec final : public media::ImageCodec {
 public:
  media::ImageInfo readInfo(const std::string& bytes) override;
  media::Image decode(const std::string& bytes, const media::DecodeOptions& options) override;
  std::string encode(const media::Image& image, const media::EncodeOptions& options) override;
};

}  // namespace kit::qt
