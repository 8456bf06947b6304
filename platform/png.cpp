// PNG decoding and encoding over libpng. libpng reports errors by longjmp, so
// the functions that call it hold no C++ objects of their own: everything
// they fill belongs to their callers, whose frames the jump never crosses.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/pixelmap.h>

namespace glyphconsole::platform {
namespace {

// Far beyond any glyph sheet or palette; keeps a hostile header from asking
// for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::size_t kMaxPixels = std::size_t{1} << 25;
// Ancillary chunks (text, profiles) are never needed; a huge one is refused.
constexpr png_alloc_size_t kMaxChunk = png_alloc_size_t{8} << 20;
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > src->size - src->pos) png_error(png, "unexpected end of data");
  std::memcpy(out, src->data + src->pos, length);
  src->pos += length;
}

// Errors end the decoding silently: the caller only learns that it failed.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct ReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStructs() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

struct WriteStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteStructs() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }
};

// Decodes into 8-bit RGBA rows. `rgba` and `rows` belong to the caller.
bool DecodeRgba(png_structp png, png_infop info, MemoryReader* src, PixelMap* out,
                std::vector<png_byte>* rgba, std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, src, ReadFromMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunk);
  // Of the ancillary chunks only tRNS changes the pixels we keep. The others
  // are skipped unread: libpng would otherwise allocate what some of them
  // (sPLT) claim to hold, up to 2 GB for an 89-byte file.
  static constexpr png_byte kIgnored[] =
      "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
      "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored, sizeof kIgnored / 5);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (static_cast<std::size_t>(width) * height > kMaxPixels) return false;
  const int color_type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  out->has_alpha = (color_type & PNG_COLOR_MASK_ALPHA) != 0 || trns;

  // Every colour type and depth becomes 8-bit RGBA. No gamma transform is
  // set up, so stored colour values come through exactly.
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color_type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if ((color_type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (!out->has_alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t stride = std::size_t{width} * 4;
  if (png_get_rowbytes(png, info) != stride) return false;

  rgba->resize(stride * height);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = rgba->data() + stride * y;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  return true;
}

// Collects the encoded bytes. An allocation that fails is reported to libpng
// once the exception is out of the way: its error jumps over C++ frames.
void WriteToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) png_error(png, "out of memory");
}
void FlushNothing(png_structp) {}

// Encodes into `out` as 8-bit RGB; `out` and `row` belong to the caller.
bool EncodeRgb(png_structp png, png_infop info, std::string* out, const PixelMap* image,
               std::vector<png_byte>* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, WriteToString, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
               static_cast<png_uint_32>(image->height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const std::uint32_t p = image->Pixel(x, y);
      const auto i = static_cast<std::size_t>(x) * 3;
      (*row)[i] = static_cast<png_byte>(p >> 16);
      (*row)[i + 1] = static_cast<png_byte>(p >> 8);
      (*row)[i + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row->data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<PixelMap> DecodePng(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
  ReadStructs s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (s.png == nullptr) return std::nullopt;
  s.info = png_create_info_struct(s.png);
  if (s.info == nullptr) return std::nullopt;

  MemoryReader src{data, size, 0};
  PixelMap image;
  std::vector<png_byte> rgba;
  std::vector<png_bytep> rows;
  if (!DecodeRgba(s.png, s.info, &src, &image, &rgba, &rows)) return std::nullopt;

  image.argb.resize(rgba.size() / 4);
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    const png_byte* p = &rgba[i * 4];
    image.argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                    (std::uint32_t{p[1]} << 8) | p[2];
  }
  return image;
}

std::optional<PixelMap> LoadPng(const std::string& path) {
  // Only regular files of a sane size are read: a directory opens as a
  // stream but fails on reading, and no image we use comes near the cap.
  const std::string native = NativePath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(native, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(native, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(native.c_str(), "rb"),
                                                           std::fclose);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (std::fread(bytes.data(), 1, bytes.size(), in.get()) != size) return std::nullopt;
  return DecodePng(bytes.data(), bytes.size());
}

std::optional<std::string> EncodePng(const PixelMap& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.argb.size() < static_cast<std::size_t>(image.width) * image.height) {
    return std::nullopt;
  }
  WriteStructs s;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (s.png == nullptr) return std::nullopt;
  s.info = png_create_info_struct(s.png);
  if (s.info == nullptr) return std::nullopt;
  std::string bytes;
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
  if (!EncodeRgb(s.png, s.info, &bytes, &image, &row)) return std::nullopt;
  return bytes;
}

bool SavePng(const PixelMap& image, const std::string& path) {
  const std::optional<std::string> bytes = EncodePng(image);
  return bytes && !WriteFileAtomically(NativePath(path), *bytes);
}

}  // namespace glyphconsole::platform
