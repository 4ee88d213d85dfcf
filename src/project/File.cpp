#include "project/File.h"

#include <ctime>

#include "entries/DefaultEntry.h"
#include "project/Backups.h"
#include "project/GreatLibraryNames.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/BusyPointer.h"
#include "textio/FileAccess.h"
#include "textio/FileReference.h"
#include "textio/Host.h"
#include "textio/NumericText.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnProject.File";

// Shows what an import is doing in the status bar, and afterwards what it did: the
// closing text, or that the import failed.
class StatusText {
 public:
  StatusText(const std::string& during, std::string failed) : failed_(std::move(failed)) {
    TheHost().Status(during);
  }
  ~StatusText() { TheHost().Status(done_ ? after_ : failed_); }
  void Done(std::string after) {
    after_ = std::move(after);
    done_ = true;
  }
  StatusText(const StatusText&) = delete;
  StatusText& operator=(const StatusText&) = delete;

 private:
  std::string failed_;
  std::string after_;
  bool done_ = false;
};

}  // namespace

File::File()
    : structure_(std::make_shared<varn::Structure>()),
      structureSource_(std::make_unique<FileAccess>()),
      dataSource_(std::make_shared<FileAccess>()) {}

File::~File() {
  // Entries may refer to one another (prerequisites of the same file); destroying them
  // drops those references, so a file dropped without Destroy frees its entries too.
  entries_.Clear();
}

void File::SetStructureSource(const FileReference& reference) {
  auto source = std::make_unique<FileAccess>();
  source->Setup("//", "\t", 0);
  source->SetFileByReference(reference);
  // Project files written on either system name the missing structure folder "null".
  DummyFile = source->Path() == "null\\" || source->Path() == "null/";
  structureSource_ = std::move(source);
}

void File::SetDataSource(const FileReference& reference, const std::string& delimiterChar,
                         const std::string& commentChar) {
  auto source = std::make_shared<FileAccess>();
  source->Setup(commentChar, delimiterChar, 0);
  source->SetFileByReference(reference);
  dataSource_ = std::move(source);
}

std::shared_ptr<FileAccess> File::DataSource(int duplicate) {
  if (duplicate < 0 || duplicate >= Duplicates) return dataSource_;
  auto copy = std::make_shared<FileAccess>();
  copy->Setup(dataSource_->CommentChar(), dataSource_->DelimiterChar(), 0);
  const std::string name = dataSource_->FileName();
  const std::string number = std::to_string(duplicate);
  // units.txt gives units2.txt; a name without an extension just gets the number.
  const std::string copyName = name.find('.') == std::string::npos
                                   ? name + number
                                   : TextBefore(name, ".") + number + "." + TextAfter(name, ".");
  copy->SetFileByName(copyName, dataSource_->Path());
  return copy;
}

void File::LoadStructure() { structure_->LoadFromFile(*structureSource_); }

void File::UseStructureOf(const File& other) {
  structure_ = other.structure_;
  sharedStructure_ = true;
}

void File::Import(VarnProject* project) {
  BusyPointer busy;
  const std::string name = dataSource_->FileName();
  StatusText status("Importing " + name, "Could not import " + name);
  FileAccess& source = *dataSource_;
  UnreadPastLine = 0;
  source.OpenFileForInput();
  // From here the file's entries or text are being replaced: a read that stops part way
  // leaves the file not imported, so that an export cannot write the part that was read
  // over the whole file on disk.
  Imported = false;
  bool completed = false;
  try {
    switch (structure_->Format()) {
      case 0:
      case 2: {
        // Taken byte for byte, whatever its line ends, so an export without changes
        // writes the file back exactly as it was.
        FileAsString = source.ReadRest();
        importedText_ = FileAsString;
        Imported = completed = true;
        break;
      }
      case 1:
      case 3:
        completed = ImportEntries(project);
        break;
      default:
        throw VarnError(ErrorNumber::InvalidFormat, kSource, "Invalid file format in sub Import");
    }
  } catch (...) {
    EventEntry = nullptr;
    source.CloseFile();
    throw;
  }
  const long lastLine = source.LineNumber();
  source.CloseFile();
  if (completed) {
    Changed = false;
    status.Done("Imported " + name);
  } else {
    status.Done(name + " was not imported: a problem on line " + std::to_string(lastLine));
  }
}

bool File::ImportEntries(VarnProject* project) {
  FileAccess& source = *dataSource_;
  entries_.Clear();
  const bool numbered = structure_->Format() == 1 && structure_->Numbered;
  long long count = 0;
  if (numbered) {
    const std::string countWord = source.Read();
    if (source.IsEnd(countWord)) {
      EarlyEOF(source);
      return false;
    }
    count = WholeNumber(countWord, "The entry count of " + source.FileName() + ", line " +
                                       std::to_string(source.LineNumber()));
  }
  for (long long i = 1;;) {
    std::string word = source.Read();
    const bool atEnd = source.IsEnd(word);
    const bool isEntry = numbered ? i <= count : !atEnd;
    if (!isEntry) {
      if (!atEnd) {
        UnreadPastLine = source.LineNumber();
        LateEOF(source);
      }
      if (structure_->HasGL && project != nullptr) {
        // The data file's text is read through; letting it go first keeps it and the
        // strings file out of memory together. Its line count stays for the messages.
        source.CloseFile();
        GreatLibraryNames(*project).ImportGLNames(entries_);
      }
      Imported = true;
      return true;
    }
    if (atEnd) {
      EarlyEOF(source);
      return false;
    }
    // A taken name gets digits added, so a longer key means the file gave it twice.
    const std::size_t writtenLength = word.size();
    std::string asWritten = listener_ != nullptr ? word : std::string();
    auto entry = entries_.Add(structure_, word);
    entry->Name = word;
    if (writtenLength != 0 && word.size() != writtenLength) NameTaken(source, asWritten, word);
    EventEntry = entry.get();
    const bool stop = entry->ReadFromFile(source, 0, this);
    EventEntry = nullptr;
    ++i;
    if (stop) return false;
  }
}

void File::Export(VarnProject* project) {
  if (!Imported) {
    throw VarnError(ErrorNumber::ExportBeforeImport, kSource, "Tried to export before importing");
  }
  if (!Editable) {
    throw VarnError(ErrorNumber::ExportUneditable, kSource, "Tried to export uneditable file");
  }
  const int format = structure_->Format();
  if (format < 0 || format > 3) {
    throw VarnError(ErrorNumber::InvalidFormat, kSource, "Invalid file format in sub Export");
  }
  // The strings file is one of the game's own files: unchanged, it is left as it is.
  if (format == 2 && FileAsString == importedText_) return;
  FileAccess& target = *dataSource_;
  if (UnreadPastLine > 0) {
    const MsgAnswer answer = TheHost().Message(
        "File " + target.FileName() + " holds data past line " + std::to_string(UnreadPastLine) +
            ", after the last of the entries its count gives." + kCrLf +
            "The entries after the count were not read and would be lost. Export anyway?",
        MsgButtons::YesNo, MsgIcon::Question);
    if (answer != MsgAnswer::Yes) {
      throw VarnError(
          ErrorNumber::NotExported, kSource,
          target.FileName() + " was not exported, so that the entries after its count are kept");
    }
  }
  BusyPointer busy;
  // The file being replaced is kept first; without a backup, nothing is written.
  if (project != nullptr && project->KeepBackups && project->ProjectFile() != nullptr) {
    Backups::Keep(Backups::FolderFor(project->ProjectFile()->Path()), target.FullName(),
                  std::time(nullptr));
  }
  target.OpenFileForOutput();
  try {
    // The strings file (format 2) is plain text too.
    if (format == 0 || format == 2) {
      target.WriteWord(FileAsString);
    } else {
      // Only a format-1 file carries a count; a format-3 file is read without one.
      if (format == 1 && structure_->Numbered) target.WriteLine(std::to_string(entries_.Count()));
      for (const auto& entry : entries_) entry->WriteToFile(target, "");
      if (structure_->HasGL && project != nullptr)
        GreatLibraryNames(*project).ExportGLNames(entries_);
    }
    target.CloseFile();
  } catch (...) {
    // The data file keeps its previous contents.
    target.AbortOutput();
    throw;
  }
  // What was past the count is gone from the file now.
  UnreadPastLine = 0;
  if (format == 2) importedText_ = FileAsString;
  Changed = false;
}

std::shared_ptr<Entry> File::AddDefault(const std::string& entryName,
                                        const std::shared_ptr<Entry>& beforeEntry) {
  std::size_t before = 0;
  if (beforeEntry) {
    before = entries_.PositionOf(beforeEntry.get());
    if (before == 0) {
      throw VarnError(ErrorNumber::MissingKey, kSource,
                      "The entry " + beforeEntry->Name + " is not in " + dataSource_->FileName());
    }
  }
  // The defaults are built before the entry joins the file, so a failure adds nothing.
  auto entry = NewDefault(entryName);
  entries_.AddItem(entry, entry->Key, before);
  return entry;
}

std::shared_ptr<Entry> File::NewDefault(const std::string& entryName) const {
  auto entry = DefaultEntry(*structure_);
  entry->Key = entries_.UnusedKey(entryName);
  entry->Name = entryName;
  return entry;
}

void File::Destroy() {
  // The entries' values point at the structure's fields, so they go first.
  entries_.Clear();
  if (!sharedStructure_) structure_->Destroy();
}

void File::EarlyEOF(FileAccess& file) {
  if (listener_ != nullptr) listener_->EarlyEOF(file);
}

void File::LateEOF(FileAccess& file) {
  if (listener_ != nullptr) listener_->LateEOF(file);
}

void File::NameTaken(FileAccess& file, const std::string& asWritten,
                     const std::string& importedAs) {
  if (listener_ != nullptr) listener_->NameTaken(file, asWritten, importedAs);
}

void File::Unexpected(FileAccess& file, const std::string& found, const std::string& sought) {
  if (listener_ != nullptr) listener_->Unexpected(file, found, sought);
}

void File::UnknownField(FileAccess& file, const std::string& field) {
  if (listener_ != nullptr) listener_->UnknownField(file, field);
}

}  // namespace varn
