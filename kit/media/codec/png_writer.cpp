// PNG chunks written here around one zlib stream from libdeflate (whole-buffer, much faster than zlib).
#include "kit/media/codec/png_writer.h"

#include <libdeflate.h>

#include <memory>

#include "kit/core/errors.h"

namespace kit::media {

namespace {

void appendBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void appendChunk(std::string& out, const char* type, const char* data, std::size_t size) {
  appendBig32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.append(type, 4);
  out.append(data, size);
  appendBig32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

bool opaque(const Image& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4)
    if (image.rgba[i] != 255) return false;
  return true;
}

// Every row behind filter type 1 ("Sub": each byte less the one a pixel before), which turns smooth
// photos and flat areas into small numbers for deflate.
std::string filteredRows(const Image& image, int channels) {
  const auto width = static_cast<std::size_t>(image.width);
  const std::size_t stride = width * static_cast<std::size_t>(channels) + 1;
  std::string rows(stride * static_cast<std::size_t>(image.height), '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(rows.data());
  const std::uint8_t* in = image.rgba.data();
  for (int y = 0; y < image.height; ++y, out += stride, in += width * 4) {
    out[0] = 1;
    std::uint8_t* o = out + 1;
    std::uint8_t before[4] = {0, 0, 0, 0};
    for (std::size_t x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const std::uint8_t value = in[x * 4 + static_cast<std::size_t>(c)];
        *o++ = static_cast<std::uint8_t>(value - before[c]);
        before[c] = value;
      }
    }
  }
  return rows;
}

}  // namespace

std::string encodePng(const Image& image, const EncodeOptions& options) {
  if (image.width <= 0 || image.height <= 0) throw ArgumentError("the image is empty");
  if (image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    throw ArgumentError("the image's pixel buffer does not match its size");
  const bool rgb = options.fast && opaque(image);
  const std::string rows = filteredRows(image, rgb ? 3 : 4);
  const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(options.fast ? 1 : 6), libdeflate_free_compressor);
  if (!compressor) throw StateError("cannot start the PNG compressor");
  std::string stream(libdeflate_zlib_compress_bound(compressor.get(), rows.size()), '\0');
  stream.resize(
      libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), stream.data(), stream.size()));
  if (stream.empty()) throw StateError("cannot compress the PNG");

  std::string header;
  appendBig32(header, static_cast<std::uint32_t>(image.width));
  appendBig32(header, static_cast<std::uint32_t>(image.height));
  // 8 bits, RGB (2) or RGBA (6), deflate, adaptive filtering, no interlace.
  header += {8, static_cast<char>(rgb ? 2 : 6), 0, 0, 0};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(stream.size() + 64);
  appendChunk(png, "IHDR", header.data(), header.size());
  appendChunk(png, "IDAT", stream.data(), stream.size());
  appendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace kit::media
