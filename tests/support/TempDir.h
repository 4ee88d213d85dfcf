#pragma once

#include <filesystem>
#include <string>

namespace varn::test {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending in "/".
  const std::string& Path() const { return path_; }

  // Writes Content (bytes as given) to Name inside the folder; returns the full name.
  std::string Write(const std::string& name, const std::string& content) const;
  // The bytes of Name inside the folder ("" when it does not exist).
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Replaces the first Find in Name with With; false (nothing written) when Find is not there.
  bool ReplaceFirst(const std::string& name, const std::string& find,
                    const std::string& with) const;

 private:
  std::string path_;
};

// Text as a Linux editor saves it: every CR LF turned into a lone LF.
inline std::string LineFeedsOnly(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

}  // namespace varn::test
