/*
 * Wrap cuts text into lines at spaces; WritePanel fills a grid, created on first use, with those
 * lines; DrawPanel then draws the grid at the board's corner.
 */
#include "panel.h"

#include <algorithm>

#include <glyphconsole/display/strings.h>

#include "colors.h"
#include "frame.h"
#include "library.h"

namespace game {

std::vector<std::string> Wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t n = std::min(width, text.size() - p);
    if (p + n < text.size()) {
      // rfind also finds a space exactly at p + n: "ab cd ef" at width 5 gives "ab cd".
      const std::size_t space = text.rfind(' ', p + n);
      // Without a space after p, the word is cut at the width; cutting at p would leave p unmoved.
      if (space != std::string::npos && space > p) n = space - p;
    }
    lines.push_back(text.substr(p, n));
    p += n;
    while (p < text.size() && text[p] == ' ') ++p;
  }
  return lines;
}

void WritePanel(std::shared_ptr<console::tilemap>& grid, const std::vector<std::string>& lines) {
  if (!grid) grid = console::tilemap::Create(PanelColumns, PanelRows);
  // Clearing first keeps shorter new lines from showing older text.
  grid->Fill(0, color::Text, color::Panel, console::NoForce);
  const std::size_t rows = std::min(lines.size(), static_cast<std::size_t>(PanelRows));
  for (std::size_t row = 0; row < rows; ++row) {
    grid->InsertString(0, static_cast<int>(row), display::FromBytes(lines[row]), color::Text,
                       color::Panel, console::PlainText, console::NoForce, console::NoLineBreaks);
  }
}

void DrawPanel(console::tilemap& grid) {
  grid.Draw(BoardLeft, BoardTop, 0, 0, console::WholeGrid, console::WholeGrid);
}

}  // namespace game
