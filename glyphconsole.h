/// @file
/// glyphconsole: grids of glyph cells drawn in a window through glyph sheets
/// and a 256-colour palette, with text, copies, particles, a flood fill, grid
/// files, text-mode widgets and modal dialogs, and the toolkit's field of view
/// and paths. Including this header brings in the whole public interface.
#pragma once

#include "console/colors.h"
#include "console/tilemap.h"
#include "display/mouse.h"
#include "display/settings.h"
#include "display/strings.h"
#include "display/tileset.h"
#include "display/tokenizer.h"
#include "display/unicode.h"
#include "platform/accessibility.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/headless_backend.h"
#include "platform/pixelmap.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sdl_backend.h"
#ifndef __EMSCRIPTEN__
#include "platform/terminal/terminal_backend.h"
#endif
#include "platform/sheet.h"
#include "platform/speech.h"
#include "platform/view.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_backend.h"
#endif
#include "widgets/dialogs.h"
#include "widgets/gadget.h"
// Installed beside this header, as <glyphconsole/toolkit.h>.
#include "toolkit.h"
