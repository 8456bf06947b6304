/*
 * Handles the M key: it prompts for a count, clamps it with MinesFromText and starts a new round
 * with that count. If the typed text was changed, it says so first.
 */
#include "minecount.h"

#include <algorithm>

#include <glyphconsole/platform/platform.h>
#include <glyphconsole/widgets/dialogs.h>

#include "library.h"
#include "rules.h"
#include "telling.h"

namespace game {

// The upper bound is BoardSize squared minus one, which is 1023, so at least one cell stays free
// of mines. For example, 5000 gives 1023.
std::int32_t MinesFromText(const display::text& typed) {
  return std::clamp(display::TextToInt(typed), 1, BoardSize * BoardSize - 1);
}

void MineCountKey() {
  if (platform::Get().KeyHits(MineKey) == 0) return;
  Tell("Number of mines: type digits, then Enter.", true);
  const display::text typed = widgets::PromptInput(u"# of mines: ", 10, 0);
  MineCount = MinesFromText(typed);
  // What was typed and not taken as it was is said before the new round.
  if (display::TextToInt(typed) != MineCount) {
    const std::string shown = display::ToBytes(typed);
    Tell(
        (shown.empty() ? std::string("Nothing typed") : shown + " is not a number from 1 to 1023") +
            ": " + std::to_string(MineCount) + (MineCount == 1 ? " mine." : " mines."),
        true);
  }
  NewRound(MineCount);
}

}  // namespace game
