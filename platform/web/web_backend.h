/// @file
/// The backend for a web page, built only with Emscripten: the console shown
/// in the page's canvas element (id "screen") (made when the page has none), the
/// page's keyboard, mouse and touch screen as input, a bar of controls for
/// touch screens, and a directory of files kept in the browser's persistent
/// storage. The program's loop runs as on the desktop: the program is linked
/// with ASYNCIFY, and Flip and WaitInput yield to the browser while they wait.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "../platform.h"

namespace glyphconsole::platform {

/// A backend for the page; install it with Install (MakeWindowBackend gives
/// the same in a browser). The canvas holds one pixel per console pixel and
/// is laid over the page at the largest whole multiple of the console's size
/// that fits the page's device pixels, centred on black; fullscreen is the
/// browser's Fullscreen API; while the page's tab is hidden nothing is
/// presented. A focus loss, a pointer the browser cancels and a pointer
/// capture lost each release every mouse button held, where the pointer
/// is, since the page gets no release for them. The clock is the page's, in
/// milliseconds since the epoch, wrapped in 32 bits. MessageBox shows the
/// browser's alert.
///
/// On a touch screen a finger plays as the mouse does, its clicks marked as
/// a finger's (Release::touch): a tap (a press let go before it moved more
/// than 10 CSS pixels) is a left click where it went down; a press held
/// still for the long-press time (SetTouchPlay; 400 ms unless set) is a
/// right click at that moment, with one short vibration where the browser
/// has it, and a ring filling around the finger until then. A finger that
/// slides, or a second finger, makes the press no click at all. Two fingers
/// pinch to zoom the picture and pan it (one finger pans a zoomed picture
/// once it slides), where SetTouchPlay gave the console's cell and a cell
/// shows smaller than 28 CSS pixels; at the pinch's end the zoom settles on
/// a whole number of device pixels per console pixel, and taps land on the
/// console pixel under the finger at any zoom. The page never scrolls or
/// zooms itself, and the console is fitted again, unzoomed, when the page
/// changes size or turns.
/// @return the new backend
std::unique_ptr<Backend> MakeWebBackend();

/// Keeps the directory at `path` (made if missing, with its parents) in the
/// browser's persistent storage for the page's site, and loads the files it
/// held there; the page runs on meanwhile. Files written under it with
/// WriteFileAtomically are stored before that call returns. Call it once per
/// directory, before the files are read. Returns no error once loaded;
/// otherwise the files live in memory only, for as long as the page.
/// @param path the directory to keep
/// @return no error once loaded, or the error met
std::error_code KeepInBrowserStorage(const std::string& path);

/// What a tap on a touch control does.
enum class TouchControlKind : std::uint8_t {
  Key,     ///< presses its key and lets it go, as the keyboard does
  Number,  ///< the same, then brings up the phone's numeric keyboard: what is
           ///< typed there reaches the program as typed characters (and
           ///< Backspace), its Enter or Go as Enter
  Switch,  ///< presses its key, and shows on or off as SetTouchSwitch says
};

/// A control of the bar the page shows beside the console on touch screens
/// (along the bottom in portrait, down the right in landscape), where no
/// keyboard gives the program its keys.
struct TouchControl {
  std::string label;  ///< its words (a switch's when off)
  /// The key its tap presses: one of the keyboard's, or key::OnScreen1 + n
  /// for a code that no keyboard key has.
  int key = 0;
  TouchControlKind kind = TouchControlKind::Key;  ///< what a tap does
  std::string on_label;                           ///< a switch's words when on
};

/// Puts the controls in the page's bar, in order, replacing any before; the
/// bar shows on touch screens only (a coarse pointer, or once a finger
/// touched the page), and the console is fitted beside it.
/// @param controls the controls, none for no bar
void SetTouchControls(const std::vector<TouchControl>& controls);

/// Shows the switch of the bar that presses `key` as on or off: its words
/// and its look (pressed, light on dark reversed) change together. A switch
/// starts off.
/// @param key the switch's key
/// @param on whether it shows as on
void SetTouchSwitch(int key, bool on);

/// How touch plays the console.
/// @param long_press_ms how long a press is held still to count as a right
///   click, in milliseconds; 0 or below keeps the time as it is
/// @param cell_pixels the console's cell, in console pixels, which pinch
///   zoom makes large enough for a finger; 0 for no zoom (the start)
void SetTouchPlay(int long_press_ms, int cell_pixels);

/// Stores what changed in the directories KeepInBrowserStorage keeps, in one
/// step per directory, so that a reload finds either all of it or none;
/// returns once stored. Only the files this page changed are stored: those
/// that other pages of the site (the same page in other tabs or windows)
/// stored meanwhile stay as they are, but for a file both changed, which
/// this store replaces. It takes the site's storage lock for its step,
/// unless a BrowserStorageLock of this page holds it.
/// @return no error, or the error met
std::error_code StoreBrowserStorage();

/// Holds the site's storage lock while it lives, so that a file of the
/// directories KeepInBrowserStorage keeps can be read and written again as
/// one step although other pages of the site store theirs too: waits for
/// the lock (every page of the site takes it for each store), then brings
/// into the directories what other pages stored since this one last loaded
/// or stored, so that a file read under it is the one stored; a file this
/// page changed since is left as it is. WriteFileAtomically under it stores
/// before returning, as always. Where the browser has no Web Locks (older
/// browsers, a page not served securely) only this page's steps wait for
/// each other, and two tabs may then interleave theirs.
class BrowserStorageLock {
 public:
  /// Waits for the lock and brings in what other pages stored.
  BrowserStorageLock();
  /// Lets the lock go.
  ~BrowserStorageLock();
  BrowserStorageLock(const BrowserStorageLock&) = delete;
  BrowserStorageLock& operator=(const BrowserStorageLock&) = delete;
};

/// How many times files that other pages of the site stored came into the
/// directories KeepInBrowserStorage keeps: that happens when the page shows
/// again or gets the focus (the program is woken then, as by input) and
/// under a BrowserStorageLock. A program that compares it with the count it
/// saw last knows when to read its files again.
/// @return the count, 0 at the start
int BrowserStorageUpdates();

/// Why the files of the directories KeepInBrowserStorage keeps are not kept
/// in the browser's storage: the error of the load that failed (a browser
/// without storage for pages gives ENOTSUP), else that of the latest store
/// (the storage refused, EACCES; its quota used up, ENOSPC); no error while
/// they are kept. Where they are not, they live as long as the page.
/// @return no error, or the one that keeps them from the storage
std::error_code BrowserStorageProblem();

}  // namespace glyphconsole::platform
