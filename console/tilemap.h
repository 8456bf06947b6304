/// @file
/// The console grid: a rectangle of character cells, each a glyph index and a
/// foreground and background colour index, with the grid's particles; the
/// named flag values its operations take.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 3
#error "the console layer is above the layer being built"
#endif

#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "../display/strings.h"
#include "colors.h"

namespace glyphconsole::console {

using display::text;

// Named values for the 32-bit flag arguments of the grid operations (0 is
// off, anything else on), so that a call reads as what it does.

/// The force flag: with Force, 255 is written like any other value; with
/// NoForce, a glyph or colour of 255 leaves that plane of the cell unchanged.
inline constexpr std::int32_t Force = 1;
inline constexpr std::int32_t NoForce = 0;  ///< the force flag off (see Force)
/// InsertString's colour-code flag: "@12@" switches the text's foreground to
/// colour 12 and "@@" back to the call's own; with PlainText "@" is a glyph.
inline constexpr std::int32_t ColorCodes = 1;
inline constexpr std::int32_t PlainText = 0;  ///< the colour-code flag off (see ColorCodes)
/// InsertString's line-break flag: character 255 starts the next row at the
/// text's start column; with NoLineBreaks it is glyph 255.
inline constexpr std::int32_t LineBreaks = 1;
inline constexpr std::int32_t NoLineBreaks = 0;  ///< the line-break flag off (see LineBreaks)
/// FloodFill's neighbourhood: EightWay takes corner neighbours too, FourWay
/// only the four edge neighbours, NoNeighbours (any negative value) none.
inline constexpr std::int32_t EightWay = 1;
inline constexpr std::int32_t FourWay = 0;        ///< edge neighbours only (see EightWay)
inline constexpr std::int32_t NoNeighbours = -1;  ///< no neighbours (see EightWay)
/// FloodFill's paint-all flag: PaintBorder also paints every examined
/// neighbour that does not match (the region's border); RegionOnly does not.
inline constexpr std::int32_t PaintBorder = 1;
inline constexpr std::int32_t RegionOnly = 0;  ///< the paint-all flag off (see PaintBorder)
/// Save's result when the file could not be written whole.
inline constexpr std::int32_t SaveFailed = -1;
/// Draw's width or height: the grid's whole width or height.
inline constexpr std::int32_t WholeGrid = -1;
/// A glyph or colour value that a write without Force leaves as it is, and a
/// colour that drawing never paints.
inline constexpr std::uint8_t Keep = 255;

/// The console grid module's globals. Each names a field of console_state,
/// so ResetConsole() returns them all to their start values.
struct ConsoleState {
  /// The transparent colour every new grid gets from Create: drawing leaves
  /// cells of this colour unpainted, like 255.
  std::uint8_t DefaultTransparentColor = color::Transparent;
  /// The phase of the scan-line effect's drifting rows; 0 until the first call.
  std::int32_t ScanlinePhase = 0;
  /// The copy of the region that tilemap::Draw paints, particles stamped in;
  /// its storage is kept from call to call, so drawing allocates nothing once
  /// it has drawn its largest region.
  std::vector<std::uint8_t> DrawBuffer;
};
/// The console grid module's globals, its one state; the globals below name
/// its fields.
inline ConsoleState console_state;
/// @{
/// The field of console_state of the same name, by the name programs use.
inline std::uint8_t& DefaultTransparentColor = console_state.DefaultTransparentColor;
inline std::int32_t& ScanlinePhase = console_state.ScanlinePhase;
/// @}
/// Returns every field of console_state to its start value.
inline void ResetConsole() { console_state = ConsoleState{}; }

/// A glyph stamped over a grid cell each time the grid is drawn (the cell
/// itself is not changed), moving, blinking and expiring. Positions are in
/// cells of the grid that owns it.
struct tparticle {
  float x = 0;   ///< column, in cells; fractions move it smoothly
  float y = 0;   ///< row, in cells
  float xv = 0;  ///< added to x at each drawing of a region that holds it, cells per drawing
  float yv = 0;  ///< added to y likewise
  /// Blink period in drawings, shown for the first half of each; 0: steady;
  /// below 0: never shown (it still moves).
  std::int32_t blinkrate = 0;
  /// Drawings in view left before it is removed; 0 or below: never expires.
  std::int32_t life = 0;
  std::uint8_t char_ = 0;    ///< glyph stamped, Keep for the cell's own ("char" is reserved)
  std::uint8_t color = 0;    ///< foreground stamped, Keep for the cell's own
  std::uint8_t bgcolor = 0;  ///< background stamped, Keep for the cell's own
};

/// Thrown by Read for a grid file that ends inside its header, runs or trailer.
class StreamError : public std::runtime_error {
 public:
  /// The error with the message "Error reading from stream".
  StreamError() : std::runtime_error("Error reading from stream") {}
};

/// A console grid: tmapw × tmaph character cells, each a glyph index and a
/// foreground and background colour index (0..255), and the grid's particles.
/// Coordinates are cells, (0, 0) at the top left, x to the right, y down.
/// Everything clips: writes outside the grid are dropped, reads outside leave
/// their outputs as they were, text stops at the grid's edge. Writes take 255
/// (Keep) as "leave this plane unchanged" unless their force flag is set.
/// Operations whose result carries nothing return 0.
class tilemap {
 public:
  /// How many times Draw has run on the grid; the particles' blink clock.
  std::int32_t drawtime = 0;
  std::int32_t tmapw = 0;  ///< width in cells; fixed once the grid is made
  std::int32_t tmaph = 0;  ///< height in cells; fixed once the grid is made
  /// Three planes of tmapw × tmaph bytes, one after the other: glyphs,
  /// foregrounds, backgrounds, each row-major (cell (x, y) of plane p is at
  /// p × tmapw × tmaph + y × tmapw + x).
  std::vector<std::uint8_t> tmap;
  std::list<std::shared_ptr<tparticle>> tplist;  ///< the particles, in the order they were added
  std::int32_t transparentcolor = color::Transparent;  ///< a colour Draw leaves unpainted, like 255

  /// A new grid of w columns by h rows, every cell glyph 0 on colours 0 and 0,
  /// no particles, transparentcolor DefaultTransparentColor.
  /// @param w the width in cells
  /// @param h the height in cells
  /// @return the grid
  static std::shared_ptr<tilemap> Create(std::int32_t w, std::int32_t h);
  /// Copies the w × h cells whose top-left cell is (x, y) in src to the cells
  /// from (dx, dy) in dst (src and dst may be the same grid, and the
  /// rectangles may overlap); cells outside dst are skipped; force: Force or
  /// NoForce. Returns 0.
  /// @param src the grid copied from
  /// @param x the copied rectangle's left column
  /// @param y its top row
  /// @param w its width in cells
  /// @param h its height in cells
  /// @param dst the grid copied to
  /// @param dx the column it goes to in dst
  /// @param dy the row it goes to in dst
  /// @param force Force or NoForce
  /// @return 0
  static std::int32_t CopyRect(tilemap& src, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h, tilemap& dst, std::int32_t dx, std::int32_t dy,
                               std::int32_t force);
  /// Finds the region of cells connected to (x, y) in this grid and equal to
  /// it in glyph and both colours, breadth-first, and paints the same cells
  /// of target (this grid or another, of any size) with glyph, fg and bg.
  /// diagonal: EightWay, FourWay or NoNeighbours; paintall: PaintBorder or
  /// RegionOnly; force: Force or NoForce, for each cell painted. The start
  /// cell joins the region only when a matching neighbour leads back to it.
  /// Returns the number of cells added to the region.
  /// @param target the grid painted
  /// @param x the start cell's column
  /// @param y the start cell's row
  /// @param glyph the glyph painted
  /// @param fg the foreground painted
  /// @param bg the background painted
  /// @param diagonal the neighbourhood
  /// @param paintall whether the border is painted too
  /// @param force Force or NoForce
  /// @return the region's size in cells
  std::int32_t FloodFill(tilemap& target, std::int32_t x, std::int32_t y, std::uint8_t glyph,
                         std::uint8_t fg, std::uint8_t bg, std::int32_t diagonal,
                         std::int32_t paintall, std::int32_t force);
  /// Writes the 16 × 16 table of all glyphs with its top-left cell at (x, y):
  /// glyph i at (x + i mod 16, y + i / 16), colours kept; glyph 255, a Keep
  /// value, leaves its cell's glyph. Clips. Returns 0.
  /// @param x the table's left column
  /// @param y its top row
  /// @return 0
  std::int32_t InsertCharTable(std::int32_t x, std::int32_t y);
  /// Writes the 16 × 16 table of all colours as backgrounds of glyph 0 with
  /// its top-left cell at (x, y): colour i at (x + i mod 16, y + i / 16),
  /// foregrounds kept; the cell of colour 255 keeps its background. Clips.
  /// Returns 0.
  /// @param x the table's left column
  /// @param y its top row
  /// @return 0
  std::int32_t InsertColorTable(std::int32_t x, std::int32_t y);
  /// Pastes the whole of src with its top-left cell at (x, y) of this grid
  /// (CopyRect of all of src); force: Force or NoForce. Returns 0.
  /// @param src the grid pasted
  /// @param x the column its left edge goes to
  /// @param y the row its top edge goes to
  /// @param force Force or NoForce
  /// @return 0
  std::int32_t InsertMapImage(tilemap& src, std::int32_t x, std::int32_t y, std::int32_t force);
  /// Sets every cell to glyph, fg and bg (low 8 bits; 255 keeps a plane
  /// without Force); force: Force or NoForce. Returns 1, or 0 when all three
  /// are 255 without Force and nothing was written.
  /// @param glyph the glyph
  /// @param fg the foreground
  /// @param bg the background
  /// @param force Force or NoForce
  /// @return 1, or 0
  std::int32_t Fill(std::int32_t glyph, std::int32_t fg, std::int32_t bg, std::int32_t force);
  /// Fill of the two colour planes alone, glyphs kept. Returns 1, or 0 when
  /// both are 255 without Force.
  /// @param fg the foreground
  /// @param bg the background
  /// @param force Force or NoForce
  /// @return 1, or 0
  std::int32_t FillColor(std::int32_t fg, std::int32_t bg, std::int32_t force);
  // The window and label shortcuts belong to the widgets layer: they are
  // defined in widgets/gadget.h, which a program includes to call them (the
  // grid itself knows nothing of gadgets). Each makes a gadget with no
  // parent, draws it into this grid at offset (0, 0) and returns it, which
  // can be changed and drawn again.

  /// Writes a text window (corners, sides, a title bar when title is not
  /// empty) of w × h cells from (x, y) with the default gadget colours.
  /// @param title the title bar's text
  /// @param x the left column
  /// @param y the top row
  /// @param w the width in cells
  /// @param h the height in cells
  /// @return the window, a std::shared_ptr<widgets::gadget>
  auto DrawWindow(const text& title, std::int32_t x, std::int32_t y, std::int32_t w,
                  std::int32_t h);
  /// Writes title as a label in the w × h cells from (x, y): one row when it
  /// fits in w and holds no character 255, else word-wrapped over at most h
  /// rows (character 255 ends a row).
  /// @param title the label's text
  /// @param x the left column
  /// @param y the top row
  /// @param w the width in cells
  /// @param h the height in cells
  /// @return the label, a std::shared_ptr<widgets::gadget>
  auto DrawLabel(const text& title, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  /// DrawWindow with a UTF-8 title, drawn as InsertString's UTF-8 form draws it.
  /// @param title the title bar's text, in UTF-8
  /// @param x the left column
  /// @param y the top row
  /// @param w the width in cells
  /// @param h the height in cells
  /// @return the window, a std::shared_ptr<widgets::gadget>
  auto DrawWindow(std::string_view title, std::int32_t x, std::int32_t y, std::int32_t w,
                  std::int32_t h);
  /// DrawLabel with a UTF-8 title, drawn as InsertString's UTF-8 form draws
  /// it (`"\n"` ends a row).
  /// @param title the label's text, in UTF-8
  /// @param x the left column
  /// @param y the top row
  /// @param w the width in cells
  /// @param h the height in cells
  /// @return the label, a std::shared_ptr<widgets::gadget>
  auto DrawLabel(std::string_view title, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h);
  /// Adds a particle at cell position (x, y) moving by (xv, yv) cells per
  /// drawing, blinking with period blinkrate drawings (0: steady), living
  /// life drawings (0 or below: for ever), stamping glyph chr in colour on
  /// bgcolor (each Keep for the cell's own). Returns it, to change later.
  /// @param x the column
  /// @param y the row
  /// @param xv cells moved across per drawing
  /// @param yv cells moved down per drawing
  /// @param blinkrate the blink period in drawings
  /// @param life the drawings it lives
  /// @param chr the glyph stamped
  /// @param color the foreground stamped
  /// @param bgcolor the background stamped
  /// @return the particle
  std::shared_ptr<tparticle> AddParticle(float x, float y, float xv, float yv,
                                         std::int32_t blinkrate, std::int32_t life,
                                         std::uint8_t chr, std::uint8_t color,
                                         std::uint8_t bgcolor);
  /// A new, independent grid with the same size, cells, drawtime,
  /// transparentcolor and copies of the particles.
  /// @return the copy
  std::shared_ptr<tilemap> Copy() const;
  /// Reads cell (x, y) into glyph, fg and bg; outside the grid they are left
  /// as they were (set them first for a default). Returns 0.
  /// @param x the column
  /// @param y the row
  /// @param glyph set to the cell's glyph
  /// @param fg set to its foreground
  /// @param bg set to its background
  /// @return 0
  std::int32_t GrabTile(std::int32_t x, std::int32_t y, std::uint8_t& glyph, std::uint8_t& fg,
                        std::uint8_t& bg) const;
  /// GrabTile into 32-bit outputs (each 0..255).
  /// @param x the column
  /// @param y the row
  /// @param glyph set to the cell's glyph
  /// @param fg set to its foreground
  /// @param bg set to its background
  /// @return 0
  std::int32_t GrabTileInt(std::int32_t x, std::int32_t y, std::int32_t& glyph, std::int32_t& fg,
                           std::int32_t& bg) const;
  /// Writes glyph, fg and bg into cell (x, y), each plane unless it is 255
  /// without Force; force: Force or NoForce. Returns 1 when the cell is
  /// inside the grid (even if nothing changed), 0 when it is outside.
  /// @param x the column
  /// @param y the row
  /// @param glyph the glyph
  /// @param fg the foreground
  /// @param bg the background
  /// @param force Force or NoForce
  /// @return 1 inside the grid, 0 outside
  std::int32_t SetTile(std::int32_t x, std::int32_t y, std::uint8_t glyph, std::uint8_t fg,
                       std::uint8_t bg, std::int32_t force);
  /// SetTile on every cell of the w × h rectangle from (x, y); cells outside
  /// the grid are skipped, w or h of 0 or below writes nothing. Returns 0.
  /// @param x the left column
  /// @param y the top row
  /// @param w the width in cells
  /// @param h the height in cells
  /// @param glyph the glyph
  /// @param fg the foreground
  /// @param bg the background
  /// @param force Force or NoForce
  /// @return 0
  std::int32_t SetTiles(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                        std::uint8_t glyph, std::uint8_t fg, std::uint8_t bg, std::int32_t force);
  /// Writes fg and bg into both colour planes of the w × h rectangle from
  /// (x, y), glyphs kept, clipped to the grid; force: Force or NoForce.
  /// Returns 0.
  /// @param x the left column
  /// @param y the top row
  /// @param w the width in cells
  /// @param h the height in cells
  /// @param fg the foreground
  /// @param bg the background
  /// @param force Force or NoForce
  /// @return 0
  std::int32_t SetColors(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                         std::uint8_t fg, std::uint8_t bg, std::int32_t force);
  /// Writes s from cell (x, y) rightwards, one glyph per character (its low
  /// 8 bits), in foreground fg on background bg. colorcodes: ColorCodes or
  /// PlainText; force: Force or NoForce; linebreaks: LineBreaks or
  /// NoLineBreaks. Never wraps: the first character outside the grid ends
  /// the text. Returns 0.
  /// @param x the first character's column
  /// @param y its row
  /// @param s the text
  /// @param fg the foreground
  /// @param bg the background
  /// @param colorcodes ColorCodes or PlainText
  /// @param force Force or NoForce
  /// @param linebreaks LineBreaks or NoLineBreaks
  /// @return 0
  std::int32_t InsertString(std::int32_t x, std::int32_t y, const text& s, std::uint8_t fg,
                            std::uint8_t bg, std::int32_t colorcodes, std::int32_t force,
                            std::int32_t linebreaks);
  /// InsertString of UTF-8 text: each character is drawn as its glyph in the
  /// table of display::GlyphOf (code page 437's order; "é" is glyph 130, "╔"
  /// 201, a character the table lacks or bytes that are not UTF-8 the
  /// replacement glyph "?"), and `"\n"` is the line break. The other parameters
  /// are as above. Returns 0.
  /// @param x the first character's column
  /// @param y its row
  /// @param utf8 the text, in UTF-8
  /// @param fg the foreground
  /// @param bg the background
  /// @param colorcodes ColorCodes or PlainText
  /// @param force Force or NoForce
  /// @param linebreaks LineBreaks or NoLineBreaks
  /// @return 0
  std::int32_t InsertString(std::int32_t x, std::int32_t y, std::string_view utf8, std::uint8_t fg,
                            std::uint8_t bg, std::int32_t colorcodes, std::int32_t force,
                            std::int32_t linebreaks);
  /// Writes the grid (size and cells, not particles) to the file at path in
  /// the run-length form, atomically: the file holds its old content until
  /// the new one is whole on the disk, and keeps it when the save fails
  /// (see platform::WriteFileAtomically). Returns 0 when the file was written
  /// whole, SaveFailed when it could not be (no room, no right to write, no
  /// such directory); a grid without cells writes nothing and returns 0.
  /// @param path the file's path
  /// @return 0, or SaveFailed
  std::int32_t Save(const text& path) const;
  /// The checksum of the cells that grid files carry.
  /// @return the checksum
  std::int32_t GetChecksum() const;
  /// Writes the whole run-length file (header, runs, trailer) to an open
  /// stream, which stays open. Returns 0.
  /// @param out the stream
  /// @return 0
  std::int32_t WriteRLE(std::ostream& out) const;
  /// The size in bytes of the runs that WriteRLE would write now, header and
  /// trailer not included.
  /// @return the size in bytes
  std::int32_t rlesize() const;
  /// A new grid read from the grid file at path (run-length or raw form), or
  /// null when the file cannot be opened, has another magic or trailer, or
  /// fails its checksum; throws StreamError when it ends inside the header,
  /// the runs or the trailer.
  /// @param path the file's path
  /// @return the grid, or null
  static std::shared_ptr<tilemap> Read(const text& path);
  /// Read from an open stream, with the same results.
  /// @param in the stream
  /// @return the grid, or null
  static std::shared_ptr<tilemap> Read(std::istream& in);
  /// Draws the w × h cells from grid cell (sx, sy) with their top-left at
  /// window cell (x, y), that is pixel (x × GlyphWidth × ConsoleScale,
  /// y × GlyphHeight × ConsoleScale); w or h WholeGrid for all of it. The
  /// region is clamped into the grid; colour 255 and transparentcolor are not
  /// painted, so what was drawn beneath shows. Moves and ages the particles
  /// in view and adds 1 to drawtime. Needs an open console. Returns 0.
  /// @param x the window column of the region's left edge
  /// @param y the window row of its top edge
  /// @param sx the grid column the region starts at
  /// @param sy the grid row it starts at
  /// @param w its width in cells, or WholeGrid
  /// @param h its height in cells, or WholeGrid
  /// @return 0
  std::int32_t Draw(std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                    std::int32_t w, std::int32_t h);
  /// Removes every particle. Returns 0.
  /// @return 0
  std::int32_t ClearParticles();
};

/// A cell point, as the flood fill's work list holds them. (Not `vector`, so
/// that it can never be taken for std::vector where both are brought in.)
struct cellpoint {
  std::int32_t x = 0;  ///< column
  std::int32_t y = 0;  ///< row
  /// The point (x, y).
  /// @param x the column
  /// @param y the row
  /// @return the point
  static cellpoint Create(std::int32_t x, std::int32_t y) { return cellpoint{x, y}; }
};

/// Blackens random pixel rows over the whole window, about one in 228 plus
/// a band of rows drifting down; call it after drawing, before the flip.
/// Leaves the drawing colour black. Returns 0.
/// @return 0
std::int32_t DrawScanlines();

}  // namespace glyphconsole::console
