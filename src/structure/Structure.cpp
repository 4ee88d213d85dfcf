#include "structure/Structure.h"

#include "textio/FileAccess.h"
#include "textio/NumericText.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnEditor.Structure";

std::string Where(const FileAccess& file) {
  return "structure file " + file.FileName() + ", line " + std::to_string(file.LineNumber());
}

// Collection errors (a keyword or tag given twice, a field key that names no field) say
// nothing of where they come from; add the file and line for the modder.
template <class Action>
void InFile(const FileAccess& file, Action action) {
  try {
    action();
  } catch (const VarnError& error) {
    if (error.Number() != ErrorNumber::DuplicateKey && error.Number() != ErrorNumber::MissingKey) {
      throw;
    }
    throw VarnError(error.Number(), error.Source(), error.Description() + " (" + Where(file) + ")");
  }
}

}  // namespace

void Structure::LoadFromFile(FileAccess& file) {
  file.OpenFileForInput();
  try {
    Load(file);
  } catch (...) {
    // Nothing of a structure that failed to load is kept.
    Reset();
    file.CloseFile();
    throw;
  }
  file.CloseFile();
}

void Structure::Load(FileAccess& file) {
  sourceName_ = file.FileName();
  const std::string version = file.Read();
  if (CheckVersion(version, "0.1", file.FileName(), "structure file")) {
    // The warning has been shown; the error ends the load without ending the program.
    throw VarnError(ErrorNumber::WrongVersion, kSource,
                    file.FileName() +
                        " is not a structure file of version 0.1: its version word is \"" +
                        Excerpt(version) + "\"");
  }
  const std::string formatWord = file.Read();
  const long long format = WholeNumber(formatWord, "The format word of " + Where(file));
  if (format < 0 || format > 3) {
    throw VarnError(ErrorNumber::InvalidFormat, kSource,
                    "Invalid file format in sub LoadFromFile (" + Where(file) + ")");
  }
  format_ = static_cast<int>(format);

  if (format_ == 1) {
    Numbered = file.ReadBool();
    Tree = file.ReadBool();
    HasGL = file.ReadBool();
    HasArticle = HasGL ? file.ReadBool() : false;
    IsGL = file.ReadBool();
    for (;;) {
      const std::string keyword = file.Read();
      if (keyword == "@" || file.IsEnd(keyword)) break;
      std::shared_ptr<Field> field;
      InFile(file, [&] { field = fields_.Add(keyword, keyword); });
      field->ReadFromFile(file);
    }
    if (Tree) {
      const std::string preq = file.Read();
      InFile(file, [&] { preqField_ = fields_.Item(preq); });
      for (;;) {
        const std::string tag = file.Read();
        if (tag == "@" || file.IsEnd(tag)) break;
        std::shared_ptr<CrossRef> crossRef;
        InFile(file, [&] { crossRef = crossRefs_.Add(tag, tag); });
        crossRef->ReadFromFile(file);
      }
    }
    if (HasGL) {
      const std::string glField = file.Read();
      InFile(file, [&] { glField_ = fields_.Item(glField); });
      glPrefix_ = file.Read();
      glDB_ = file.Read();
    }
    if (HasArticle) articleSuffix_ = file.Read();
  } else if (format_ == 3) {
    const std::string keyword = file.Read();
    if (file.IsEnd(keyword)) {
      // Every entry of such a file is read through its one field; without it no entry
      // could be read or written.
      throw VarnError(
          ErrorNumber::InvalidFormat, kSource,
          "A format-3 structure needs one field definition, and " + file.FileName() + " has none");
    }
    fields_.Add(keyword, keyword)->ReadFromFile(file);
  }
}

void Structure::Reset() {
  format_ = 0;
  Numbered = Tree = HasGL = HasArticle = IsGL = false;
  fields_.Clear();
  crossRefs_.Clear();
  preqField_.reset();
  glField_.reset();
  glPrefix_.clear();
  glDB_.clear();
  articleSuffix_.clear();
}

void Structure::Destroy() {
  fields_.Clear();
  crossRefs_.Clear();
  preqField_.reset();
  glField_.reset();
}

}  // namespace varn
