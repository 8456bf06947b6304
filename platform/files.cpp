#include "platform/files.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

std::string NativePath(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(NativePath(path), ec);
}

bool EnterProgramDirectory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return false;
  return chdir(exe.parent_path().c_str()) == 0;
}

}  // namespace platform
