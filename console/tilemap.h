// The console grid: a rectangle of character cells, each a glyph index and a
// foreground and background colour index, with the grid's particles.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <stdexcept>
#include <vector>

#include "../display/strings.h"

namespace widgets {
class gadget;
}

namespace console {

using display::text;

// The transparent colour every new grid gets.
inline std::uint8_t DefaultTransparentColor = 9;

// A glyph stamped over a grid cell at drawing time, moving and blinking.
struct tparticle {
  float x = 0;
  float y = 0;
  float xv = 0;
  float yv = 0;
  std::int32_t blinkrate = 0;
  std::int32_t life = 0;
  std::uint8_t char_ = 0;  // "char" is reserved in C++
  std::uint8_t color = 0;
  std::uint8_t bgcolor = 0;
};

// A grid file that ends inside its header, runs or trailer.
class StreamError : public std::runtime_error {
 public:
  StreamError() : std::runtime_error("Error reading from stream") {}
};

class tilemap {
 public:
  std::int32_t drawtime = 0;
  std::int32_t tmapw = 0;
  std::int32_t tmaph = 0;
  // Three planes of tmapw × tmaph bytes, one after the other: glyphs,
  // foregrounds, backgrounds, each row-major.
  std::vector<std::uint8_t> tmap;
  std::list<std::shared_ptr<tparticle>> tplist;
  std::int32_t transparentcolor = 9;

  static std::shared_ptr<tilemap> Create(std::int32_t w, std::int32_t h);
  static std::int32_t CopyRect(tilemap& src, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h, tilemap& dst, std::int32_t dx, std::int32_t dy,
                               std::int32_t force);
  std::int32_t FloodFill(tilemap& target, std::int32_t x, std::int32_t y, std::uint8_t glyph,
                         std::uint8_t fg, std::uint8_t bg, std::int32_t diagonal,
                         std::int32_t paintall, std::int32_t force);
  std::int32_t InsertCharTable(std::int32_t x, std::int32_t y);
  std::int32_t InsertColorTable(std::int32_t x, std::int32_t y);
  std::int32_t InsertMapImage(tilemap& src, std::int32_t x, std::int32_t y, std::int32_t force);
  std::int32_t Fill(std::int32_t glyph, std::int32_t fg, std::int32_t bg, std::int32_t force);
  std::int32_t FillColor(std::int32_t fg, std::int32_t bg, std::int32_t force);
  std::shared_ptr<widgets::gadget> DrawWindow(const text& title, std::int32_t x, std::int32_t y,
                                              std::int32_t w, std::int32_t h);
  std::shared_ptr<widgets::gadget> DrawLabel(const text& title, std::int32_t x, std::int32_t y,
                                             std::int32_t w, std::int32_t h);
  std::shared_ptr<tparticle> AddParticle(float x, float y, float xv, float yv,
                                         std::int32_t blinkrate, std::int32_t life,
                                         std::uint8_t chr, std::uint8_t color,
                                         std::uint8_t bgcolor);
  std::shared_ptr<tilemap> Copy() const;
  std::int32_t GrabTile(std::int32_t x, std::int32_t y, std::uint8_t& glyph, std::uint8_t& fg,
                        std::uint8_t& bg) const;
  std::int32_t GrabTileInt(std::int32_t x, std::int32_t y, std::int32_t& glyph,
                           std::int32_t& fg, std::int32_t& bg) const;
  std::int32_t SetTile(std::int32_t x, std::int32_t y, std::uint8_t glyph, std::uint8_t fg,
                       std::uint8_t bg, std::int32_t force);
  std::int32_t SetTiles(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                        std::uint8_t glyph, std::uint8_t fg, std::uint8_t bg,
                        std::int32_t force);
  std::int32_t SetColors(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                         std::uint8_t fg, std::uint8_t bg, std::int32_t force);
  std::int32_t InsertString(std::int32_t x, std::int32_t y, const text& s, std::uint8_t fg,
                            std::uint8_t bg, std::int32_t colorcodes, std::int32_t force,
                            std::int32_t linebreaks);
  std::int32_t Save(const text& path) const;
  std::int32_t GetChecksum() const;
  std::int32_t WriteRLE(std::ostream& out) const;
  std::int32_t rlesize() const;
  // Null when the file cannot be used; throws StreamError when it ends
  // inside the header, the runs or the trailer.
  static std::shared_ptr<tilemap> Read(const text& path);
  static std::shared_ptr<tilemap> Read(std::istream& in);
  std::int32_t Draw(std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                    std::int32_t w, std::int32_t h);
  std::int32_t ClearParticles();
};

// A cell point, as the flood fill's work list holds them.
struct vector {
  std::int32_t x = 0;
  std::int32_t y = 0;
  static vector Create(std::int32_t x, std::int32_t y) { return vector{x, y}; }
};

// The scan-line effect over the whole window.
inline std::int32_t ScanlinePhase = 0;
std::int32_t DrawScanlines();

}  // namespace console
