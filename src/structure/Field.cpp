#include "structure/Field.h"

#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnEditor.Field";

std::string Where(const FileAccess& file) {
  return " (" + file.FileName() + ", line " + std::to_string(file.LineNumber()) + ")";
}

}  // namespace

std::shared_ptr<Structure> Field::ArgumentStructure() {
  if (argumentStructure_ || kind_ != ValueKind::Nested) return argumentStructure_;
  FileAccess access;
  access.Setup("//", "\t", 0);
  access.SetFileByName(argumentTypeText_, TheHost().StructurePath());
  // The field keeps this structure even when loading fails, so a broken nested structure
  // file is reported once and not read again on every request.
  argumentStructure_ = std::make_shared<Structure>();
  argumentStructure_->LoadFromFile(access);
  return argumentStructure_;
}

void Field::ReadFromFile(FileAccess& file) {
  // A definition cut short by the end of the file would otherwise read every missing flag
  // as true and invent a value kind; say where the file ends instead.
  auto word = [&](const char* what) {
    std::string w = file.Read();
    if (file.IsEnd(w)) {
      throw VarnError(ErrorNumber::InvalidFormat, kSource,
                      "The structure file ends inside the definition of field " + Name + " (its " +
                          what + " is missing)" + Where(file));
    }
    return w;
  };
  auto flag = [&](const char* what) {
    const std::string w = word(what);
    const char first = w[0];
    return !(first == '0' || first == 'f' || first == 'F');
  };

  Compulsory = flag("compulsory flag");
  PresentByDefault = flag("present-by-default flag");
  AllowMultiple = flag("allow-multiple flag");
  HasArg = flag("has-value flag");
  if (AllowMultiple && !HasArg) {
    throw VarnError(ErrorNumber::MultipleWithoutArg, kSource,
                    "Filed allows multiple but has no arguments: " + Name + Where(file));
  }
  if (HasArg) {
    const std::string type = word("value kind");
    if (type[0] == '0') {
      kind_ = ValueKind::Word;
    } else if (type[0] == '*') {
      if (type.size() == 1) {
        throw VarnError(ErrorNumber::InvalidFormat, kSource,
                        "The field " + Name + " holds nested entries but names no structure file" +
                            Where(file));
      }
      kind_ = ValueKind::Nested;
      argumentTypeText_ = type.substr(1);
      argumentStructure_.reset();
    } else {
      kind_ = ValueKind::EntryName;
      argumentTypeText_ = type;
    }
    defaultValue_ = word("default value");
  } else {
    kind_ = ValueKind::Word;
    defaultValue_.clear();
  }
  // The comment is the last word of the last definition; a file that ends without it
  // leaves the comment empty, as nothing else depends on it.
  const std::string comment = file.Read();
  Comment = file.IsEnd(comment) ? std::string() : comment;
}

void Field::Destroy() {
  argumentStructure_.reset();
  argumentTypeText_.clear();
  defaultValue_.clear();
}

}  // namespace varn
