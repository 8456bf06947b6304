/*
 * Tests PNG decoding and encoding. Decoding is checked against the image suite in PNGSUITE_DIR,
 * where a name beginning with 'x' marks a corrupt file that must be refused. It is also checked
 * against truncated buffers and against small files built here with zlib: Chunk writes real CRCs
 * and Png adds a valid signature, header and end chunk, so only the field under test is wrong.
 * Encoding writes through SavePng into a scratch directory and reads the file back with LoadPng.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include <glyphconsole/platform/pixelmap.h>
#include "tests/unit/support/display_test_support.h"

namespace glyphconsole::platform {
namespace {

namespace fs = std::filesystem;

// Joins with '/'; the path test later rewrites these separators as '\\'.
std::string Suite(const std::string& name) { return std::string(PNGSUITE_DIR) + "/" + name; }

// EXPECT rather than ASSERT, so a missing file is reported and an empty PixelMap is returned; the
// caller's own checks then fail instead of value() throwing.
PixelMap MustLoad(const std::string& name) {
  auto image = LoadPng(Suite(name + ".png"));
  EXPECT_TRUE(image.has_value()) << name;
  return image.value_or(PixelMap{});
}

// Directory order is unspecified, so no test here depends on the order of the names.
std::vector<std::string> SuiteFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(PNGSUITE_DIR)) {
    if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
  }
  return names;
}

// The suite's images are 32 × 32 but for the size series ("s09n3p02" is
// 9 × 9) and the three pixel-dimension files.
std::pair<int, int> TrueSize(const std::string& name) {
  // Only names starting with 's' are read this way, taking the two digits after it: "s09n3p02"
  // gives stoi("09") = 9.
  if (name[0] == 's') {
    const int side = std::stoi(name.substr(1, 2));
    return {side, side};
  }
  // rfind from position 0 only matches at the start, so it acts as a prefix test.
  if (name.rfind("cdf", 0) == 0) return {8, 32};
  if (name.rfind("cdh", 0) == 0) return {32, 8};
  if (name.rfind("cds", 0) == 0) return {8, 8};
  return {32, 32};
}

TEST(PngDecode, ValidFilesDecodeAndCorruptOnesAreRejected) {
  const auto names = SuiteFiles();
  // Keeps an empty or wrong directory from passing every check in the loop without testing
  // anything.
  ASSERT_GT(names.size(), 150u);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const auto image = LoadPng(Suite(name));
    if (name[0] == 'x') {
      EXPECT_FALSE(image.has_value());
      continue;
    }
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(std::make_pair(image->width, image->height), TrueSize(name));
    EXPECT_EQ(image->argb.size(), static_cast<std::size_t>(image->width) * image->height);
  }
}

TEST(PngDecode, InterlacingAndCompressionLevelDoNotChangePixels) {
  int pairs = 0;
  for (const auto& name : SuiteFiles()) {
    // A fourth character of 'i' marks an interlaced file; changing it to 'n' names its plain twin,
    // so "basi0g08" is compared with "basn0g08".
    if (name.size() < 4 || name[3] != 'i') continue;
    std::string plain = name;
    plain[3] = 'n';
    if (!fs::exists(Suite(plain))) continue;
    SCOPED_TRACE(name);
    const auto a = LoadPng(Suite(name));
    const auto b = LoadPng(Suite(plain));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->argb, b->argb);
    ++pairs;
  }
  // Needs more than 20 twins, so a suite with few matching names cannot pass almost unchecked.
  EXPECT_GT(pairs, 20);
  const auto z0 = MustLoad("z00n2c08");
  for (const char* name : {"z03n2c08", "z06n2c08", "z09n2c08"}) {
    EXPECT_EQ(MustLoad(name).argb, z0.argb) << name;
  }
}

TEST(PngDecode, EveryColourTypeBecomesArgb) {
  struct Case {
    const char* name;
    int x, y;
    std::uint32_t argb;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"basn2c08", 1, 0, 0xFFFFFFFEu},  {"basn2c08", 0, 1, 0xFFFFFFDFu},
      {"basn0g01", 0, 0, 0xFFFFFFFFu},  {"basn0g01", 31, 31, 0xFF000000u},
      {"basn0g04", 31, 31, 0xFFEEEEEEu}, {"basn0g08", 31, 31, 0xFF030303u},
      // 16-bit samples keep their high byte: 0x9000 reads 0x90, not 0x8F.
      {"basn0g16", 1, 0, 0xFF090909u},  {"basn0g16", 16, 0, 0xFF909090u},
      {"basn2c16", 1, 0, 0xFFF7FF00u},  {"basn2c16", 31, 31, 0xFF0000FFu},
      {"basn3p04", 16, 0, 0xFF77FF00u}, {"basn3p01", 0, 0, 0xFFEEFF22u},
      {"basn4a08", 16, 0, 0x83FFFFFFu}, {"basn4a08", 0, 1, 0x00F6F6F6u},
      {"basn6a08", 16, 0, 0x83FF0008u}, {"basn6a16", 20, 20, 0xB50000FFu},
      {"tbbn3p08", 0, 0, 0x00FFFFFFu},  {"tbbn3p08", 15, 15, 0xFF9E9E9Eu},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " (" << c.x << ", " << c.y << ")");
    const auto image = MustLoad(c.name);
    // Checks only the width before reading; every y used in the cases is at most 31.
    ASSERT_GT(image.width, c.x);
    EXPECT_EQ(image.Pixel(c.x, c.y), c.argb);
  }
}

TEST(PngDecode, AlphaFlagFollowsAlphaChannelOrTransparencyChunk) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"basn6a08", true}, {"basn4a16", true},  {"tbbn3p08", true},  {"tbrn2c08", true},
      {"tbbn0g04", true}, {"basn2c08", false}, {"basn0g08", false}, {"basn3p08", false},
  };
  for (const auto& [name, alpha] : cases) EXPECT_EQ(MustLoad(name).has_alpha, alpha) << name;
}

TEST(PngDecode, TruncatedDataIsRejected) {
  // Reads the whole file in binary so that every prefix of it can be tried.
  std::ifstream in(Suite("basn2c08.png"), std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 100u);
  // Decoding reads through to the end chunk, so any cut shows.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    // Every prefix fails, from zero bytes up to one byte short of the whole file.
    EXPECT_FALSE(DecodePng(bytes.data(), n).has_value()) << n;
  }
  EXPECT_TRUE(DecodePng(bytes.data(), bytes.size()).has_value());
  // A null pointer with length zero must also return no image.
  EXPECT_FALSE(DecodePng(nullptr, 0).has_value());
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Most significant byte first, the order in which PNG stores its integers.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG chunk: length, type, data and the CRC over type and data.
std::vector<std::uint8_t> Chunk(const std::string& type, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  out.reserve(12 + data.size());
  Put32(out, static_cast<std::uint32_t>(data.size()));
  for (const char c : type) out.push_back(static_cast<std::uint8_t>(c));
  for (const std::uint8_t b : data) out.push_back(b);
  // Skips the 4-byte length, so the CRC covers only the type and data bytes; zlib's crc32 starting
  // from 0 is the standard CRC-32.
  const auto crc = crc32(0, out.data() + 4, static_cast<uInt>(out.size() - 4));
  Put32(out, static_cast<std::uint32_t>(crc));
  return out;
}

// Signature and header of an 8-bit RGBA image, then the given chunks.
std::vector<std::uint8_t> Png(std::uint32_t w, std::uint32_t h,
                              const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  Put32(ihdr, w);
  Put32(ihdr, h);
  // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace method all 0.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  const auto head = Chunk("IHDR", ihdr);
  out.insert(out.end(), head.begin(), head.end());
  for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
  const auto end = Chunk("IEND", {});
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

TEST(PngDecode, HeadersClaimingHugeImagesAreRefused) {
  // One pixel of data is enough for the 1 × 1 image, so the forged files
  // fail on their size alone, before any pixel buffer is made.
  std::vector<std::uint8_t> pixel(5, 0);
  // compressBound gives the worst case; compress writes the real length back into packed_size,
  // which then trims the buffer.
  uLongf packed_size = compressBound(5);
  std::vector<std::uint8_t> packed(packed_size);
  ASSERT_EQ(compress(packed.data(), &packed_size, pixel.data(), 5), Z_OK);
  packed.resize(packed_size);
  const auto idat = Chunk("IDAT", packed);

  const auto small = Png(1, 1, {idat});
  EXPECT_TRUE(DecodePng(small.data(), small.size()).has_value());
  for (const auto& [w, h] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
           {16385, 1}, {1, 16385}, {16384, 16384}, {0x7FFFFFFF, 0x7FFFFFFF}}) {
    const auto forged = Png(w, h, {idat});
    EXPECT_FALSE(DecodePng(forged.data(), forged.size()).has_value()) << w << " x " << h;
  }
}

TEST(PngDecode, PathsAndMissingFiles) {
  std::string windows = Suite("basn0g08.png");
  // Every '/' becomes '\\', and LoadPng must still open the file.
  std::replace(windows.begin(), windows.end(), '/', '\\');
  EXPECT_TRUE(LoadPng(windows).has_value());
  EXPECT_FALSE(LoadPng(Suite("missing.png")).has_value());
  // A directory is not an image file, so loading it fails.
  EXPECT_FALSE(LoadPng(PNGSUITE_DIR).has_value());
}

TEST(PngEncode, SavedPixelsReadBackWithoutAlpha) {
  test_files::ScratchDir dir;
  const auto image = display_test::MakeImage(5, 3, [](int x, int y) {
    // The colour never reaches the alpha byte: the largest value, at (4, 2), is 0x4080C + 0x810180
    // = 0x81498C. Column 2 gets alpha 0 and the rest 0x7F.
    return static_cast<std::uint32_t>(x * 0x10203 + y * 0x4080C0 + (x == 2 ? 0 : 0x7F000000));
  });
  const std::string path = dir.File("out.png");
  ASSERT_TRUE(SavePng(image, path));
  const auto back = LoadPng(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_FALSE(back->has_alpha);
  ASSERT_EQ(back->width, 5);
  ASSERT_EQ(back->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(back->Pixel(x, y), image.Pixel(x, y) | 0xFF000000u) << x << "," << y;
}

TEST(PngEncode, ImpossibleWritesFail) {
  test_files::ScratchDir dir;
  PixelMap empty;
  EXPECT_FALSE(SavePng(empty, dir.File("empty.png")));
  PixelMap short_pixels;
  short_pixels.width = 4;
  short_pixels.height = 4;
  // Claims 4 × 4 pixels but holds only 3 words, which must not be written.
  short_pixels.argb.resize(3);
  EXPECT_FALSE(SavePng(short_pixels, dir.File("short.png")));
  const auto one = display_test::MakeImage(1, 1, [](int, int) { return 0u; });
  // The parent directories do not exist, and SavePng must fail rather than create them.
  EXPECT_FALSE(SavePng(one, dir.File("no/such/dir/x.png")));
}

}  // namespace
}  // namespace glyphconsole::platform
