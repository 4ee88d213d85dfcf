#pragma once

#include <memory>
#include <string>

#include "entries/Entry.h"
#include "textio/KeyedCollection.h"

namespace varn {

class Structure;

// The entries of one data file, in file order, each under a unique upper-case key.
class Entries : public KeyedCollection<Entry> {
 public:
  // Replaces sKey with UnusedKey(sKey) and appends a new entry under it.
  std::shared_ptr<Entry> Add(std::shared_ptr<varn::Structure> structure, std::string& sKey);
  // The first entry named exactly Name, or null.
  std::shared_ptr<Entry> ItemByName(const std::string& name) const;
  std::string UnusedKey(const std::string& sample) const;
  void MoveToBeforeEntry(const std::shared_ptr<Entry>& moveThis,
                         const std::shared_ptr<Entry>& beforeThis);
  void ReplaceEntry(const std::shared_ptr<Entry>& replaceThis,
                    const std::shared_ptr<Entry>& withThis);
};

}  // namespace varn
