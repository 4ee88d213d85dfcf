#include "greatlibrary/GreatLibraryText.h"

#include "greatlibrary/ArticleBatch.h"
#include "project/VarnProject.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kEndLine = "[END]";

FileAccess& LibraryFile(FileAccess* greatLibrary) {
  if (greatLibrary == nullptr) {
    throw VarnError(ErrorNumber::NoProject, "VarnEditor.VarnProject",
                    "The project names no Great Library text file");
  }
  return *greatLibrary;
}

}  // namespace

std::string GreatLibraryText::GLEntry(const std::string& entryName) {
  const std::string key = ArticleKey(entryName);
  if (key.find('_') == std::string::npos) return {};
  const std::string keyLine = "[" + key + "]";

  FileAccess& library = LibraryFile(project_.GreatLibrary());
  library.OpenFileForInput();
  std::string text;
  try {
    bool found = false;
    while (!found && !library.EOfF()) found = library.ReadLine() == keyLine;
    if (found) {
      // The article's last line is kept even when the file ends without "[END]".
      while (!library.EOfF()) {
        const std::string line = library.ReadLine();
        if (line == kEndLine || IsArticleKeyLine(line)) break;
        text += line;
        text += kCrLf;
      }
    }
  } catch (...) {
    library.CloseFile();
    throw;
  }
  library.CloseFile();
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

void GreatLibraryText::SetGLEntry(const std::string& entryName, const std::string& newEntry) {
  const std::string key = ArticleKey(entryName);
  if (key.find('_') == std::string::npos) return;
  const std::string keyLine = "[" + key + "]";

  FileAccess& library = LibraryFile(project_.GreatLibrary());
  // Written to a temporary file of its own beside the library, which replaces it once
  // complete.
  FileAccess temp;
  library.OpenFileForInput();
  temp.SetFileByReference(*library.Reference());
  try {
    temp.OpenFileForOutput();

    // Everything up to and including the key line is kept; without a key line, the whole
    // file is kept and the article goes at its end.
    std::string line;
    do {
      line = library.ReadLine();
      temp.WriteLine(line);
    } while (!library.EOfF() && line != keyLine);
    if (line != keyLine) temp.WriteLine(keyLine);

    temp.WriteLine(newEntry);
    temp.WriteLine(kEndLine);
    temp.WriteLine("");

    // Drop the old article and its end line, then keep the rest as it is.
    bool keepNext = false;
    std::string pending;
    while (!library.EOfF()) {
      line = library.ReadLine();
      if (line == kEndLine) break;
      if (IsArticleKeyLine(line)) {
        keepNext = true;
        pending = line;
        break;
      }
    }
    if (keepNext) temp.WriteLine(pending);
    while (!library.EOfF()) temp.WriteLine(library.ReadLine());
  } catch (...) {
    temp.AbortOutput();
    library.CloseFile();
    throw;
  }
  library.CloseFile();
  temp.CloseFile();
}

}  // namespace varn
