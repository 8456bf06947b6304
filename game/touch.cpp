/*
 * On the web build, StartTouch sets up the page's touch bar with its keys and a flag-mode switch
 * once, and TouchFrame keeps that switch in step with the FlagMode option on every frame.
 * touch_state.SwitchShown holds what the switch last showed, so the platform is called only on a
 * change. Elsewhere both functions do nothing.
 */
#include "touch.h"

#ifdef __EMSCRIPTEN__
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/web/web_backend.h>

#include "frame.h"
#include "minecount.h"
#include "records_window.h"
#endif

#include "library.h"
#include "options.h"

namespace game {

#ifdef __EMSCRIPTEN__

void StartTouch() {
  using platform::TouchControlKind;
  platform::SetTouchControls({
      {"New", RestartKey, TouchControlKind::Key, ""},
      {"Mines", MineKey, TouchControlKind::Number, ""},
      {"Help", HelpKey, TouchControlKind::Key, ""},
      {"Records", RecordsKey, TouchControlKind::Key, ""},
      {"Options", OptionsKey, TouchControlKind::Key, ""},
      {"Taps open", FlagModeKey, TouchControlKind::Switch, "Taps flag"},
  });
  // The second argument is one glyph's width on screen: the glyph width times the console scale.
  platform::SetTouchPlay(LongPressTime, display::GlyphWidth * display::ConsoleScale);
  // Starting from false means the next TouchFrame turns the switch on if the option is already on.
  touch_state.SwitchShown = false;
}

void TouchFrame() {
  // Returns early while the switch already matches the option, so the platform is called only when
  // the option changes.
  if (OptionOn(FlagMode) == touch_state.SwitchShown) return;
  touch_state.SwitchShown = OptionOn(FlagMode);
  platform::SetTouchSwitch(FlagModeKey, touch_state.SwitchShown);
}

#else

// The desktop has no bar; its switch's key is never pressed.
void StartTouch() {}
void TouchFrame() {}

#endif

}  // namespace game
