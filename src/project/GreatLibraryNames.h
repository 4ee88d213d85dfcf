#pragma once

namespace varn {

class Entries;
class VarnProject;

// The display names and articles of a data file's entries, kept in the project's Great
// Library strings file: read into the entries on import, and written back as one block
// of lines on export.
class GreatLibraryNames {
 public:
  explicit GreatLibraryNames(VarnProject& project) : project_(project) {}

  // Copies the display names (and, for a structure with articles, the article names)
  // into Entries; an entry without a display name gets its own name. Raises NoProject
  // when the project names no strings file.
  void ImportGLNames(Entries& entries);
  // Rewrites the block of lines of Entries' Great Library prefix in the strings file.
  // Writing the game's original strings file asks first; "No" writes nothing.
  void ExportGLNames(Entries& entries);

 private:
  VarnProject& project_;
};

}  // namespace varn
