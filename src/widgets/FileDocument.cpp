#include "widgets/FileDocument.h"

#include "entries/Entry.h"
#include "project/File.h"

namespace varn {

FileDocument::FileDocument(varn::File& file, QObject* parent) : QObject(parent), file_(file) {}

EntryFieldValues FileDocument::FieldValues(const Entry& entry) {
  EntryFieldValues values;
  const FieldInstances& instances = entry.FieldInstances();
  values.reserve(instances.Count());
  for (std::size_t position = 1; position <= instances.Count(); ++position) {
    const auto& instance = instances.Item(position);
    values.push_back({instance->Field(), instances.KeyAt(position), instance->Value()});
  }
  return values;
}

EntryFieldValues FileDocument::SetFieldValues(Entry& entry, const EntryFieldValues& after) {
  EntryFieldValues before = FieldValues(entry);
  // The new values are built apart, so a duplicate key leaves the entry as it was.
  varn::FieldInstances replacement;
  for (const FieldValueRecord& record : after) {
    replacement.Add(record.Field, record.Key)->SetValue(record.Value);
  }
  FieldInstances& instances = entry.FieldInstances();
  // Remove rather than Clear: Clear would destroy nested entries that Before still holds.
  while (!instances.Empty()) instances.Remove(1);
  for (std::size_t position = 1; position <= replacement.Count(); ++position) {
    instances.AddItem(replacement.Item(position), replacement.KeyAt(position));
  }
  emit FieldValuesChanged(&entry);
  MarkChanged();
  return before;
}

EntriesValuesChange FileDocument::ChangeEntriesValues(const std::function<void()>& change) {
  // Every entry's values are kept, since the change may reach any of them.
  EntriesValuesChange changes;
  changes.reserve(file_.Entries().Count());
  for (const auto& entry : file_.Entries()) changes.push_back({entry, FieldValues(*entry), {}});
  const auto signalChanged = [&] {
    std::erase_if(changes, [](EntryValuesChange& each) {
      each.After = FieldValues(*each.Entry);
      return each.After == each.Before;
    });
    for (const EntryValuesChange& each : changes) emit FieldValuesChanged(each.Entry.get());
    if (!changes.empty()) MarkChanged();
  };
  try {
    change();
  } catch (...) {
    signalChanged();
    throw;
  }
  signalChanged();
  return changes;
}

void FileDocument::ApplyEntriesValues(const EntriesValuesChange& changes, bool after) {
  for (const EntryValuesChange& each : changes) {
    SetFieldValues(*each.Entry, after ? each.After : each.Before);
  }
}

EntryNames FileDocument::Names(const Entry& entry) {
  return {entry.Name, entry.GLName, entry.Article};
}

EntryNames FileDocument::SetNames(Entry& entry, const EntryNames& after) {
  EntryNames before = Names(entry);
  entry.Name = after.Name;
  entry.GLName = after.GLName;
  entry.Article = after.Article;
  emit NamesChanged(&entry);
  MarkChanged();
  return before;
}

std::shared_ptr<Entry> FileDocument::AddEntry(const std::string& name, std::size_t before) {
  const std::shared_ptr<Entry> beforeEntry = before == 0 ? nullptr : file_.Entries().Item(before);
  std::shared_ptr<Entry> entry = file_.AddDefault(name, beforeEntry);
  emit EntryAdded(entry.get(), file_.Entries().PositionOf(entry.get()));
  MarkChanged();
  return entry;
}

std::shared_ptr<Entry> FileDocument::RemoveEntry(std::size_t position) {
  std::shared_ptr<Entry> entry = file_.Entries().Item(position);
  file_.Entries().Remove(position);
  emit EntryRemoved(entry.get(), position);
  MarkChanged();
  return entry;
}

void FileDocument::InsertEntry(const std::shared_ptr<Entry>& entry, std::size_t position) {
  Entries& entries = file_.Entries();
  entries.AddItem(entry, entry->Key, position > entries.Count() ? 0 : position);
  emit EntryAdded(entry.get(), entries.PositionOf(entry.get()));
  MarkChanged();
}

void FileDocument::MoveEntry(std::size_t from, std::size_t to) {
  Entries& entries = file_.Entries();
  // Both positions are checked before anything moves.
  std::shared_ptr<Entry> entry = entries.Item(from);
  entries.Item(to);
  if (from == to) return;
  const std::string key = entries.KeyAt(from);
  entries.Remove(from);
  entries.AddItem(entry, key, to > entries.Count() ? 0 : to);
  emit EntryMoved(entry.get(), from, to);
  MarkChanged();
}

std::string FileDocument::SetText(const std::string& after) {
  std::string before = file_.FileAsString;
  file_.FileAsString = after;
  emit TextChanged();
  MarkChanged();
  return before;
}

void FileDocument::NoteEntriesChanged(const std::vector<Entry*>& changed,
                                      const std::vector<Entry*>& added) {
  if (changed.empty() && added.empty()) return;
  for (Entry* entry : added) emit EntryAdded(entry, file_.Entries().PositionOf(entry));
  for (Entry* entry : changed) emit FieldValuesChanged(entry);
  MarkChanged();
}

void FileDocument::MarkChanged() {
  file_.Changed = true;
  emit StateChanged();
}

void FileDocument::Reimport(VarnProject* project) {
  try {
    file_.Import(project);
  } catch (...) {
    // The read may have replaced some of the entries before it failed: windows showing
    // the old ones must let them go all the same.
    emit Reimported();
    emit StateChanged();
    throw;
  }
  emit Reimported();
  emit StateChanged();
}

}  // namespace varn
