#include "minecount.h"

#include <algorithm>

#include <glyphconsole/platform/platform.h>
#include <glyphconsole/widgets/dialogs.h>

#include "library.h"
#include "rules.h"

namespace game {

std::int32_t MinesFromText(const display::text& typed) {
  return std::clamp(display::TextToInt(typed), 1, BoardSize * BoardSize - 1);
}

void MineCountKey() {
  if (platform::Get().KeyHits(MineKey) == 0) return;
  const display::text typed = widgets::PromptInput(u"# of mines: ", 10, 0);
  MineCount = MinesFromText(typed);
  NewRound(MineCount);
}

}  // namespace game
