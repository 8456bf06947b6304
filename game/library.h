// The console library's layers by their short names inside the game, which
// uses glyphconsole as any other program does.
#pragma once

namespace glyphconsole::platform {}
namespace glyphconsole::display {}
namespace glyphconsole::console {}
namespace glyphconsole::widgets {}

namespace game {
namespace platform = glyphconsole::platform;
namespace display = glyphconsole::display;
namespace console = glyphconsole::console;
namespace widgets = glyphconsole::widgets;
}  // namespace game
