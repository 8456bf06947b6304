// Files as the data paths name them: "\" is accepted as a separator everywhere.
#pragma once

#include <string>

namespace platform {

// The path with every "\" turned into "/".
std::string NativePath(const std::string& path);

// Whether the path names an existing regular file.
bool IsFile(const std::string& path);

// Makes the directory that holds the running program the working directory.
// Returns false when it cannot be found or entered.
bool EnterProgramDirectory();

}  // namespace platform
