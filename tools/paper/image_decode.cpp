/*
 * Turns the bytes of a PNG or JPEG file into a grey picture, one byte a pixel with the rows packed
 * from top to bottom, and packs such a picture into JPEG bytes. DecodeImage empties the result and
 * picks a decoder, which checks the size in the header before making room for the pixels. A failed
 * decode returns false with a reason and leaves the picture empty. Errors inside libjpeg come back
 * to DecodeJpeg by a long jump.
 */
#include "image_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace paperprint {

namespace {

// The reasons are English; the tool shows them through teacher::Tr.
constexpr const char* TeacherMessage(const char* english) {
  return english;
}

bool DecodePng(std::string_view bytes, paper::GrayImage& image, std::string& why) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    why = TeacherMessage("a damaged PNG file");
    return false;
  }
  if (static_cast<long>(png.width) * png.height > kMostPixels) {
    // Once the header is read, libpng holds state of its own until the read is finished or freed,
    // so leaving early must free it.
    png_image_free(&png);
    why = TeacherMessage("a picture too large to be a sheet");
    return false;
  }
  png.format = PNG_FORMAT_GRAY;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 255);
  // Transparency over white paper.
  png_color white{255, 255, 255};
  // The stride of 0 means rows without padding, which matches the width * height bytes assigned
  // above.
  if (!png_image_finish_read(&png, &white, image.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    why = TeacherMessage("a damaged PNG file");
    image = {};
    return false;
  }
  return true;
}

// `manager` must stay the first member: libjpeg knows only its address, and JpegFails casts that
// back to the whole JpegError.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// libjpeg requires that error_exit never returns, so this jumps to the setjmp in DecodeJpeg.
void JpegFails(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

// Nothing is printed; a warning (level -1) is counted.
void JpegQuiet(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

bool DecodeJpeg(std::string_view bytes, paper::GrayImage& image, std::string& why) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFails;
  error.manager.emit_message = JpegQuiet;
  // Nothing below may own memory past a jump: the pixels live in `image`,
  // which is cleared on failure.
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    image = {};
    why = TeacherMessage("a damaged JPEG file");
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (static_cast<long>(info.image_width) * info.image_height > kMostPixels) {
    jpeg_destroy_decompress(&info);
    why = TeacherMessage("a picture too large to be a sheet");
    return false;
  }
  // The colour space has to be set after the header is read, which fills in defaults, and before
  // the start, which fixes the output size.
  info.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&info);
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 255);
  // jpeg_read_scanlines moves output_scanline on, which ends the loop. With a width of 100,
  // scanline 3 is written from byte 300.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.pixels.data() + static_cast<size_t>(info.output_scanline) * image.width;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  // A file cut short decodes with grey in place of the rest, as a warning:
  // such a picture is not read as a sheet.
  const bool whole = error.manager.num_warnings == 0;
  jpeg_destroy_decompress(&info);
  if (!whole) {
    image = {};
    why = TeacherMessage("a damaged JPEG file");
  }
  return whole;
}

}  // namespace

// The kind is told by the leading signature bytes, and the size tests keep memcmp inside short or
// empty input. `why` is set only on failure.
bool DecodeImage(std::string_view bytes, paper::GrayImage& image, std::string& why) {
  image = {};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0)
    return DecodePng(bytes, image, why);
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0)
    return DecodeJpeg(bytes, image, why);
  why = TeacherMessage("neither a PNG nor a JPEG file");
  return false;
}

std::string EncodeJpeg(const paper::GrayImage& image, int quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on in_color_space, so that comes first; they also set a quality, so
  // jpeg_set_quality must follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.pixels.data() +
                                        static_cast<size_t>(info.next_scanline) * image.width);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  // libjpeg allocated this buffer because it was given a null one, and jpeg_destroy_compress
  // leaves it to the caller; it is freed once the bytes are copied.
  std::free(buffer);
  return bytes;
}

}  // namespace paperprint
