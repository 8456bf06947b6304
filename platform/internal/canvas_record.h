// The canvas's own bookkeeping, for the platform layer alone.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glyphconsole/platform/canvas.h>
#include <glyphconsole/platform/sheet.h>

namespace glyphconsole::platform {

// What Canvas does behind its interface: the frame's drawing calls recorded
// and compared with the previous frame's, the composition of what changed,
// and the search for the pixels that differ from what was presented.
class CanvasRecord {
 public:
  CanvasRecord();
  ~CanvasRecord();
  CanvasRecord(const CanvasRecord&) = delete;
  CanvasRecord& operator=(const CanvasRecord&) = delete;

  // Starts a window of width × height black pixels; the next Present reports
  // all of it.
  void Open(int width, int height);
  // The window's width in pixels.
  int Width() const { return width_; }
  // The window's height in pixels.
  int Height() const { return height_; }

  // Canvas's drawing calls, with its drawing colour (0xRRGGBB) and scale.
  void Clear();
  void DrawGlyph(const Sheet& sheet, int glyph, int x, int y, std::uint32_t color, int sx, int sy) {
    if (glyph < 0 || glyph >= sheet.Glyphs()) return;
    Add({Kind::Glyph, color, x, y, glyph, 0, sx, sy, &sheet});
  }
  void FillRect(int x, int y, int w, int h, std::uint32_t color, int sx, int sy) {
    Add({Kind::Fill, color, x, y, w, h, sx, sy, nullptr});
  }
  void DrawLine(int x1, int y1, int x2, int y2, std::uint32_t color) {
    Add({Kind::Line, color, x1, y1, x2, y2, 1, 1, nullptr});
  }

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
  // How the drawing calls of the frame under way are taken.
  enum class Mode : std::uint8_t {
    Idle,    // none since the last Present
    Patch,   // a frame that began with Clear, compared with the record
    Append,  // added to the record and drawn at once
    Loose,   // a frame without Clear: drawn at once over the last one
  };
  // The window pixels from column x0 to x1 - 1 of one row; empty while x0 >= x1.
  struct Columns {
    int x0 = 0;
    int x1 = 0;
  };

  // While patching, a command that differs replaces the record's, unless
  // the record's next few hold it (the commands before it were taken away)
  // or it is one of the last it replaced (those before it were put in).
  static constexpr std::size_t kLookAhead = 4;
  // A frame that puts in or takes away commands more often than this (each
  // moves the rest of the record) is composed whole.
  static constexpr int kMostShifts = 8;

  void Add(const Command& command) {
    if (mode_ == Mode::Patch && index_ < record_.size() && record_[index_] == command) {
      ++index_;
      return;
    }
    Store(command);
  }
  void Store(const Command& command);
  void Patch(const Command& command);
  bool Resync(const Command& command);
  void Hold(const Sheet* sheet);
  void Finish();
  void Settle();
  Rect Bounds(const Command& command) const;
  void Stale(const Rect& r);
  void Touch(const Rect& r);
  void Raster(const Command& command, const Rect& clip);
  void Line(const Command& command, const Rect& clip);
  void RasterInside(const Command& command, const Sheet& sheet, bool white,
                    const std::uint32_t* pixels);
  void Fill(int x0, int y0, int x1, int y1, std::uint32_t color);
  void ComposeWhole(bool compare);
  void ComposeBands(int first, bool compare);
  void ComposeBand(int band, bool compare);
  Columns CompareRow(int y, Columns columns);
  void FindChanges();
  void Gather(int first, int last);

  int width_ = 0;
  int height_ = 0;
  Mode mode_ = Mode::Idle;
  // The drawing since the last Clear. While known_, back_ holds its
  // composition on black once the stale areas are composed again; a frame
  // without Clear draws over it unrecorded, and the next Clear starts anew.
  std::vector<Command> record_;
  std::vector<Rect> bounds_;  // Bounds of each of record_'s commands
  bool known_ = true;
  // The sheets that record_ names, held so that no other sheet can take
  // their address while the record may still be compared.
  std::vector<std::shared_ptr<const Sheet>> sheets_;
  bool sheets_grew_ = false;
  // While patching, the frame's calls so far are record_'s first index_.
  std::size_t index_ = 0;
  // The record's commands that the frame's last replaced, oldest first,
  // while those replacements end at index_ == replaced_end_.
  std::array<Command, kLookAhead> replaced_{};
  std::size_t replaced_count_ = 0;
  std::size_t replaced_end_ = 0;
  int shifts_ = 0;  // commands put in or taken away in this frame's patching
  // The areas of back_ that record_'s composition may no longer match
  // (stale_whole_: all of it); few, as each merges with what it adjoins.
  std::vector<Rect> stale_;
  long long stale_area_ = 0;  // of the rectangles in stale_
  bool stale_whole_ = false;
  // Per row, the columns of back_ drawn since the last Present, where it may
  // differ from front_ (touched_whole_: every pixel).
  std::vector<Columns> touched_;
  std::vector<Columns> found_;  // per row, the columns found changed by the last comparison
  int touched_top_ = 0;
  int touched_bottom_ = 0;
  bool touched_whole_ = false;
  bool drew_ = false;  // back_ was drawn in since the last Present
  bool whole_ = true;
  int compositions_ = 0;
  // A whole composition goes band by band of band_rows_ rows, each small
  // enough to stay in the cache while it is drawn and compared; band_items_
  // holds copies of the commands that overlap each band, from
  // band_start_[band], so that each band reads its own in order rather than
  // every command of the record from far apart.
  int band_rows_ = 1;
  std::vector<std::size_t> band_start_;
  std::vector<std::size_t> band_fill_;
  std::vector<Command> band_items_;
  // Composes every other band of a large window's whole compositions on
  // the machine's second core; started with the first of them.
  struct Helper;
  std::unique_ptr<Helper> helper_;
  bool helper_failed_ = false;        // no thread could be started: one core it is
  std::vector<std::uint32_t> back_;   // composed
  std::vector<std::uint32_t> front_;  // presented
  std::vector<Rect> changed_;
};

}  // namespace glyphconsole::platform
