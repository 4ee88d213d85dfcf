/*
 * Creates a folder with a unique name under the system temporary folder, removes it with
 * everything in it at the end, and reads and writes files in it byte for byte.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace varn::test {

namespace {
std::atomic<int> g_counter{0};
}

TempDir::TempDir() {
  const auto base = std::filesystem::temp_directory_path();
  // The name joins the process id with a counter shared by all TempDirs in the process.
  // create_directory returns false when the name already exists, so the loop tries the next number
  // until it makes a new folder.
  for (;;) {
    const auto candidate =
        base / ("varn-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate.string() + "/";
      break;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  const std::string full = path_ + name;
  // Folders named inside Name, such as structures/ in structures/icon.str, are created first.
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream out(full, std::ios::binary);
  out << content;
  return full;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ + name);
}

bool TempDir::ReplaceFirst(const std::string& name, const std::string& find,
                           const std::string& with) const {
  std::string text = Read(name);
  const auto at = text.find(find);
  if (at == std::string::npos) return false;
  // Read gives "" for a missing file, so the find fails and nothing is written.
  Write(name, text.replace(at, find.size(), with));
  return true;
}

}  // namespace varn::test
