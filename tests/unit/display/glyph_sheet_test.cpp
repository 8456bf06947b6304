// The built-in glyph sheets against the font they are made from
// (tools/make_glyphs.py): every glyph must be the font's glyph for the
// character the Unicode table of unicode.h gives it. The font, the IBM 8 × 8
// one of Debian's console-data, has no Unicode table of its own, so its code
// pages' standard mappings come from the C library's iconv, a source that
// shares nothing with either the tool's table or unicode.h's.
#include <iconv.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glyphconsole/display/unicode.h>
#include <glyphconsole/platform/pixelmap.h>
#include "display/internal/console_sources.h"

namespace glyphconsole::display {
namespace {

constexpr int kSide = 8;  // the sheets' and the font's glyphs are 8 × 8
// One glyph as 8 rows of 8 bits, the leftmost pixel in the high bit.
using Bitmap = std::array<std::uint8_t, kSide>;

// The first 256 glyphs of a PSF1 font of 8-pixel-high glyphs, gzipped.
std::optional<std::vector<Bitmap>> ReadFont(const std::string& path) {
  const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
  if (!file) return std::nullopt;
  std::array<std::uint8_t, 4 + 256 * kSide> bytes{};
  const int got = gzread(file.get(), bytes.data(), static_cast<unsigned>(bytes.size()));
  if (got != static_cast<int>(bytes.size()) || bytes[0] != 0x36 || bytes[1] != 0x04 ||
      bytes[3] != kSide) {
    return std::nullopt;
  }
  std::vector<Bitmap> glyphs(256);
  for (std::size_t g = 0; g < 256; ++g) {
    for (std::size_t y = 0; y < kSide; ++y) glyphs[g][y] = bytes[4 + g * kSide + y];
  }
  return glyphs;
}

// Character c in a one-byte code page that iconv knows, or nothing when the
// code page lacks it.
std::optional<std::uint8_t> Encode(const char* code_page, char32_t c) {
  iconv_t opened = iconv_open(code_page, "UTF-32LE");
  // iconv_open fails with (iconv_t)-1.
  if (reinterpret_cast<std::intptr_t>(opened) == -1) return std::nullopt;
  const std::unique_ptr<void, int (*)(iconv_t)> cd(opened, iconv_close);
  std::array<char, 4> in{static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                         static_cast<char>((c >> 16) & 0xFF), static_cast<char>(c >> 24)};
  std::array<char, 8> out{};
  char* in_at = in.data();
  char* out_at = out.data();
  std::size_t in_left = in.size();
  std::size_t out_left = out.size();
  if (iconv(cd.get(), &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
      out_at - out.data() != 1) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(out[0]);
}

// The shapes of a built-in sheet: glyph k's opaque pixels.
std::vector<Bitmap> SheetGlyphs(std::span<const std::uint8_t> png) {
  const auto image = platform::DecodePng(png.data(), png.size());
  std::vector<Bitmap> glyphs(256);
  if (!image || image->width != 16 * kSide || image->height != 16 * kSide) {
    ADD_FAILURE() << "the built-in sheet is not 16 x 16 glyphs of 8 x 8";
    return glyphs;
  }
  for (int g = 0; g < 256; ++g) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const std::uint32_t argb = image->Pixel(g % 16 * kSide + x, g / 16 * kSide + y);
        if (argb >> 31 != 0) glyphs[g][y] |= static_cast<std::uint8_t>(0x80 >> x);
      }
    }
  }
  return glyphs;
}

std::string Picture(const Bitmap& b) {
  std::string s;
  for (const std::uint8_t row : b) {
    for (int x = 0; x < kSide; ++x) s += (row & (0x80 >> x)) != 0 ? '#' : '.';
    s += '\n';
  }
  return s;
}

// Codes the sheets keep empty (the fill glyph, the space, the cover glyph)
// and the one they draw as a flag instead of the font's letter.
bool Blank(int g) { return g == 0 || g == 32 || g == 255; }
constexpr int kFlag = 159;

class BuiltInGlyphSheet : public testing::Test {
 protected:
  std::vector<Bitmap> fg_ = SheetGlyphs(DefaultForegroundSheet());
  std::vector<Bitmap> bg_ = SheetGlyphs(DefaultBackgroundSheet());
};

TEST_F(BuiltInGlyphSheet, EveryGlyphIsTheFontsGlyphForItsCharacter) {
  // The font in code page 865, and in 850 for the three characters that 865
  // puts other letters in place of (¢, ¥, »).
  struct Font {
    const char* path;
    const char* code_page;
    std::vector<Bitmap> glyphs;
  };
  std::vector<Font> fonts = {{"/usr/share/consolefonts/cp865-8x8.psf.gz", "IBM865", {}},
                             {"/usr/share/consolefonts/cp850-8x8.psf.gz", "IBM850", {}}};
  for (Font& font : fonts) {
    auto glyphs = ReadFont(font.path);
    ASSERT_TRUE(glyphs) << font.path << " cannot be read (Debian's console-data package)";
    font.glyphs = std::move(*glyphs);
  }

  for (int g = 0; g < 256; ++g) {
    if (Blank(g)) {
      EXPECT_EQ(fg_[g], Bitmap{}) << "glyph " << g << " must be empty";
      continue;
    }
    if (g == kFlag) continue;
    const char32_t c = CharacterOf(static_cast<std::uint8_t>(g));
    std::optional<Bitmap> expected;
    if (g < 32 || g == 127) {
      // iconv maps these codes to the control characters; every IBM PC code
      // page puts the same pictures on them as 437 does.
      expected = fonts[0].glyphs[static_cast<std::size_t>(g)];
    } else {
      for (const Font& font : fonts) {
        if (const auto byte = Encode(font.code_page, c)) {
          expected = font.glyphs[*byte];
          break;
        }
      }
    }
    ASSERT_TRUE(expected) << "U+" << std::hex << static_cast<std::uint32_t>(c)
                          << " is in neither code page";
    EXPECT_EQ(fg_[g], *expected) << "glyph " << g << " (U+" << std::hex
                                 << static_cast<std::uint32_t>(c) << ") is\n"
                                 << Picture(fg_[g]) << "but the font draws\n"
                                 << Picture(*expected);
  }
}

TEST_F(BuiltInGlyphSheet, DistinctCharactersHaveDistinctShapesAndTheBackgroundIsTheRest) {
  std::map<Bitmap, int> first_with;
  for (int g = 0; g < 256; ++g) {
    Bitmap rest{};
    for (int y = 0; y < kSide; ++y) rest[y] = static_cast<std::uint8_t>(~fg_[g][y]);
    EXPECT_EQ(bg_[g], rest) << "glyph " << g;
    if (Blank(g)) continue;
    const auto [at, added] = first_with.emplace(fg_[g], g);
    EXPECT_TRUE(added) << "glyphs " << at->second << " and " << g << " look the same:\n"
                       << Picture(fg_[g]);
  }
  // The double box lines were once drawn as the single ones.
  const std::u32string doubled = U"╔═╗║╚╝╬╠╣╦╩";
  const std::u32string single = U"┌─┐│└┘┼├┤┬┴";
  for (std::size_t k = 0; k < doubled.size(); ++k) {
    EXPECT_NE(fg_[GlyphOf(doubled[k])], fg_[GlyphOf(single[k])]);
  }
}

}  // namespace
}  // namespace glyphconsole::display
