// Frames as indexed PNG files: screenshots for people to look at and images for tests to compare
// by colour index.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "platform/surface.h"

namespace vantro::platform {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The source row shown on each output row: the frame itself, or the frame stretched to the
// shape it is shown with (640 x 350 becomes 640 x 480).
std::vector<int> OutputRows(const Frame& frame, bool scale_to_aspect) {
  int out_height = frame.height;
  if (scale_to_aspect && frame.display_aspect > 0)
    out_height = static_cast<int>(frame.width / frame.display_aspect + 0.5);
  std::vector<int> rows(out_height > 0 ? out_height : 0);
  for (int y = 0; y < out_height; ++y)
    rows[y] = static_cast<int>(static_cast<int64_t>(y) * frame.height / out_height);
  return rows;
}

// libpng reports through these instead of printing: a failure returns to the setjmp point of
// the caller, which then reports it by its result.
void PngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const Frame& frame, const std::string& path, bool scale_to_aspect) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height)
    return false;
  const std::vector<int> rows = OutputRows(frame, scale_to_aspect);
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, frame.width, static_cast<png_uint_32>(rows.size()), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = static_cast<png_byte>(frame.palette[i] >> 16);
    palette[i].green = static_cast<png_byte>(frame.palette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(frame.palette[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int source : rows) {
    // libpng does not write through the row pointer; its interface simply lacks const.
    auto* row =
        const_cast<png_bytep>(frame.pixels.data() + static_cast<size_t>(source) * frame.width);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}

std::optional<Frame> ReadPng(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  // Declared before setjmp so that a jump back leaves nothing half-built behind.
  Frame frame;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                       png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!indexed || width == 0 || height == 0 || width > 8192 || height > 8192) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_set_packing(png);  // 1, 2 and 4-bit indices become one byte each
  png_read_update_info(png, info);
  png_colorp palette = nullptr;
  int colours = 0;
  png_get_PLTE(png, info, &palette, &colours);
  for (int i = 0; i < colours && i < 16; ++i)
    frame.palette[i] = static_cast<uint32_t>(palette[i].red) << 16 |
                       static_cast<uint32_t>(palette[i].green) << 8 | palette[i].blue;
  frame.width = static_cast<int>(width);
  frame.height = static_cast<int>(height);
  frame.display_aspect = static_cast<double>(width) / height;
  frame.pixels.resize(static_cast<size_t>(width) * height);
  for (png_uint_32 y = 0; y < height; ++y)
    png_read_row(png, frame.pixels.data() + static_cast<size_t>(y) * width, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return frame;
}

}  // namespace vantro::platform
