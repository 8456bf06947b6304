/// @file
/// How the console's picture is shown in a window of another size: at the
/// largest whole-number multiple of its size that fits, centred, the rest of
/// the window black; in a window smaller than the console, at 1×, centred and
/// cut at the window's edges. The console keeps its own pixels; only the
/// showing is scaled, by repeating each pixel, never blending.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <array>
#include <cstddef>
#include <cstdint>

#include "canvas.h"

namespace glyphconsole::platform {

/// Where the console's picture lies in the window.
struct View {
  int console_width = 0;   ///< the console's own width in pixels
  int console_height = 0;  ///< and height
  int window_width = 0;    ///< the window's drawing area's width in pixels
  int window_height = 0;   ///< and height
  int scale = 1;           ///< window pixels per console pixel, across and down
  int x = 0;               ///< window column of the console's left edge (negative when cut)
  int y = 0;               ///< window row of the console's top edge (negative when cut)
  /// Equal when all fields are.
  /// @return true when all fields are equal
  bool operator==(const View&) const = default;
};

/// The largest picture a view scales the console to, the size of the largest
/// screens: in a larger window the picture stays this size with black around,
/// so that no window size costs seconds or gigabytes to show.
inline constexpr int MaxPictureWidth = 7680;
inline constexpr int MaxPictureHeight = 4320;  ///< see MaxPictureWidth

/// The view of a console of console_width × console_height pixels in a window
/// of window_width × window_height: the largest whole multiple that fits
/// both the window and MaxPictureWidth × MaxPictureHeight (1 when none
/// does), centred, an odd pixel left over going to the right or bottom.
/// Sizes of 0 or below give scale 1 at (0, 0).
/// @param console_width the console's width in pixels
/// @param console_height the console's height in pixels
/// @param window_width the window's drawing area's width in pixels
/// @param window_height the window's drawing area's height in pixels
/// @return where the console's picture lies
View FitView(int console_width, int console_height, int window_width, int window_height);

/// A window pixel in the console's pixels.
struct ConsolePoint {
  int x = 0;               ///< console column, below 0 or from console_width on outside it
  int y = 0;               ///< console row, likewise
  bool on_border = false;  ///< inside the window but outside the console's picture
};
/// The console pixel under window pixel (window_x, window_y): rounded down,
/// so that the window pixels left of or above the picture give negative ones.
/// @param view where the picture lies in the window
/// @param window_x the window pixel's column
/// @param window_y the window pixel's row
/// @return the console pixel
ConsolePoint ToConsole(const View& view, int window_x, int window_y);

/// The window pixels that show the console pixels r, cut at the window's
/// edges; empty (w or h 0) when none of them shows.
/// @param view where the picture lies in the window
/// @param r console pixels
/// @return window pixels
Rect ToWindow(const View& view, const Rect& r);

/// The parts of the window outside the console's picture, which are black:
/// up to four rectangles (above, below, left, right), `count` of them used.
struct Border {
  std::array<Rect, 4> rects;  ///< the rectangles, the first `count` of them used
  int count = 0;              ///< how many of them are used
};
/// The border of a view.
/// @param view where the picture lies in the window
/// @return the black parts of the window
Border BorderOf(const View& view);

/// Writes the console pixels r (of `console`, 0xRRGGBB row by row, the view's
/// console size) into `window` scaled by the view, cut at the window's edges:
/// each pixel repeated `scale` times across, each row then copied `scale`
/// times down. `window` is window_height rows of `pitch` pixels. The cost
/// follows the window pixels written; there is no division per pixel.
/// @param view where the picture lies in the window
/// @param console the console's pixels
/// @param r the console pixels to write
/// @param window the window's pixels
/// @param pitch pixels from one window row to the next
void ScaleInto(const View& view, const std::uint32_t* console, const Rect& r, std::uint32_t* window,
               std::ptrdiff_t pitch);

/// The whole-number factor a resizable window opens at: the desktop's scale
/// factor (1 when it announces none or less), lowered until the console fits
/// in usable_width × usable_height (the screen less its panels), and never
/// below 1. Usable sizes of 0 or below mean unknown: no limit.
/// @param console_width the console's width in pixels
/// @param console_height the console's height in pixels
/// @param desktop_scale the desktop's scale factor
/// @param usable_width the usable area's width in pixels
/// @param usable_height the usable area's height in pixels
/// @return the factor, 1 or more
int OpeningScale(int console_width, int console_height, int desktop_scale, int usable_width,
                 int usable_height);

/// The desktop scale factor an X resource database announces: the Xft.dpi
/// value over 96, rounded down (192 gives 2, 144 gives 1). 1 when `resources`
/// (the RESOURCE_MANAGER text, one `"name:\tvalue"` a line; null for none)
/// holds no usable Xft.dpi.
/// @param resources the resource database's text, or null
/// @return the factor, 1 or more
int ScaleFromXResources(const char* resources);

}  // namespace glyphconsole::platform
