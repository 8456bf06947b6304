/// @file
/// Text-mode widgets written into console grids: windows, labels and buttons,
/// each with its own children.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 4
#error "the widgets layer is above the layer being built"
#endif

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../console/colors.h"
#include "../console/tilemap.h"
#include "../display/strings.h"

namespace glyphconsole::widgets {

using display::text;

/// A widget: a record that draw writes into a grid's cells, with children
/// drawn after it relative to its position. Nothing reaches the screen until
/// the grid is drawn. Cells outside the grid are skipped; all writes keep a
/// plane where the value is 255.
class gadget {
 public:
  /// Values of kind.
  static constexpr std::uint8_t WINDOW = 0;  ///< corner and side glyphs, a title bar when titled
  static constexpr std::uint8_t LABEL = 1;   ///< title as text, on one row or word-wrapped
  static constexpr std::uint8_t BUTTON = 2;  ///< title as a one-row caption

  /// A window's border glyphs, and its title bar's both colours.
  std::uint8_t bordercolor = console::color::Green;
  std::uint8_t TextColor = console::color::Snow;  ///< foreground of titles, label text and captions
  /// Background of border glyphs and label text; Keep (255) leaves the cell's.
  std::uint8_t bgcolor = console::Keep;
  std::int32_t kind = WINDOW;  ///< WINDOW, LABEL or BUTTON; another value draws only the children
  std::int32_t x = 0;          ///< column of the top-left cell, relative to the parent
  std::int32_t y = 0;          ///< row of the top-left cell, relative to the parent
  std::int32_t w = 0;          ///< width in cells
  std::int32_t h = 0;          ///< height in cells (a window of height 1 gets "[" and "]" ends)
  std::vector<std::shared_ptr<gadget>> child;  ///< drawn after this gadget, in order
  std::int32_t hidden = 0;                     ///< non-zero: neither it nor its children are drawn
  text title;                                  ///< window title, label text or button caption
  /// Kept for callers that track focus; drawing and the dialogs ignore it.
  std::int32_t active = 0;
  std::shared_ptr<gadget> nextactive;  ///< kept for callers, as active is

  /// A gadget of kind WINDOW with the default colours, no size and no title.
  gadget() = default;
  virtual ~gadget() = default;
  /// A copy, sharing the children. @param other the gadget copied
  gadget(const gadget& other) = default;
  /// Copies, sharing the children. @param other the gadget copied
  /// @return this gadget
  gadget& operator=(const gadget& other) = default;
  /// Moves. @param other the gadget moved from
  gadget(gadget&& other) = default;
  /// Moves. @param other the gadget moved from
  /// @return this gadget
  gadget& operator=(gadget&& other) = default;

  /// Writes the gadget and its children into grid; (ox, oy) is the parent's
  /// absolute cell.
  /// @param grid the grid written into
  /// @param ox the parent's column
  /// @param oy the parent's row
  /// @return 0
  virtual std::int32_t draw(console::tilemap& grid, std::int32_t ox, std::int32_t oy);

  /// A new window gadget with title at (x, y) (cells, relative to parent),
  /// w × h cells, appended to parent's children when parent is not null.
  /// Nothing is drawn.
  /// @param title the title bar's text
  /// @param x the left column, relative to the parent
  /// @param y the top row, relative to the parent
  /// @param w the width in cells
  /// @param h the height in cells
  /// @param parent the parent, or null
  /// @return the gadget
  static std::shared_ptr<gadget> CreateWindow(const text& title, std::int32_t x, std::int32_t y,
                                              std::int32_t w, std::int32_t h,
                                              const std::shared_ptr<gadget>& parent);
  /// CreateWindow for a label: title is its text, word-wrapped over at most
  /// h rows when it is longer than w or holds a character 255 (a line break).
  /// @param title the label's text
  /// @param x the left column, relative to the parent
  /// @param y the top row, relative to the parent
  /// @param w the width in cells
  /// @param h the height in cells
  /// @param parent the parent, or null
  /// @return the gadget
  static std::shared_ptr<gadget> CreateLabel(const text& title, std::int32_t x, std::int32_t y,
                                             std::int32_t w, std::int32_t h,
                                             const std::shared_ptr<gadget>& parent);
  /// CreateWindow with a UTF-8 title, kept as its glyphs (display::GlyphText).
  /// @param title the title bar's text, in UTF-8
  /// @param x the left column, relative to the parent
  /// @param y the top row, relative to the parent
  /// @param w the width in cells
  /// @param h the height in cells
  /// @param parent the parent, or null
  /// @return the gadget
  static std::shared_ptr<gadget> CreateWindow(std::string_view title, std::int32_t x,
                                              std::int32_t y, std::int32_t w, std::int32_t h,
                                              const std::shared_ptr<gadget>& parent);
  /// CreateLabel with a UTF-8 title, kept as its glyphs (display::GlyphText:
  /// `"\n"` becomes a label's line break 255).
  /// @param title the label's text, in UTF-8
  /// @param x the left column, relative to the parent
  /// @param y the top row, relative to the parent
  /// @param w the width in cells
  /// @param h the height in cells
  /// @param parent the parent, or null
  /// @return the gadget
  static std::shared_ptr<gadget> CreateLabel(std::string_view title, std::int32_t x, std::int32_t y,
                                             std::int32_t w, std::int32_t h,
                                             const std::shared_ptr<gadget>& parent);

  /// The modal pop-up: a 38 × 8 window in the middle of the console with
  /// title, message (word-wrapped, 36 × 5 cells) and a row of buttons, chosen
  /// with Left/Right, Up/Down, Tab or W/A/S/D and taken with Enter. Runs its
  /// own frame loop until answered. Returns the number of the button chosen
  /// (0 for the first), the last one on Escape, -1 at once for an empty
  /// list. Defined with the dialogs.
  /// @param title the pop-up's title
  /// @param message its message
  /// @param buttons the buttons' captions, in order
  /// @return the button's number, or -1
  static std::int32_t popup(const text& title, const text& message,
                            const std::vector<text>& buttons);
  /// popup with UTF-8 texts, each drawn as its glyphs (display::GlyphText).
  /// @param title the pop-up's title, in UTF-8
  /// @param message its message, in UTF-8
  /// @param buttons the buttons' captions, in UTF-8, in order
  /// @return the button's number, or -1
  static std::int32_t popup(std::string_view title, std::string_view message,
                            const std::vector<std::string>& buttons);

 private:
  friend class console::tilemap;
  /// Draws g into grid at offset (0, 0) and returns it: the grid's shortcuts.
  static std::shared_ptr<gadget> DrawnInto(console::tilemap& grid, std::shared_ptr<gadget> g);
  void DrawBorder(console::tilemap& grid, std::int32_t a, std::int32_t b) const;
  void DrawWindowTitle(console::tilemap& grid, std::int32_t a, std::int32_t b) const;
  void DrawWrapped(console::tilemap& grid, std::int32_t a, std::int32_t b) const;
};

}  // namespace glyphconsole::widgets

/// The grid's window and label shortcuts, declared with the grid: a gadget
/// made with no parent and drawn into the grid at offset (0, 0).
namespace glyphconsole::console {

inline auto tilemap::DrawWindow(const text& title, std::int32_t x, std::int32_t y, std::int32_t w,
                                std::int32_t h) {
  return widgets::gadget::DrawnInto(*this, widgets::gadget::CreateWindow(title, x, y, w, h, {}));
}
inline auto tilemap::DrawLabel(const text& title, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h) {
  return widgets::gadget::DrawnInto(*this, widgets::gadget::CreateLabel(title, x, y, w, h, {}));
}
inline auto tilemap::DrawWindow(std::string_view title, std::int32_t x, std::int32_t y,
                                std::int32_t w, std::int32_t h) {
  return widgets::gadget::DrawnInto(*this, widgets::gadget::CreateWindow(title, x, y, w, h, {}));
}
inline auto tilemap::DrawLabel(std::string_view title, std::int32_t x, std::int32_t y,
                               std::int32_t w, std::int32_t h) {
  return widgets::gadget::DrawnInto(*this, widgets::gadget::CreateLabel(title, x, y, w, h, {}));
}

}  // namespace glyphconsole::console
