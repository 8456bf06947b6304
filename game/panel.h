// The windows shown over the board, the records and the options: lines of
// text on the panel colour in a grid the board's size.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glyphconsole/console/tilemap.h>

#include "library.h"
#include "rules.h"

namespace game {

inline constexpr int PanelColumns = BoardSize;
inline constexpr int PanelRows = BoardSize;

// Cuts text into lines of at most `width` characters, at spaces where it can.
std::vector<std::string> Wrap(const std::string& text, std::size_t width);
// Fills `grid` with `lines` (UTF-8), top to bottom, on the panel colour;
// the grid is created on first use; lines past its rows or columns are cut.
void WritePanel(std::shared_ptr<console::tilemap>& grid, const std::vector<std::string>& lines);
// Draws the window `grid` over the board.
void DrawPanel(console::tilemap& grid);

}  // namespace game
