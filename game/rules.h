// The rules of a round: the hidden board, the cover over it, uncovering,
// flags, loss, win and the round clock.
#pragma once

#include <cstdint>
#include <memory>

#include <glyphconsole/console/tilemap.h>

namespace game {

inline constexpr int BoardSize = 32;

inline std::shared_ptr<console::tilemap> BoardGrid;
inline std::shared_ptr<console::tilemap> CoverGrid;
inline std::int32_t MineCount = 64;
inline std::int32_t RevealedCount = 0;
inline std::int32_t RoundLost = 0;
inline std::int32_t RoundWon = 0;
inline std::int32_t RoundStart = 0;
inline std::int32_t ElapsedTime = 0;
inline std::int32_t FrozenTime = 0;

// Glyphs the rules read back.
inline constexpr std::uint8_t MineGlyph = 42;
inline constexpr std::uint8_t EmptyGlyph = 249;
inline constexpr std::uint8_t FlagGlyph = 159;
inline constexpr std::uint8_t OpenGlyph = 255;

// Covers every cell of the board.
void CoverBoard();
// Covers the board and lays out a new one with `mines` mines, each on a cell
// of its own; the clock waits for the first uncovering.
void NewRound(std::int32_t mines);
void Uncover(std::int32_t x, std::int32_t y);
void ToggleFlag(std::int32_t x, std::int32_t y);
void WinTest();
// The clock at the start of a frame: it only runs once a cell is uncovered.
void UpdateClock();
// A lost round shows the time of the losing click.
void HoldClockIfLost();

}  // namespace game
