/*
 * Keeps what a screen reader is told and passes each change on to every listener, in the order the
 * listeners were added. The setters for the screen label, cell labels and focus first compare the
 * new value with the kept one, and tell listeners only when it differs. SetGrid always resets the
 * labels and the focus, then tells each listener Attached. Announce keeps nothing. Cell labels are
 * kept row by row in one vector of columns × rows strings.
 */
#include <glyphconsole/platform/accessibility.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace glyphconsole::platform {

void Accessibility::SetScreenLabel(std::string_view label) {
  if (label == screen_label_) return;
  screen_label_ = label;
  for (const auto& l : listeners_) l->ScreenLabel(screen_label_);
}

void Accessibility::SetGrid(int x, int y, int columns, int rows, std::string_view label) {
  // A size of zero or less on either axis empties both, so InGrid rejects every cell and labels_
  // holds none.
  if (columns <= 0 || rows <= 0) columns = rows = 0;
  grid_ = AccessibleGridPlace{x, y, columns, rows, std::string(label)};
  labels_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), {});
  focus_column_ = focus_row_ = 0;
  // Each listener is told Attached rather than per-cell changes, since every label and the focus
  // were reset at once.
  for (const auto& l : listeners_) l->Attached(*this);
}

void Accessibility::SetCellLabel(int column, int row, std::string_view label) {
  if (!InGrid(column, row)) return;
  std::string& kept = labels_[Index(column, row)];
  if (kept == label) return;
  kept = label;
  for (const auto& l : listeners_) l->CellLabel(column, row, kept);
}

void Accessibility::SetFocus(int column, int row) {
  if (!InGrid(column, row) || (column == focus_column_ && row == focus_row_)) return;
  focus_column_ = column;
  focus_row_ = row;
  for (const auto& l : listeners_) l->Focus(column, row, CellLabel(column, row));
}

void Accessibility::Announce(std::string_view text, Urgency urgency) {
  // With no listener, the text is not even copied.
  if (listeners_.empty()) return;
  const std::string said(text);
  for (const auto& l : listeners_) l->Announce(said, urgency);
}

const std::string& Accessibility::CellLabel(int column, int row) const {
  // A static empty string keeps the returned reference valid for cells outside the grid.
  static const std::string kNone;
  if (!InGrid(column, row)) return kNone;
  return labels_[Index(column, row)];
}

void Accessibility::Listen(std::shared_ptr<AccessibilityListener> listener) {
  if (!listener) return;
  listeners_.push_back(std::move(listener));
  listeners_.back()->Attached(*this);
}

void Accessibility::StopListening(const AccessibilityListener* listener) {
  std::erase_if(listeners_, [&](const auto& l) { return l.get() == listener; });
}

std::string SpokenFocus(int column, int row, const std::string& label) {
  // Column and row are counted from 1 when spoken: (4, 11, "flag") gives "flag, column 5, row 12".
  return label + ", column " + std::to_string(column + 1) + ", row " + std::to_string(row + 1);
}

}  // namespace glyphconsole::platform
