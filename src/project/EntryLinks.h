#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entries/EntryValues.h"

namespace varn {

class Entry;
class Field;
class File;
class Structure;
class VarnProject;

// The link commands of a tree: an entry's prerequisites are the values of its structure's
// prerequisite field; its consequences are the entries whose values of a cross reference's
// field name it. Each command computes the values the entries it touches are to hold and
// changes nothing; the caller applies them, one after another, as one step.

// The values one entry of a file is to hold.
struct EntryChange {
  File* InFile = nullptr;
  std::shared_ptr<Entry> Changed;
  EntryFieldValues After;
};
using EntryChanges = std::vector<EntryChange>;

// Puts Values in the order the editor saves an entry in, which is how an entry that a link
// command changed is written: the prerequisites first (in a tree), then the other fields in
// the structure's order, the values of one field in their own order.
void PutInChangedOrder(const Structure& structure, EntryFieldValues& values);

// Entry, of File, with Prerequisite (an entry or a name) after the prerequisites it has.
// Nothing when the entry's structure has no prerequisite field.
EntryChanges AddPrerequisite(File& file, const std::shared_ptr<Entry>& entry,
                             FieldValue prerequisite);

// Entry, of File, with the prerequisite called Name: the entry of that name in the file the
// prerequisite field names, or the name itself when that file holds none (a file not
// imported yet holds none). Project is the open project.
EntryChanges ConnectPrerequisite(const VarnProject* project, File& file,
                                 const std::shared_ptr<Entry>& entry, const std::string& name);

// A new entry Added, of File, put between Upper and Lower, an entry of LowerFile that
// LinkField of Lower links to Upper: Added gets Upper as its prerequisite, and Lower's first
// value of LinkField that holds Upper, or its name, holds Added instead.
EntryChanges InsertBetween(File& file, const std::shared_ptr<Entry>& added,
                           const std::shared_ptr<Entry>& upper, File& lowerFile,
                           const std::shared_ptr<Entry>& lower, const Field& linkField);

// Entry, of File, without its first prerequisite written as Name. Nothing when it has none.
EntryChanges RemovePrerequisite(File& file, const std::shared_ptr<Entry>& entry,
                                const std::string& name);

// The first consequence of Entry, an entry of File, called Name, without its first value
// that links to Entry: the consequences are looked for through the cross references of
// File's structure, in their order. Nothing when none is found.
EntryChanges RemoveConsequence(const VarnProject* project, File& file,
                               const std::shared_ptr<Entry>& entry, const std::string& name);

}  // namespace varn
