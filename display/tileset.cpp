#include <glyphconsole/display/tileset.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/pixelmap.h>
#include <glyphconsole/platform/platform.h>

#include "internal/console_sources.h"

namespace glyphconsole::display {
namespace {

// A cell size that the 8-bit glyph size can hold; larger ones cannot be cut.
std::shared_ptr<const platform::Sheet> CutSheet(const std::optional<platform::PixelMap>& image,
                                                int cell_w, int cell_h) {
  if (!image || cell_w > 255 || cell_h > 255) return nullptr;
  return platform::Get().MakeSheet(*image, cell_w, cell_h, 256);
}

}  // namespace

text TilesetBase(const text& path) {
  text base = ReplaceText(path, u"\\", u"/");
  const std::size_t dot = base.rfind(u'.');
  if (dot != text::npos && base.find(u'/', dot) == text::npos) base.erase(dot);
  return base;
}

void LoadTilesetImages(const NamedImage& fg_image, const NamedImage& bg_image) {
  if (!fg_image.image) throw FatalError(u"Failed to load " + fg_image.name);
  // The foreground sheet alone decides the glyph size.
  const int cell_w = fg_image.image->width / 16;
  const int cell_h = fg_image.image->height / 16;

  platform::Backend& backend = platform::Get();
  backend.SetMaskColor(0, 0, 0);
  auto fg = CutSheet(fg_image.image, cell_w, cell_h);
  if (!fg) throw FatalError(u"Failed to load tileset image " + fg_image.name);
  auto bg = CutSheet(bg_image.image, cell_w, cell_h);
  if (!bg) throw FatalError(u"Failed to load tileset image " + bg_image.name);

  TilesetFg = std::move(fg);
  TilesetBg = std::move(bg);
  GlyphWidth = static_cast<std::uint8_t>(cell_w);
  GlyphHeight = static_cast<std::uint8_t>(cell_h);
}

void LoadPaletteImage(const NamedImage& palette) {
  if (!palette.image) throw FatalError(u"Failed to load " + palette.name);
  const platform::PixelMap& image = *palette.image;
  // Counted before any colour is taken, so that a refused palette leaves
  // the one in use as it was.
  if (std::int64_t{image.width} * image.height > 256) {
    throw FatalError(u"Too many colors in pallet " + palette.name + u", 256 is the proper amount.");
  }
  if (Palette.size() < 768) Palette.resize(768, 0);

  std::size_t n = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t argb = image.Pixel(x, y);
      Palette[n] = static_cast<std::uint8_t>(argb >> 16);
      Palette[256 + n] = static_cast<std::uint8_t>(argb >> 8);
      Palette[512 + n] = static_cast<std::uint8_t>(argb);
      ++n;
    }
  }
}

NamedImage ImageFile(const text& path) { return {platform::LoadPng(ToBytes(path)), path}; }

NamedImage ImageBytes(std::span<const std::uint8_t> data, const text& name) {
  return {platform::DecodePng(data.data(), data.size()), name};
}

NamedImage ImageInMemory(const platform::PixelMap& image, const text& name) {
  // An image whose size does not match its pixels is refused as a file that
  // cannot be decoded is, before anything reads past its pixels.
  const bool whole = image.width > 0 && image.height > 0 &&
                     image.argb.size() == static_cast<std::size_t>(image.width) *
                                              static_cast<std::size_t>(image.height);
  return {whole ? std::optional<platform::PixelMap>(image) : std::nullopt, name};
}

void LoadTileset(const text& path) {
  const text base = TilesetBase(path == UseDefaultPath ? TilesetPath : path);
  const text fg_name = base + u"_fg.png";
  const NamedImage fg = ImageFile(fg_name);
  // The background sheet is read only once the foreground one loaded.
  if (!fg.image) throw FatalError(u"Failed to load " + fg_name);
  LoadTilesetImages(fg, ImageFile(base + u"_bg.png"));
}

void LoadPalette(const text& path) {
  LoadPaletteImage(ImageFile(path == UseDefaultPath ? PalettePath : path));
}

void LoadTileset(const platform::PixelMap& fg, const platform::PixelMap& bg) {
  LoadTilesetImages(ImageInMemory(fg, u"(foreground glyph sheet in memory)"),
                    ImageInMemory(bg, u"(background glyph sheet in memory)"));
}

void LoadPalette(const platform::PixelMap& image) {
  LoadPaletteImage(ImageInMemory(image, u"(palette image in memory)"));
}

void SetPaletteColor(int n) {
  // An index outside the table is dropped, as the console layer clips.
  if (n < 0 || n > 255 || Palette.size() < 768) return;
  const auto i = static_cast<std::size_t>(n);
  platform::Get().SetColor(Palette[i], Palette[256 + i], Palette[512 + i]);
}

int PaletteBrightness(int n) {
  if (n < 0 || n > 255 || Palette.size() < 768) return 0;
  const auto i = static_cast<std::size_t>(n);
  return (Palette[i] + Palette[256 + i] + Palette[512 + i]) / 3;
}

}  // namespace glyphconsole::display
