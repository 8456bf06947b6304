// What the game tells a screen reader, and speech when the player turns it
// on: the board as a grid of labelled cells with the keyboard cursor as its
// focus, and announcements of what each move did, the banners, the windows
// over the board and, on the T key, the time and the cells left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "board_size.h"
#include "library.h"

namespace game {

// A cell's label as a number: one of the Label values below.
enum class Label : std::uint8_t {
  Covered,
  Flag,
  Question,
  Empty,
  Mine,
  Digit1,        // Digit1 + n - 1 for digit n
  Untold = 255,  // not told yet
};

// What was told, to tell only what changed.
// Each global below names a field of telling_state, so ResetTelling()
// returns them all to their start values.
struct TellingState {
  std::array<Label, std::size_t{BoardSize} * BoardSize> Told{};  // row by row
  // The cover's glyphs when the labels were last told, row by row.
  std::array<std::uint8_t, std::size_t{BoardSize} * BoardSize> Cover{};
  std::int32_t Flags = 0;      // flags on the board as last told
  std::int32_t Questions = 0;  // question marks
  std::int32_t Revealed = 0;   // RevealedCount
  std::int32_t Lost = 0;       // RoundLost
  std::int32_t Won = 0;        // RoundWon
  std::int32_t Notice = 0;     // NoticeShown
  std::int32_t Window = 0;     // which window showed: 0 none, 1 help, 2 records, 3 options
  std::int32_t Mines = 0;      // the mine count in the screen's label
  std::int32_t Rounds = 0;     // RoundsStarted
};
inline TellingState telling_state;
inline void ResetTelling() { telling_state = TellingState{}; }

inline constexpr int TellKey = 'T';

// The words for a label.
const char* LabelText(Label label);
// The label of board cell (x, y) as the player sees it.
Label CellLabel(int x, int y);
// Makes the board's grid and tells the whole board; once, after the first
// round is laid out.
void StartTelling();
// Tells what the frame changed: the labels of cells that changed, the
// focus, what a move did, a banner that came, a window shown, and the T
// key's answer. Every frame, at its end; with nothing changed it only
// compares the board with what was told.
void TellFrame();
// Tells `text` politely (assertive: at once).
void Tell(const std::string& text, bool assertive = false);

}  // namespace game
