#include "display/tileset.h"

#include <cstddef>
#include <memory>
#include <optional>

#include "display/settings.h"
#include "platform/pixelmap.h"
#include "platform/platform.h"

namespace display {
namespace {

constexpr char16_t kUseDefault[] = u"?USE_DEAFULT";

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

void LoadTileset(const text& path) {
  const text base = TilesetBase(path == kUseDefault ? TilesetPath : path);
  const text fg_name = base + u"_fg.png";
  const text bg_name = base + u"_bg.png";

  const auto fg_image = platform::LoadPng(ToBytes(fg_name));
  if (!fg_image) throw FatalError(u"Failed to load " + fg_name);
  // The foreground sheet alone decides the glyph size.
  const int cell_w = fg_image->width / 16;
  const int cell_h = fg_image->height / 16;

  platform::Backend& backend = platform::Get();
  backend.SetMaskColor(0, 0, 0);
  auto fg = CutSheet(fg_image, cell_w, cell_h);
  if (!fg) throw FatalError(u"Failed to load tileset image " + fg_name);
  auto bg = CutSheet(platform::LoadPng(ToBytes(bg_name)), cell_w, cell_h);
  if (!bg) throw FatalError(u"Failed to load tileset image " + bg_name);

  TilesetFg = std::move(fg);
  TilesetBg = std::move(bg);
  GlyphWidth = static_cast<std::uint8_t>(cell_w);
  GlyphHeight = static_cast<std::uint8_t>(cell_h);
}

void LoadPalette(const text& path) {
  const text& file = path == kUseDefault ? PalettePath : path;
  const auto image = platform::LoadPng(ToBytes(file));
  if (!image) throw FatalError(u"Failed to load " + file);
  if (Palette.size() < 768) Palette.resize(768, 0);

  std::size_t n = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      if (n == 256)
        throw FatalError(u"Too many colors in pallet " + file + u", 256 is the proper amount.");
      const std::uint32_t argb = image->Pixel(x, y);
      Palette[n] = static_cast<std::uint8_t>(argb >> 16);
      Palette[256 + n] = static_cast<std::uint8_t>(argb >> 8);
      Palette[512 + n] = static_cast<std::uint8_t>(argb);
      ++n;
    }
  }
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

}  // namespace display
