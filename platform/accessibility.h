/// @file
/// What a program tells a screen reader, apart from what it draws: a label
/// for the screen, one grid of the console's cells with a label per cell and
/// the cell that has the focus, and announcements. Every backend keeps it
/// (Backend::Access); listeners turn it into something heard: the page's
/// accessibility tree (web/web_backend.h), speech (speech.h), or the record
/// that HeadlessBackend keeps for tests. With no listener a call only
/// compares and keeps what it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glyphconsole::platform {

/// How an announcement is told.
enum class Urgency : std::uint8_t {
  Polite,     ///< after whatever is being said
  Assertive,  ///< at once, interrupting what is being said
};

/// Where the accessible grid lies on the console, in cells, and its label.
struct AccessibleGridPlace {
  int x = 0;          ///< the console column of its left cell
  int y = 0;          ///< the console row of its top cell
  int columns = 0;    ///< cells across; 0 for no grid
  int rows = 0;       ///< cells down
  std::string label;  ///< what the grid is called ("Board")
};

class Accessibility;

/// Hears what a program tells a screen reader. Each call has a default that
/// ignores it.
class AccessibilityListener {
 public:
  virtual ~AccessibilityListener() = default;
  /// Attached to `told`, whose state it may read whole (the grid, every
  /// label and the focus); also called when the grid is set again.
  /// @param told what has been told so far
  virtual void Attached([[maybe_unused]] const Accessibility& told) {}
  /// The screen's label changed.
  /// @param label the new label
  virtual void ScreenLabel([[maybe_unused]] const std::string& label) {}
  /// A cell's label changed.
  /// @param column the grid's column, from 0
  /// @param row the grid's row, from 0
  /// @param label the new label
  virtual void CellLabel([[maybe_unused]] int column, [[maybe_unused]] int row,
                         [[maybe_unused]] const std::string& label) {}
  /// The focus moved to another cell.
  /// @param column the grid's column, from 0
  /// @param row the grid's row, from 0
  /// @param label that cell's label
  virtual void Focus([[maybe_unused]] int column, [[maybe_unused]] int row,
                     [[maybe_unused]] const std::string& label) {}
  /// Something to tell now.
  /// @param text what to say
  /// @param urgency whether it interrupts
  virtual void Announce([[maybe_unused]] const std::string& text,
                        [[maybe_unused]] Urgency urgency) {}
};

/// What a screen reader is told, and who listens. Labels are UTF-8.
class Accessibility {
 public:
  /// Sets the screen's label (what the program shows, in a few words).
  /// @param label the label
  void SetScreenLabel(std::string_view label);
  /// Makes a grid over columns × rows console cells from (x, y), every
  /// cell's label empty and the focus on its first cell; columns or rows of
  /// 0 take the grid away.
  /// @param x the console column of its left cell
  /// @param y the console row of its top cell
  /// @param columns cells across
  /// @param rows cells down
  /// @param label what the grid is called
  void SetGrid(int x, int y, int columns, int rows, std::string_view label);
  /// Sets the label of the grid's cell (column, row); listeners hear it only
  /// when it differs from the cell's label before. Outside the grid it does
  /// nothing.
  /// @param column the grid's column, from 0
  /// @param row the grid's row, from 0
  /// @param label the cell's label
  void SetCellLabel(int column, int row, std::string_view label);
  /// Puts the focus on the grid's cell (column, row); listeners hear it only
  /// when it moved. Outside the grid it does nothing.
  /// @param column the grid's column, from 0
  /// @param row the grid's row, from 0
  void SetFocus(int column, int row);
  /// Tells text now; nothing is kept.
  /// @param text what to say
  /// @param urgency Polite to wait for what is being said, Assertive to interrupt it
  void Announce(std::string_view text, Urgency urgency = Urgency::Polite);

  /// The screen's label.
  /// @return the label
  const std::string& ScreenLabel() const { return screen_label_; }
  /// The grid's place and label.
  /// @return the place; 0 columns when there is no grid
  const AccessibleGridPlace& Grid() const { return grid_; }
  /// The label of the grid's cell (column, row); empty outside the grid.
  /// @param column the grid's column, from 0
  /// @param row the grid's row, from 0
  /// @return the label
  const std::string& CellLabel(int column, int row) const;
  /// The focused cell's column.
  /// @return the column, from 0
  int FocusColumn() const { return focus_column_; }
  /// The focused cell's row.
  /// @return the row, from 0
  int FocusRow() const { return focus_row_; }

  /// Adds a listener, which is told the whole state (Attached) at once.
  /// @param listener the listener; kept until StopListening or the end
  void Listen(std::shared_ptr<AccessibilityListener> listener);
  /// Takes a listener away; nothing when it is not listening.
  /// @param listener the listener Listen was given
  void StopListening(const AccessibilityListener* listener);
  /// The listeners, in the order they were added.
  /// @return the listeners
  const std::vector<std::shared_ptr<AccessibilityListener>>& Listeners() const {
    return listeners_;
  }

 private:
  bool InGrid(int column, int row) const {
    return column >= 0 && row >= 0 && column < grid_.columns && row < grid_.rows;
  }
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(grid_.columns) +
           static_cast<std::size_t>(column);
  }
  std::string screen_label_;
  AccessibleGridPlace grid_;
  std::vector<std::string> labels_;  // row by row
  int focus_column_ = 0;
  int focus_row_ = 0;
  std::vector<std::shared_ptr<AccessibilityListener>> listeners_;
};

/// How a move of the focus is said aloud: the cell's label, then where it
/// is, counted from 1 ("flag, column 5, row 12").
/// @param column the grid's column, from 0
/// @param row the grid's row, from 0
/// @param label the cell's label
/// @return the words
std::string SpokenFocus(int column, int row, const std::string& label);

}  // namespace glyphconsole::platform
