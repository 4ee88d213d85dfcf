#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "project/SettingsHost.h"
#include "project/VarnProject.h"

namespace varn::fuzz {

// Every reader reads files, so each target writes its input into a private copy of the
// bundled sample and lets the reader at it there. The host answers every question with
// No and every message with OK, as nobody is there to read it.
class FuzzKit {
 public:
  // The kit of this process, made on first use: the sample copied to a fresh folder,
  // its settings read, and the host set.
  static FuzzKit& Get();

  // The copy's folder, ending in "/".
  const std::string& Folder() const { return folder_; }
  void Write(const std::string& name, const std::uint8_t* data, std::size_t size) const;
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  // Puts the named file of the copy back as the sample has it.
  void Restore(const std::string& name) const;

  // Loads projects/Name of the copy; null when it cannot be loaded.
  std::shared_ptr<VarnProject> Load(const std::string& name);

  // The sample's modder project, loaded once and kept: the data targets import into it.
  VarnProject& Demo();

  // Imports the data file (just written) of the file keyed Key, and when that works,
  // exports, imports and exports again: the two exports must write the same bytes to
  // the data file and to the strings file. An export the editor refuses is no finding.
  void RoundTrip(const std::string& key, const std::string& dataFile);

  SettingsHost& Host() { return host_; }

 private:
  FuzzKit();
  ~FuzzKit();

 public:
  class QuietHost;

 private:
  std::string folder_;
  std::string sample_;
  SettingsHost& host_;
  std::shared_ptr<VarnProject> demo_;
};

// Stops the run with a report when a round trip changed the bytes.
void RoundTripFailed(const char* what, const std::string& first, const std::string& second);

}  // namespace varn::fuzz
