/// @file
/// The backend for a text terminal, on Linux over a pseudo-terminal or SSH:
/// each console cell is a character of the terminal in its colours. Built on
/// the desktop only (not in a browser).
#pragma once

#include <cstdint>
#include <memory>

#include "../platform.h"

namespace glyphconsole::platform {

/// How a terminal shows each console cell.
enum class TerminalCells : std::uint8_t {
  /// One terminal cell: the character on its background.
  Single,
  /// Two terminal cells side by side, the character and a space on its
  /// background, so that cells look about square; one where the terminal is
  /// not wide enough for two.
  Square,
};

/// A backend that shows the console in the terminal on standard input and
/// output; install it with Install. Throws WindowError when they are not a
/// terminal.
///
/// The console keeps its size: a larger terminal shows it centred, a
/// smaller one a message asking to enlarge it, while Flip waits (the
/// Millisecs clock stands still meanwhile) until it is large enough or the
/// program is asked to close. Each cell shows the character the glyph
/// stands for (Backend::DescribeCells; display::OpenConsole gives the
/// library's code page 437 table) in the foreground colour on the
/// background colour: in 24-bit colour where the environment's COLORTERM is
/// "truecolor" or "24bit", otherwise as the nearest of a 256-colour
/// terminal's. What a terminal cannot show takes the nearest look of a
/// cell: a background glyph colours the whole cell's background, a glyph or
/// a rectangle that does not lie on the cells lands in the cell under its
/// middle, a line within one cell (an outline around it) colours that
/// cell's background, and longer lines (scanlines) are not shown. Flip writes only the cells
/// that changed, in one write, inside synchronized-output markers where the
/// terminal answers for them, and nothing at all for a frame that changed
/// nothing.
///
/// Keys come with their modifiers in the codes of namespace key. Where the
/// terminal answers the kitty keyboard protocol's query, presses, repeats
/// and releases are exact, modifier keys and the keypad's keys included;
/// otherwise a key is held from its press until 500 ms later, or 120 ms
/// after its last auto-repeat, and the keypad's keys read as the keys they
/// type. The mouse (SGR 1006 reports: buttons with their releases, motion,
/// the wheel, any column) is read at the middle of the console cell it
/// points at; focus changes are reported; pasted text is typed text (at
/// most 4096 characters of one paste). Ctrl+C, SIGINT, SIGTERM and SIGHUP
/// ask the program to close, as a window's close button does (a second one
/// ends it at once); Ctrl+Z suspends it and the console is drawn again on
/// resuming. The terminal is given back as it was on every way out: the
/// backend's end, exit, the signals above, and the crash signals.
/// Fullscreen does nothing; MessageBox shows the message over the console
/// until Enter, Escape, Space or a click.
///
/// The environment variable GLYPHCONSOLE_CELLS ("single" or "square")
/// overrides `cells`, as the player's choice.
/// @param cells how each console cell is shown
/// @return the new backend
std::unique_ptr<Backend> MakeTerminalBackend(TerminalCells cells = TerminalCells::Single);

}  // namespace glyphconsole::platform
