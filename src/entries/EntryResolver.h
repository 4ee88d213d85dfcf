#pragma once

#include <memory>
#include <string>

namespace varn {

class Entry;

// Finds an entry of another project file by its name, for values that name one. The open
// project answers it; a value is handed one and never looks for the project itself.
class EntryResolver {
 public:
  virtual ~EntryResolver() = default;

  // The entry called Name in the project file of FileKey, or null when that file holds
  // none (a file not imported yet holds none). Raises MissingKey when the project has no
  // such file.
  virtual std::shared_ptr<Entry> EntryOfFile(const std::string& fileKey,
                                             const std::string& name) const = 0;
};

}  // namespace varn
