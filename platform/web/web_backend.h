/// @file
/// The backend for a web page, built only with Emscripten: the console shown
/// in the page's canvas element (id "screen") (made when the page has none), the
/// page's keyboard and mouse as input, and a directory of files kept in the
/// browser's persistent storage. The program's loop runs as on the desktop:
/// the program is linked with ASYNCIFY, and Flip and WaitInput yield to the
/// browser while they wait.
#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "../platform.h"

namespace glyphconsole::platform {

/// A backend for the page; install it with Install (MakeWindowBackend gives
/// the same in a browser). The canvas holds one pixel per console pixel and
/// is laid over the page at the largest whole multiple of the console's size
/// that fits the page's device pixels, centred on black; fullscreen is the
/// browser's Fullscreen API; while the page's tab is hidden nothing is
/// presented. A focus loss, a pointer the browser cancels and a pointer
/// capture lost each release every mouse button held, where the pointer
/// is, since the page gets no release for them. The clock is the page's, in milliseconds since the
/// epoch, wrapped in 32 bits. MessageBox shows the browser's alert.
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

/// Stores what changed in the directories KeepInBrowserStorage keeps, in one
/// step per directory, so that a reload finds either all of it or none;
/// returns once stored.
/// @return no error, or the error met
std::error_code StoreBrowserStorage();

/// Why the files of the directories KeepInBrowserStorage keeps are not kept
/// in the browser's storage: the error of the load that failed (a browser
/// without storage for pages gives ENOTSUP), else that of the latest store
/// (the storage refused, EACCES; its quota used up, ENOSPC); no error while
/// they are kept. Where they are not, they live as long as the page.
/// @return no error, or the one that keeps them from the storage
std::error_code BrowserStorageProblem();

}  // namespace glyphconsole::platform
