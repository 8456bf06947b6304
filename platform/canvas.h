/// @file
/// The window's pixels as both backends compose them: the drawing calls of a
/// frame are recorded and compared with the previous frame's as they come;
/// only the areas that the differing calls cover (before and after) are
/// composed again, and the pixels that changed are looked for only there, so
/// that a backend hands only those rectangles to the screen.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <cstdint>
#include <memory>
#include <vector>

#include "sheet.h"

namespace glyphconsole::platform {

class CanvasRecord;

/// Follows the drawing calls as a canvas takes them, with the colour and
/// scale then in force: for a backend that shows something other than the
/// composed pixels (the terminal's cells, see Canvas::Observe).
class DrawObserver {
 public:
  virtual ~DrawObserver() = default;
  /// A frame starts on black (Canvas::Clear).
  virtual void Cleared() = 0;
  /// A glyph was drawn (Canvas::DrawGlyph).
  /// @param sheet the sheet it was taken from
  /// @param glyph its number in the sheet
  /// @param x the column of its left edge
  /// @param y the row of its top edge
  /// @param color the drawing colour, 0xRRGGBB
  /// @param sx window pixels across per sheet pixel
  /// @param sy window pixels down per sheet pixel
  virtual void Glyph(const Sheet& sheet, int glyph, int x, int y, std::uint32_t color, int sx,
                     int sy) = 0;
  /// A rectangle was filled (Canvas::FillRect).
  /// @param x the column of the left edge
  /// @param y the row of the top edge
  /// @param w the width in scale units
  /// @param h the height in scale units
  /// @param color the drawing colour, 0xRRGGBB
  /// @param sx window pixels across per scale unit
  /// @param sy window pixels down per scale unit
  virtual void Filled(int x, int y, int w, int h, std::uint32_t color, int sx, int sy) = 0;
  /// A line was drawn (Canvas::DrawLine).
  /// @param x1 the first end's column
  /// @param y1 the first end's row
  /// @param x2 the other end's column
  /// @param y2 the other end's row
  /// @param color the drawing colour, 0xRRGGBB
  virtual void Lined(int x1, int y1, int x2, int y2, std::uint32_t color) = 0;
};

/// A rectangle of window pixels.
struct Rect {
  int x = 0;  ///< left column
  int y = 0;  ///< top row
  int w = 0;  ///< width
  int h = 0;  ///< height
  /// Equal when all four are.
  /// @return true when all fields are equal
  bool operator==(const Rect&) const = default;
};

/// The backends' screen (Backend::Screen); a program only meets it through
/// the Backend's drawing calls, unless it writes a backend of its own.
class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  /// Starts a window of width × height black pixels; the next Present reports
  /// all of it.
  /// @param width the window's width in pixels
  /// @param height the window's height in pixels
  void Open(int width, int height);
  /// The window's width in pixels.
  /// @return the width
  int Width() const;
  /// The window's height in pixels.
  /// @return the height
  int Height() const;

  // The drawing model: Clear starts a frame on black; a frame that does not
  // start with Clear draws over the last one. Glyphs are drawn with their
  // top-left pixel at (x, y), each pixel scaled by the drawing scale and
  // multiplied by the drawing colour; rectangles are scaled, lines are not.
  // Everything is cut off at the window's edges.

  /// Starts a frame on black.
  void Clear();
  /// The drawing colour, each channel 0..255.
  /// @param r red
  /// @param g green
  /// @param b blue
  void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    color_ = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  /// The drawing scale, window pixels per sheet pixel across (sx) and down (sy).
  /// @param sx window pixels across per sheet pixel
  /// @param sy window pixels down per sheet pixel
  void SetScale(int sx, int sy) {
    sx_ = sx;
    sy_ = sy;
  }
  /// Draws glyph `glyph` of sheet with its top-left pixel at (x, y).
  /// @param sheet the sheet the glyph is taken from
  /// @param glyph the glyph's number in the sheet
  /// @param x the column of its left edge
  /// @param y the row of its top edge
  void DrawGlyph(const Sheet& sheet, int glyph, int x, int y);
  /// Fills the rectangle of w × h scale units from pixel (x, y).
  /// @param x the column of the left edge
  /// @param y the row of the top edge
  /// @param w the width in scale units
  /// @param h the height in scale units
  void FillRect(int x, int y, int w, int h);
  /// Draws the line from pixel (x1, y1) to (x2, y2), both ends included.
  /// @param x1 the first end's column
  /// @param y1 the first end's row
  /// @param x2 the other end's column
  /// @param y2 the other end's row
  void DrawLine(int x1, int y1, int x2, int y2);

  /// Tells observer of every Clear, DrawGlyph, FillRect and DrawLine from now on, as
  /// well as recording them; null stops it. The observer must outlive the
  /// canvas or be taken away first.
  /// @param observer the observer, or null
  void Observe(DrawObserver* observer) { observer_ = observer; }

  /// What has been drawn so far, 0xRRGGBB per pixel, row by row.
  /// @return Width() × Height() pixels
  const std::vector<std::uint32_t>& Pixels();

  /// Ends the frame and returns the rectangles that differ from what was
  /// presented last (the whole window after Open or PresentWhole), which are
  /// then taken as presented. A frame that repeats the previous one's drawing
  /// costs a comparison of the two records and nothing else. While the window
  /// is not `shown`, nothing is composed or presented; the next shown frame
  /// is presented whole.
  /// @param shown whether the window is on the screen
  /// @return the rectangles to put on the screen, valid until the next call
  const std::vector<Rect>& Present(bool shown);
  /// The next Present reports the whole window (it was exposed or its pixels
  /// were lost).
  void PresentWhole();
  /// How many frames have been composed since Open; for tests and benchmarks.
  /// @return the count
  int Compositions() const;

 private:
  std::unique_ptr<CanvasRecord> record_;  ///< the recording and composing
  DrawObserver* observer_ = nullptr;      ///< told of the drawing too, when set
  std::uint32_t color_ = 0xFFFFFF;
  int sx_ = 1;
  int sy_ = 1;
};

}  // namespace glyphconsole::platform
