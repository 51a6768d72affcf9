// libpng's row reader feeding the scaler.
#include "kit/media/codec/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

#include "kit/core/errors.h"
#include "kit/media/codec/image_scaler.h"

namespace kit::media {

namespace {

// What the decoding touches. libpng leaves by longjmp on an error, so everything with a destructor lives
// here, outside the frame that calls setjmp.
struct PngReadJob {
  const std::string& bytes;
  int width;
  int height;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::size_t offset = 0;
  std::string message;
  std::optional<ImageScaler> scaler;
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
  // This also runs when creation failed halfway: libpng ignores a null png, and a null info is
  // passed on as no info at all.
  ~PngReadJob() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void pngReadFailed(png_structp png, png_const_charp message) {
  // The text is copied before the jump, as libpng may have built it in a buffer on the stack that
  // the jump abandons.
  static_cast<PngReadJob*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void pngReadWarned(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t length) {
  PngReadJob& job = *static_cast<PngReadJob*>(png_get_io_ptr(png));
  // The offset never passes the size, so the subtraction cannot wrap, whereas offset + length
  // could overflow for a huge length.
  if (job.bytes.size() - job.offset < length) png_error(png, "the PNG data ends early");
  std::memcpy(out, job.bytes.data() + job.offset, length);
  job.offset += length;
}

bool readRows(PngReadJob& job) {
  if (setjmp(png_jmpbuf(job.png))) return false;
  png_set_read_fn(job.png, &job, readBytes);
  png_read_info(job.png, job.info);
  // Asked before the transformations below, since png_read_update_info makes the info describe the
  // converted rows, which have an alpha channel in every case.
  const bool opaque = (png_get_color_type(job.png, job.info) & PNG_COLOR_MASK_ALPHA) == 0 &&
                      !png_get_valid(job.png, job.info, PNG_INFO_tRNS);
  png_set_expand(job.png);
  png_set_scale_16(job.png);
  png_set_gray_to_rgb(job.png);
  // The filler goes only to rows still without alpha after the expansion; those with an alpha
  // channel or tRNS keep their own values.
  png_set_add_alpha(job.png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(job.png);
  png_read_update_info(job.png, job.info);
  const auto sourceWidth = static_cast<int>(png_get_image_width(job.png, job.info));
  const auto sourceHeight = static_cast<int>(png_get_image_height(job.png, job.info));
  // The buffers below are sized at four bytes a pixel, and libpng writes rowbytes into each row,
  // so any other layout has to stop here.
  if (png_get_rowbytes(job.png, job.info) != static_cast<std::size_t>(sourceWidth) * 4)
    png_error(job.png, "unexpected row layout");
  job.scaler.emplace(sourceWidth, sourceHeight, job.width, job.height, opaque);
  const std::size_t stride = static_cast<std::size_t>(sourceWidth) * 4;
  if (passes == 1) {
    job.pixels.resize(stride);
    // One buffer serves all rows because addRow has finished with the pixels when it returns.
    for (int y = 0; y < sourceHeight; ++y) {
      png_read_row(job.png, job.pixels.data(), nullptr);
      job.scaler->addRow(job.pixels.data());
    }
  } else {
    // Interlaced passes each fill in scattered pixels, so rows are complete only after the last
    // pass and the scaler, which takes them in order, has to wait.
    job.pixels.resize(stride * static_cast<std::size_t>(sourceHeight));
    job.rows.resize(static_cast<std::size_t>(sourceHeight));
    for (std::size_t y = 0; y < job.rows.size(); ++y) job.rows[y] = job.pixels.data() + y * stride;
    png_read_image(job.png, job.rows.data());
    for (png_bytep row : job.rows) job.scaler->addRow(row);
  }
  return true;
}

}  // namespace

Image decodePng(const std::string& bytes, int width, int height) {
  if (width < 1 || height < 1) throw ArgumentError("a PNG target side is below 1");
  PngReadJob job{.bytes = bytes, .width = width, .height = height};
  // The job is handed over as the error pointer, which lets pngReadFailed store its message there;
  // it must therefore outlive the png struct.
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, pngReadFailed, pngReadWarned);
  if (job.png) job.info = png_create_info_struct(job.png);
  if (!job.png || !job.info) throw StateError("libpng could not start");
  if (!readRows(job)) throw FormatError("cannot decode the PNG: " + job.message);
  return std::move(*job.scaler).take();
}

}  // namespace kit::media
