// Screenshots: what the console shows, saved as a PNG file.
#pragma once

#include <string>
#include <system_error>

#include "platform.h"

namespace glyphconsole::platform {

/// Writes what the console shows as an 8-bit RGB PNG file at path: its own
/// pixels, WindowWidth() × WindowHeight() as drawn so far (what the last
/// Flip presented, with anything drawn since), before the window scales and
/// centres them (see Backend::Shown). The file is written atomically, as
/// WriteFileAtomically does: a temporary file beside it, flushed, then
/// renamed over it, so that path holds either its old content or the whole
/// screenshot and a failure leaves nothing behind.
/// @param backend the backend whose console is saved
/// @param path the file to write; "\" is accepted as a separator
/// @return no error once the file is in place; std::errc::invalid_argument
///   when no window is open, std::errc::not_enough_memory when the picture
///   could not be encoded, or the error of the write that failed (a full
///   disk, a read-only or missing directory)
std::error_code SaveScreenshot(const Backend& backend, const std::string& path);

/// SaveScreenshot of the backend in use (Get()), which must be installed.
/// @param path the file to write; "\" is accepted as a separator
/// @return as SaveScreenshot(backend, path) returns
std::error_code SaveScreenshot(const std::string& path);

}  // namespace glyphconsole::platform
