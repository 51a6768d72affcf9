// PNG chunks written here around one zlib stream from libdeflate (whole-buffer, much faster than zlib).
#include "kit/media/codec/png_writer.h"

#include <libdeflate.h>

#include <cstring>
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
  const auto step = static_cast<std::size_t>(channels);
  const std::size_t stride = width * step + 1;
  std::string rows(stride * static_cast<std::size_t>(image.height), '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(rows.data());
  const std::uint8_t* in = image.rgba.data();
  for (int y = 0; y < image.height; ++y, out += stride, in += width * 4) {
    out[0] = 1;
    std::uint8_t* row = out + 1;
    // The row's own bytes first (RGBA, or RGB without alpha), then each less the one `step` before, from
    // the end so that every byte still reads its unfiltered neighbour.
    if (step == 4) {
      std::memcpy(row, in, width * 4);
    } else {
      for (std::size_t x = 0; x < width; ++x) std::memcpy(row + x * 3, in + x * 4, 3);
    }
    for (std::size_t i = width * step - 1; i >= step; --i)
      row[i] = static_cast<std::uint8_t>(row[i] - row[i - step]);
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
  std::string header;
  appendBig32(header, static_cast<std::uint32_t>(image.width));
  appendBig32(header, static_cast<std::uint32_t>(image.height));
  // 8 bits, RGB (2) or RGBA (6), deflate, adaptive filtering, no interlace.
  header += {8, static_cast<char>(rgb ? 2 : 6), 0, 0, 0};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  appendChunk(png, "IHDR", header.data(), header.size());
  // The IDAT chunk's stream is compressed in place, after its length and type.
  const std::size_t chunk = png.size();
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rows.size());
  png.resize(chunk + 8 + bound + 4 + 12);
  const std::size_t size =
      libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), png.data() + chunk + 8, bound);
  if (size == 0) throw StateError("cannot compress the PNG");
  std::string lengthAndType;
  appendBig32(lengthAndType, static_cast<std::uint32_t>(size));
  lengthAndType.append("IDAT", 4);
  png.replace(chunk, 8, lengthAndType);
  png.resize(chunk + 8 + size);
  appendBig32(png, libdeflate_crc32(0, png.data() + chunk + 4, size + 4));
  appendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace kit::media
