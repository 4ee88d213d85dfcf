// The documents of a small project (the lore and troops files of the sample, which refer to
// one another, and a plain-text file) changed by a program read from the input: new values,
// renames, new, removed and moved entries, new text, mass modify and rename everywhere run
// as core operations, steps that span two files, and undo and redo on any file's stack.
// A change that raises must leave its file as it was. Each undo is checked to be taken
// back by its redo. After the program every stack is undone to where its file was
// imported, which must give the imported files back with none of them changed (a file
// whose steps were given up, as another stack changed the same of it, stays changed; any
// file that says it is unchanged must be as imported); redoing every step must then pass
// through the same files again, back to where the program left them.
#include <QCoreApplication>
#include <QUndoStack>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "document/ChangeFieldValues.h"
#include "document/ChangeText.h"
#include "document/DocumentManager.h"
#include "document/InsertEntries.h"
#include "document/MoveEntries.h"
#include "document/RemoveEntries.h"
#include "document/RenameEntries.h"
#include "document/ReorderEntries.h"
#include "entries/Entry.h"
#include "entries/EntryValues.h"
#include "project/File.h"
#include "project/Files.h"
#include "project/MassModify.h"
#include "project/References.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace {

using varn::DocumentManager;
using varn::Entry;
using varn::EntryFieldValues;
using varn::File;
using varn::FileDocument;

// No program runs longer than this many operations.
constexpr int kMaxOperations = 64;

// The files of the project the program changes: two with entries, one of plain text.
constexpr std::array<const char*, 3> kFileKeys{"lore.str", "units.str", "chronicle.str"};
constexpr std::size_t kTextFile = 2;

// Words a value or a name may be given: names of entries of both files, numbers, a plain
// word, and two that no file can hold (a program may still put them into an entry, as a
// window checks them before it pushes).
constexpr std::array<const char*, 12> kWords{"LORE_FIRE", "LORE_TIDES", "UNIT_PUNT", "UNIT_SCOUT",
                                             "7",         "0",          "-2.5",      "REED",
                                             "MARSH_X",   "TIDE_2",     "two words", ""};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "document fuzz: %s\n", what.c_str());
  std::abort();
}

// The input, read a byte at a time; past its end every byte is 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A number below Count (0 when Count is 0).
  std::size_t Below(std::size_t count) { return count == 0 ? 0 : Byte() % count; }
  bool Bit() { return (Byte() & 1) != 0; }
  std::string Word() { return kWords[Below(kWords.size())]; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Values as text, nested entries inside braces: what a file says when it cannot be written.
void AppendValues(const Entry& entry, std::string& out, int depth) {
  const varn::FieldInstances& values = entry.FieldInstances();
  for (std::size_t position = 1; position <= values.Count(); ++position) {
    const varn::FieldInstance& value = *values.Item(position);
    out += value.Field() ? value.Field()->Name : std::string("?");
    out += "[" + values.KeyAt(position) + "]=";
    const auto nested = value.ValueEntry();
    if (value.Field() && value.Field()->ArgumentTypeType() == 2 && nested &&
        depth < varn::kMaxNesting) {
      out += "{";
      AppendValues(*nested, out, depth + 1);
      out += "}";
    } else {
      out += value.ValueAsString();
    }
    out += ";";
  }
}

// What File holds, read in memory: its text, or each entry's key, names and values.
// Quicker than an export and as strict; it stands in for one in the checks made after
// every operation.
std::string Held(const File& file) {
  if (file.Structure()->Format() == 0 || file.Structure()->Format() == 2) return file.FileAsString;
  std::string out;
  for (const auto& entry : file.Entries()) {
    out += entry->Key + "|" + entry->Name.str() + "|" + entry->GLName.str() + "|" +
           entry->Article.str() + ":";
    AppendValues(*entry, out, 0);
    out += "\n";
  }
  return out;
}

// What an export of File would write, without touching the file (or, when an entry cannot
// be written, why), and what the strings file would be given: each entry's display name and
// article.
std::string Exported(File& file) {
  if (file.Structure()->Format() == 0 || file.Structure()->Format() == 2) return file.FileAsString;
  auto& kit = varn::fuzz::FuzzKit::Get();
  std::string out;
  {
    varn::FileAccess target;
    target.Setup(file.DataSource().CommentChar(), file.DataSource().DelimiterChar(), 0);
    target.SetFileByName("document_export.txt", kit.Folder());
    target.OpenFileForOutput();
    try {
      if (file.Structure()->Format() == 1 && file.Structure()->Numbered)
        target.WriteLine(std::to_string(file.Entries().Count()));
      for (const auto& entry : file.Entries()) entry->WriteToFile(target, "");
      target.CloseFile();
      out = kit.Read("document_export.txt");
    } catch (const varn::VarnError& error) {
      target.AbortOutput();
      out = std::string("not writable: ") + error.what() + "\n";
    }
  }
  for (const auto& entry : file.Entries())
    out += entry->Name.str() + "|" + entry->GLName.str() + "|" + entry->Article.str() + "\n";
  return out;
}

// One run of a program over freshly imported files.
class Run {
 public:
  Run(varn::VarnProject& project, Input& input) : project_(project), in_(input) {
    for (std::size_t i = 0; i < kFileKeys.size(); ++i) {
      File& file = *project.Files().Item(kFileKeys[i]);
      file.Imported = false;
      file.Import(&project);
      if (!file.Imported) Fail(std::string("the sample's ") + kFileKeys[i] + " did not import");
      files_[i] = &file;
      documents_[i] = &manager_.Document(file);
      documents_[i]->MarkClean();
    }
  }
  ~Run() {
    // The steps go before the entries they hold are read anew by the next run.
    for (auto& entries : loose_) entries.clear();
    manager_.Clear();
  }

  void Execute() {
    // Every run imports the same files: what they hold is taken once.
    static const Snapshot imported = Take();
    static const Snapshot importedBytes = Export();
    for (int count = 0; count < kMaxOperations && !in_.AtEnd(); ++count) Operation(in_.Byte());
    CheckUndoAndRedoAll(imported, importedBytes);
  }

 private:
  using Snapshot = std::array<std::string, kFileKeys.size()>;

  Snapshot Take() const {
    Snapshot snapshot;
    for (std::size_t i = 0; i < files_.size(); ++i) snapshot[i] = Held(*files_[i]);
    return snapshot;
  }
  Snapshot Export() const {
    Snapshot snapshot;
    for (std::size_t i = 0; i < files_.size(); ++i) snapshot[i] = Exported(*files_[i]);
    return snapshot;
  }

  static void Expect(const Snapshot& expected, const Snapshot& found, const std::string& when) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (expected[i] != found[i]) {
        Fail(std::string(kFileKeys[i]) + " differs " + when + "\n--- expected:\n" + expected[i] +
             "\n--- found:\n" + found[i]);
      }
    }
  }

  void Operation(std::size_t kind) {
    Make(kind);
    // A stack emptied gave up its steps: another stack took a change to a file they changed.
    for (std::size_t i = 0; i < documents_.size(); ++i) {
      const int count = documents_[i]->UndoStack()->count();
      if (count == 0 && stepsSeen_[i] > 0) givenUp_ = true;
      stepsSeen_[i] = count;
    }
  }

  void Make(std::size_t kind) {
    // The changes first: a step is made of those below SpanningStep.
    static constexpr std::array<void (Run::*)(), 12> kOperations{
        &Run::ChangeValues, &Run::Rename,       &Run::Insert,        &Run::Remove,
        &Run::Move,         &Run::ChangeText,   &Run::RunMassModify, &Run::RunRenameEverywhere,
        &Run::Reorder,      &Run::SpanningStep, &Run::Undo,          &Run::Redo};
    (this->*kOperations[kind % kOperations.size()])();
  }

  std::size_t EntryFile() { return in_.Below(2); }

  // An entry of the file or one taken out of it before, or null.
  std::shared_ptr<Entry> PickEntry(std::size_t file) {
    varn::Entries& entries = files_[file]->Entries();
    std::vector<std::shared_ptr<Entry>> out;
    for (const auto& entry : loose_[file])
      if (!entries.Holds(*entry)) out.push_back(entry);
    const std::size_t at = in_.Below(entries.Count() + out.size() + 1);
    if (at < entries.Count()) return entries.Item(at + 1);
    if (at - entries.Count() < out.size()) return out[at - entries.Count()];
    return nullptr;
  }

  // Pushes Command and checks that, when its change raises, its file is as it was and
  // its stack as it was.
  void Push(std::unique_ptr<varn::DocumentCommand> command) {
    FileDocument& document = *command->Document();
    const std::string before = Held(document.File());
    const int count = document.UndoStack()->count();
    const int index = document.UndoStack()->index();
    const bool changed = document.Changed();
    try {
      manager_.Push(std::move(command));
    } catch (const varn::VarnError&) {
      if (Held(document.File()) != before) Fail("a change that raised changed its file");
      if (openSteps_ == 0 &&
          (document.UndoStack()->count() != count || document.UndoStack()->index() != index)) {
        Fail("a change that raised reached the stack");
      }
      if (document.Changed() != changed) Fail("a change that raised changed the file's state");
    }
  }

  // A value of the field's file (when it names entries of the lore or troops file),
  // linked to the entry or as its name; otherwise a word.
  varn::FieldValue ValueFor(const varn::Field& field) {
    if (field.ArgumentTypeType() == 1) {
      for (std::size_t file = 0; file < kTextFile; ++file) {
        if (field.ArgumentTypeText() != kFileKeys[file]) continue;
        if (const auto entry = PickEntry(file)) {
          if (in_.Bit()) return entry;
          return varn::CompactText(entry->Name.str());
        }
      }
    }
    return varn::CompactText(in_.Word());
  }

  // One change to a list of values: drop one, repeat one (under its key: a key twice
  // raises), set one to a word or an entry, add one of any field, swap two, or, for a
  // nested entry, change a value inside it.
  void ChangeList(EntryFieldValues& values, const varn::Structure& structure, int depth) {
    const std::size_t at = in_.Below(values.size());
    switch (in_.Below(7)) {
      case 0:
        if (!values.empty()) values.erase(values.begin() + static_cast<long>(at));
        break;
      case 1:
        if (!values.empty()) values.insert(values.begin() + static_cast<long>(at), values[at]);
        break;
      case 2:
        if (!values.empty() && values[at].Field && values[at].Field->ArgumentTypeType() != 2)
          values[at].Value = ValueFor(*values[at].Field);
        break;
      case 3: {
        const auto& fields = structure.Fields();
        if (fields.Count() == 0) break;
        varn::Field* field = fields.Item(in_.Below(fields.Count()) + 1).get();
        if (!field) break;
        varn::FieldValueRecord record{field, field->AllowMultiple ? std::string() : field->Key, {}};
        if (field->HasArg && field->ArgumentTypeType() != 2) record.Value = ValueFor(*field);
        values.insert(values.begin() + static_cast<long>(in_.Below(values.size() + 1)), record);
        break;
      }
      case 4:
        if (values.size() > 1) std::swap(values[at], values[in_.Below(values.size())]);
        break;
      case 5: {
        if (values.empty() || depth >= 2) break;
        const auto* nested = std::get_if<std::shared_ptr<Entry>>(&values[at].Value);
        if (!values[at].Field || values[at].Field->ArgumentTypeType() != 2 || !nested || !*nested)
          break;
        auto copy = std::make_shared<Entry>();
        copy->SetStructure((*nested)->Structure());
        EntryFieldValues inner = varn::CopyOfFieldValues(**nested);
        ChangeList(inner, *copy->Structure(), depth + 1);
        try {
          varn::ReplaceFieldValues(*copy, inner);
        } catch (const varn::VarnError&) {
          break;  // a key twice inside: no entry to give
        }
        values[at].Value = copy;
        break;
      }
      default:
        values.clear();
        break;
    }
  }

  void ChangeValues() {
    const std::size_t file = EntryFile();
    const auto entry = PickEntry(file);
    if (!entry) return;
    EntryFieldValues values = varn::FieldValues(*entry);
    ChangeList(values, *entry->Structure(), 0);
    Push(std::make_unique<varn::ChangeFieldValues>(*documents_[file], entry, std::move(values),
                                                   QStringLiteral("edit")));
  }

  std::string NewName(std::size_t file) {
    switch (in_.Below(3)) {
      case 0:
        if (const auto other = PickEntry(file)) return other->Name.str();
        return in_.Word();
      case 1:
        return in_.Word();
      default:
        return "NEW_" + std::to_string(in_.Byte());
    }
  }

  void Rename() {
    const std::size_t file = EntryFile();
    std::vector<varn::RenameEntries::Renaming> renamings;
    for (std::size_t count = in_.Below(2) + 1; count > 0; --count) {
      const auto entry = PickEntry(file);
      if (!entry) continue;
      varn::EntryNames after = varn::NamesOf(*entry);
      switch (in_.Below(3)) {
        case 0:
          after.Name = NewName(file);
          break;
        case 1:
          after.GLName = in_.Bit() ? std::string() : "Reed " + in_.Word();
          break;
        default:
          after.Article = in_.Bit() ? std::string() : NewName(file) + "_NOTE";
          break;
      }
      renamings.push_back({entry, varn::NamesOf(*entry), std::move(after)});
    }
    Push(std::make_unique<varn::RenameEntries>(*documents_[file], std::move(renamings),
                                               QStringLiteral("rename")));
  }

  // New entries, or entries taken out before, at positions anywhere (beyond the end too).
  void Insert() {
    const std::size_t file = EntryFile();
    varn::Entries& entries = files_[file]->Entries();
    std::vector<varn::PlacedEntry> placed;
    for (std::size_t count = in_.Below(2) + 1; count > 0; --count) {
      std::shared_ptr<Entry> entry;
      if (in_.Bit()) {
        entry = PickEntry(file);
        if (!entry || entries.Holds(*entry)) continue;
      } else {
        entry = files_[file]->NewDefault(NewName(file));
      }
      placed.push_back({entry, in_.Below(entries.Count() + 3)});
    }
    Push(std::make_unique<varn::InsertEntries>(*documents_[file], placed,
                                               QStringLiteral("new entries")));
    // Only an entry that was in the file may be changed once out of it, as a window
    // changes an entry it deletes; one that never went in belongs to no window.
    for (const auto& each : placed)
      if (entries.Holds(*each.Entry)) loose_[file].push_back(each.Entry);
  }

  void Remove() {
    const std::size_t file = EntryFile();
    varn::Entries& entries = files_[file]->Entries();
    std::vector<std::size_t> positions;
    for (std::size_t count = in_.Below(3) + 1; count > 0; --count) {
      const std::size_t position = in_.Below(entries.Count() + 2);
      positions.push_back(position);
      if (position >= 1 && position <= entries.Count())
        loose_[file].push_back(entries.Item(position));
    }
    std::unique_ptr<varn::RemoveEntries> command;
    try {
      command = std::make_unique<varn::RemoveEntries>(*documents_[file], positions,
                                                      QStringLiteral("removal"));
    } catch (const varn::VarnError&) {
      return;  // a position outside the file
    }
    Push(std::move(command));
  }

  void Move() {
    const std::size_t file = EntryFile();
    const std::size_t count = files_[file]->Entries().Count();
    const std::size_t from = in_.Below(count + 2);
    const std::size_t to = in_.Below(count + 2);
    std::unique_ptr<varn::MoveEntries> command;
    try {
      command =
          std::make_unique<varn::MoveEntries>(*documents_[file], from, to, QStringLiteral("move"));
    } catch (const varn::VarnError&) {
      return;
    }
    Push(std::move(command));
  }

  // A new order of the whole file at once, shuffled by the input's bytes.
  void Reorder() {
    const std::size_t file = EntryFile();
    std::vector<std::size_t> from(files_[file]->Entries().Count());
    for (std::size_t i = 0; i < from.size(); ++i) from[i] = i;
    for (std::size_t i = from.size(); i > 1; --i) std::swap(from[i - 1], from[in_.Below(i)]);
    Push(std::make_unique<varn::ReorderEntries>(*documents_[file], std::move(from),
                                                QStringLiteral("reorder")));
  }

  void ChangeText() {
    std::string text = files_[kTextFile]->FileAsString;
    switch (in_.Below(3)) {
      case 0:
        text += "\r\n" + in_.Word();
        break;
      case 1:
        text.resize(text.size() - in_.Below(text.size() + 1));
        break;
      default:
        text = std::string(in_.Below(4), static_cast<char>(in_.Byte()));
        break;
    }
    Push(std::make_unique<varn::ChangeText>(*documents_[kTextFile], std::move(text),
                                            QStringLiteral("typing")));
  }

  void RunMassModify() {
    const std::size_t file = EntryFile();
    varn::MassModify modify(project_, *files_[file]);
    const auto& fields = files_[file]->Structure()->Fields();
    varn::MassModifyChoices choices =
        modify.DefaultChoices(fields.Item(in_.Below(fields.Count()) + 1));
    choices.WhetherToAdd = static_cast<varn::WhetherToAdd>(in_.Below(3));
    choices.Modify = in_.Bit();
    // 4 is no modification: the operation raises after changing the first entry.
    choices.Modification = static_cast<varn::Modification>(in_.Below(5));
    choices.Operand = in_.Word();
    choices.RoundOff = in_.Bit();
    if (in_.Bit()) {
      choices.SelectedOnly = true;
      for (std::size_t count = in_.Below(3); count > 0; --count)
        if (const auto entry = PickEntry(file)) choices.SelectedKeys.insert(entry->Key);
    }
    if (in_.Bit()) {
      choices.Restrict = true;
      choices.RestrictionField = fields.Item(in_.Below(fields.Count()) + 1);
      choices.SortingMethod = static_cast<varn::SortingMethod>(in_.Below(3));
      choices.From = in_.Word();
      choices.To = in_.Word();
    }
    Operate(*documents_[file], {files_[file]}, [&] { modify.Go(choices); });
  }

  void RunRenameEverywhere() {
    const std::size_t file = EntryFile();
    const auto entry = PickEntry(file);
    if (!entry) return;
    std::unique_ptr<varn::RenameEverywhere> rename;
    try {
      rename =
          std::make_unique<varn::RenameEverywhere>(project_, *files_[file], entry, NewName(file));
    } catch (const varn::VarnError&) {
      return;  // not an entry of the file, or a name it cannot take
    }
    std::vector<File*> changed{files_[file]};
    for (const auto& change : rename->Changes()) {
      File* referring = change.Reference.ReferringFile;
      if (std::find(changed.begin(), changed.end(), referring) == changed.end())
        changed.push_back(referring);
    }
    Operate(*documents_[file], changed, [&] { rename->Redo(); });
  }

  void Operate(FileDocument& home, const std::vector<File*>& files,
               const std::function<void()>& operation) {
    try {
      manager_.RunOperation(home, QStringLiteral("operation"), files, operation);
    } catch (const varn::VarnError&) {
      // What it changed before it raised is recorded; the undo at the end checks that.
    }
  }

  // Up to three changes of any kind, each to a file of its own choosing, as one step on
  // a chosen file's stack.
  void SpanningStep() {
    if (openSteps_ > 0) return;
    FileDocument& home = *documents_[in_.Below(documents_.size())];
    ++openSteps_;
    {
      DocumentManager::Step step(manager_, home, QStringLiteral("step"));
      for (std::size_t count = in_.Below(3) + 1; count > 0; --count) Operation(in_.Below(9));
    }
    --openSteps_;
  }

  void Undo() { UndoOrRedo(true); }
  void Redo() { UndoOrRedo(false); }

  // Undo or redo on a chosen stack, checked to be taken back by the opposite move.
  void UndoOrRedo(bool undo) {
    QUndoStack& stack = *documents_[in_.Below(documents_.size())]->UndoStack();
    if (undo ? !stack.canUndo() : !stack.canRedo()) return;
    const Snapshot before = Take();
    undo ? stack.undo() : stack.redo();
    const Snapshot after = Take();
    undo ? stack.redo() : stack.undo();
    Expect(before, Take(), undo ? "after an undo and its redo" : "after a redo and its undo");
    undo ? stack.undo() : stack.redo();
    Expect(after, Take(), "when a step is taken again");
  }

  void CheckUndoAndRedoAll(const Snapshot& imported, const Snapshot& importedBytes) {
    const Snapshot programBytes = Export();
    // Every stack undone in turn, the files kept before each undo.
    std::vector<Snapshot> trail;
    std::vector<QUndoStack*> undone;
    for (FileDocument* document : documents_) {
      QUndoStack& stack = *document->UndoStack();
      while (stack.canUndo() && stack.index() > stack.cleanIndex()) {
        trail.push_back(Take());
        undone.push_back(&stack);
        stack.undo();
      }
    }
    // Steps given up leave their files changed for good; every other file is back as it
    // was imported and says so.
    const Snapshot now = Take();
    const Snapshot nowBytes = Export();
    for (std::size_t i = 0; i < documents_.size(); ++i) {
      const bool changed = documents_[i]->Changed();
      if (files_[i]->Changed != changed)
        Fail(std::string(kFileKeys[i]) + ": the file's changed flag differs from its document's");
      if (changed && !givenUp_)
        Fail(std::string(kFileKeys[i]) + " says it changed when undone to where it was imported");
      if (!changed && (now[i] != imported[i] || nowBytes[i] != importedBytes[i])) {
        Fail(std::string(kFileKeys[i]) +
             " says it is unchanged but differs from the file imported" + "\n--- imported:\n" +
             imported[i] + importedBytes[i] + "\n--- found:\n" + now[i] + nowBytes[i]);
      }
    }
    // And redone in the opposite order, step by step.
    while (!undone.empty()) {
      undone.back()->redo();
      undone.pop_back();
      Expect(trail.back(), Take(), "when the steps undone are redone");
      trail.pop_back();
    }
    Expect(programBytes, Export(), "in its export when every step undone is redone");
  }

  varn::VarnProject& project_;
  Input& in_;
  DocumentManager manager_;
  std::array<File*, kFileKeys.size()> files_{};
  std::array<FileDocument*, kFileKeys.size()> documents_{};
  // Entries of each entry file that a program put in or took out: they may be changed or
  // put in again while out of the file.
  std::array<std::vector<std::shared_ptr<Entry>>, kTextFile> loose_;
  int openSteps_ = 0;
  std::array<int, kFileKeys.size()> stepsSeen_{};
  bool givenUp_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "document_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  auto& kit = varn::fuzz::FuzzKit::Get();
  Input input(data, size);
  Run run(kit.Demo(), input);
  run.Execute();
  return 0;
}
