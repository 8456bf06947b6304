// The window's pixels as both backends compose them: the drawing calls of a
// frame are recorded, and composed into our own framebuffer only when they
// differ from the previous frame's; what changed is then found pixel by pixel
// so that a backend hands only those rectangles to the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sheet.h"

namespace platform {

// A rectangle of window pixels.
struct Rect {
  int x = 0;  // left column
  int y = 0;  // top row
  int w = 0;  // width
  int h = 0;  // height
  // Equal when all four are.
  bool operator==(const Rect&) const = default;
};

// The backends' screen (Backend::Screen); a program only meets it through
// the Backend's drawing calls, unless it writes a backend of its own.
class Canvas {
 public:
  // Starts a window of width × height black pixels; the next Present reports
  // all of it.
  void Open(int width, int height);
  // The window's width in pixels.
  int Width() const { return width_; }
  // The window's height in pixels.
  int Height() const { return height_; }

  // The drawing model: Clear starts a frame on black; a frame that does not
  // start with Clear draws over the last one. Glyphs are drawn with their
  // top-left pixel at (x, y), each pixel scaled by the drawing scale and
  // multiplied by the drawing colour; rectangles are scaled, lines are not.
  // Everything is cut off at the window's edges.
  // Starts a frame on black.
  void Clear();
  // The drawing colour, each channel 0..255.
  void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    color_ = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  // The drawing scale, window pixels per sheet pixel across (sx) and down (sy).
  void SetScale(int sx, int sy) {
    sx_ = sx;
    sy_ = sy;
  }
  // Draws glyph `glyph` of sheet with its top-left pixel at (x, y).
  void DrawGlyph(const Sheet& sheet, int glyph, int x, int y) {
    if (glyph < 0 || glyph >= sheet.Glyphs()) return;
    Add({Kind::Glyph, color_, x, y, glyph, 0, sx_, sy_, &sheet});
  }
  // Fills the rectangle of w × h scale units from pixel (x, y).
  void FillRect(int x, int y, int w, int h) {
    Add({Kind::Fill, color_, x, y, w, h, sx_, sy_, nullptr});
  }
  // Draws the line from pixel (x1, y1) to (x2, y2), both ends included.
  void DrawLine(int x1, int y1, int x2, int y2) {
    Add({Kind::Line, color_, x1, y1, x2, y2, 1, 1, nullptr});
  }

  // What has been drawn so far, 0xRRGGBB per pixel, row by row.
  const std::vector<std::uint32_t>& Pixels();

  // Ends the frame and returns the rectangles that differ from what was
  // presented last (the whole window after Open or PresentWhole), which are
  // then taken as presented. A frame that repeats the previous one's drawing
  // costs a comparison of the two records and nothing else. While the window
  // is not `shown`, nothing is composed or presented; the next shown frame
  // is presented whole.
  const std::vector<Rect>& Present(bool shown);
  // The next Present reports the whole window (it was exposed or its pixels
  // were lost).
  void PresentWhole() { whole_ = true; }
  // How many frames have been composed since Open; for tests and benchmarks.
  int Compositions() const { return compositions_; }

 private:
  enum class Kind : std::uint8_t { Glyph, Fill, Line };
  struct Command {
    Kind kind;
    std::uint32_t color;
    std::int32_t a, b, c, d;  // glyph: x, y, glyph, -; fill: x, y, w, h; line: x1, y1, x2, y2
    std::int32_t sx, sy;
    const Sheet* sheet;
    bool operator==(const Command&) const = default;
  };
  // One frame's drawing. The sheets it names are held so that no other sheet
  // can take their address while the record may still be compared.
  struct Record {
    bool cleared = false;
    std::vector<Command> commands;
    std::vector<std::shared_ptr<const Sheet>> sheets;
    void Reset(bool clear);
  };

  // While a frame repeats the previous one, its commands are only compared
  // with those, not stored; they are copied over when it first differs.
  void Add(const Command& command) {
    if (repeating_ && repeated_ < previous_.commands.size() &&
        previous_.commands[repeated_] == command) {
      ++repeated_;
      return;
    }
    Store(command);
  }
  void Store(const Command& command);
  void Diverge();
  void Compose();  // brings back_ up to date with current_
  void Raster(const Command& command);
  void Line(const Command& command);
  void Fill(int x0, int y0, int x1, int y1, std::uint32_t color);
  void FindChanges();

  int width_ = 0;
  int height_ = 0;
  std::uint32_t color_ = 0xFFFFFF;
  int sx_ = 1;
  int sy_ = 1;
  Record current_;
  Record previous_;  // the last frame composed into back_
  // While synced_, back_ holds the composition of previous_; otherwise it
  // holds current_'s first `composed_` commands.
  bool synced_ = true;
  std::size_t composed_ = 0;
  // While repeating_, current_ is the first `repeated_` commands of
  // previous_, which it does not store.
  bool repeating_ = false;
  std::size_t repeated_ = 0;
  bool whole_ = true;
  int compositions_ = 0;
  std::vector<std::uint32_t> back_;   // composed
  std::vector<std::uint32_t> front_;  // presented
  std::vector<Rect> changed_;
};

}  // namespace platform
