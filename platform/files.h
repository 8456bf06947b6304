/// @file
/// Files as the data paths name them: "\" is accepted as a separator everywhere.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace glyphconsole::platform {

/// The path with every "\" turned into "/".
/// @param path a path with either separator
/// @return the path with "/" alone
std::string NativePath(const std::string& path);

/// Whether the path names an existing regular file.
/// @param path the path
/// @return true for a regular file
bool IsFile(const std::string& path);

/// Makes the directory that holds the running program the working directory.
/// Returns false when it cannot be found or entered.
/// @return true once entered
bool EnterProgramDirectory();

/// How WriteFileAtomically names the temporary file it writes beside the
/// target. UniqueTemp: a name of its own for each call, so that writers that
/// run at once never share one. LockedTemp: always the target's path plus
/// ".tmp", for a writer that holds a lock of its own over the file, so that
/// what a killed writer left there is written over instead of piling up.
inline constexpr std::int32_t UniqueTemp = 0;
inline constexpr std::int32_t LockedTemp = 1;  ///< the target's path plus ".tmp" (see UniqueTemp)

/// Replaces the content of the file at path (used as it is, "/" separators)
/// with bytes so that the file holds either its old content or all of the
/// new one, whatever happens meanwhile (a full disk, an unwritable
/// directory, the process killed, the power cut): the bytes go into a
/// temporary file beside it, which is flushed to the disk and then renamed
/// over the file; the directory is flushed after the rename. A missing file
/// is created; an existing one keeps its permission bits; a symbolic link is
/// followed and the file it names replaced, or created when the link names a
/// file not there yet in a directory owned by the process's user (a chain of
/// links that never ends gives ELOOP). Only a regular file is ever replaced:
/// anything else at the path or at the end of its links (a named pipe, a
/// device, a directory) fails with the error "not a regular file", and a
/// link to a file not there yet in another user's directory with "a link to
/// a new file in a directory not the user's", both before anything is
/// written and with everything left as it is. In a
/// web page the directories kept in the browser's storage
/// (KeepInBrowserStorage) are stored after the rename, before it returns.
/// No open blocks: a temporary path taken by something other than a regular
/// file (a named pipe) fails with an error whose message is "not a regular
/// file" and is left as it is.
/// @param path the file to replace
/// @param bytes its new content
/// @param temp how the temporary file is named: UniqueTemp or LockedTemp
/// @return no error once the new content is in place; otherwise the error of
/// the step that failed, with the old file untouched and the temporary file
/// removed
std::error_code WriteFileAtomically(const std::string& path, std::string_view bytes,
                                    std::int32_t temp = UniqueTemp);

}  // namespace glyphconsole::platform
