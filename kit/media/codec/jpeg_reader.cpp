// libjpeg-turbo's decompressor with DCT scaling, rows fed to the scaler.
#include "kit/media/codec/jpeg_reader.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "kit/core/errors.h"
#include "kit/media/codec/image_scaler.h"

namespace kit::media {

namespace {

struct ErrorManager {
  // This has to stay the first member: libjpeg holds only a pointer to it, and jpegFailed casts
  // that pointer back to the whole struct.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  // libjpeg requires its error_exit handler not to return, so control goes back to the setjmp in
  // decodeRows, which then reports false.
  std::longjmp(errors->jump, 1);
}

void quiet(j_common_ptr) {}

// What the decoding touches. libjpeg leaves by longjmp on an error, so everything with a destructor lives
// here, outside the frame that calls setjmp.
struct JpegJob {
  const std::string& bytes;
  int width;
  int height;
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  // Set only once jpeg_create_decompress has returned, so the destructor leaves a decompressor
  // alone that was never set up.
  bool created = false;
  bool rgb = true;
  std::optional<ImageScaler> scaler;
  std::vector<JSAMPLE> rows;
  std::vector<JSAMPROW> pointers;
  ~JpegJob() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

// The smallest M/8 of the stored size covering the target; full size when none does.
unsigned scaleNumerator(const jpeg_decompress_struct& info, int width, int height) {
  for (unsigned m = 1; m < 8; ++m) {
    const auto side = [m](JDIMENSION stored) { return (stored * m + 7) / 8; };
    // The side is rounded up as libjpeg does for its scaled output. For 4000 x 3000 and a target
    // of 1000 x 700, m = 1 gives only 500 columns, while m = 2 gives 1000 x 750 and is chosen.
    if (side(info.image_width) >= static_cast<JDIMENSION>(width) &&
        side(info.image_height) >= static_cast<JDIMENSION>(height))
      return m;
  }
  return 8;
}

// False after an error of libjpeg (its text in job.errors.message).
bool decodeRows(JpegJob& job) {
  // The direct call yields 0 and goes on; a longjmp from jpegFailed arrives here again with 1. It
  // must precede the first libjpeg call, since any of them may fail.
  if (setjmp(job.errors.jump)) return false;
  jpeg_create_decompress(&job.info);
  job.created = true;
  jpeg_mem_src(&job.info, reinterpret_cast<const unsigned char*>(job.bytes.data()),
               static_cast<unsigned long>(job.bytes.size()));
  jpeg_read_header(&job.info, TRUE);
  if (job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK) {
    // The scaler stays empty on this path, so decodeJpeg has to test rgb before it dereferences
    // the scaler.
    job.rgb = false;
    return true;
  }
  job.info.out_color_space = JCS_EXT_RGBA;
  // The scale has to be set between reading the header and starting, because jpeg_start_decompress
  // fixes output_width and output_height from it.
  job.info.scale_num = scaleNumerator(job.info, job.width, job.height);
  job.info.scale_denom = 8;
  jpeg_start_decompress(&job.info);
  job.scaler.emplace(static_cast<int>(job.info.output_width), static_cast<int>(job.info.output_height),
                     job.width, job.height, true);
  const std::size_t stride = static_cast<std::size_t>(job.info.output_width) * 4;
  const auto batch = static_cast<std::size_t>(job.info.rec_outbuf_height);
  job.rows.resize(stride * batch);
  job.pointers.resize(batch);
  for (std::size_t i = 0; i < batch; ++i) job.pointers[i] = job.rows.data() + i * stride;
  while (job.info.output_scanline < job.info.output_height) {
    const JDIMENSION read =
        jpeg_read_scanlines(&job.info, job.pointers.data(), static_cast<JDIMENSION>(batch));
    // With no rows read, output_scanline would not advance and the loop would not end. No libjpeg
    // error was raised here, so the message is written by hand.
    if (read == 0) {
      std::snprintf(job.errors.message, sizeof job.errors.message, "the JPEG data ends early");
      return false;
    }
    for (JDIMENSION i = 0; i < read; ++i) job.scaler->addRow(job.pointers[i]);
  }
  jpeg_finish_decompress(&job.info);
  return true;
}

}  // namespace

std::optional<Image> decodeJpeg(const std::string& bytes, int width, int height) {
  if (width < 1 || height < 1) throw ArgumentError("a JPEG target side is below 1");
  JpegJob job{.bytes = bytes, .width = width, .height = height};
  // The handlers go in before decodeRows because creating the decompressor can already report an
  // error. jpeg_std_error fills in the defaults, so the two overrides must follow it.
  job.info.err = jpeg_std_error(&job.errors.base);
  job.errors.base.error_exit = jpegFailed;
  job.errors.base.output_message = quiet;
  if (!decodeRows(job)) throw FormatError(std::string("cannot decode the JPEG: ") + job.errors.message);
  if (!job.rgb) return std::nullopt;
  return std::move(*job.scaler).take();
}

}  // namespace kit::media
