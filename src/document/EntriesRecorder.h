#pragma once

#include <memory>
#include <set>
#include <vector>

#include "document/ChangeEntriesBatch.h"

namespace varn {

class File;

// What an operation of the core changes in the entries of some files, in place (mass
// modify, the Great Library generation, rename everywhere), turned into one batch per file
// that makes the change as a command does. Watch each file before the operation runs;
// TakeBack afterwards gives the batches and leaves every file as it was before, without a
// word to its windows, so that pushing the batches makes the change and tells them.
class EntriesRecorder {
 public:
  void Watch(File& file);
  // Entry (of a watched file) counts as changed even when its values stay the same: it
  // links to an entry whose name changes, so it writes new text.
  void Touch(const Entry& entry) { touched_.insert(&entry); }

  struct FileChanges {
    varn::File* File = nullptr;
    ChangeEntriesBatch::Changes Changes;
  };
  // The files whose entries changed, in the order they were watched.
  std::vector<FileChanges> TakeBack();

 private:
  struct EntryState {
    std::shared_ptr<varn::Entry> Entry;
    EntryNames Names;
    EntryFieldValues Values;
  };
  struct Watched {
    varn::File* File = nullptr;
    std::vector<EntryState> Entries;
  };

  std::vector<Watched> watched_;
  std::set<const Entry*> touched_;
};

}  // namespace varn
