#include "textio/FileAccess.h"

#include <exception>

#include "textio/FileSystem.h"
#include "textio/Host.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {
constexpr const char* kSource = "VarnEditor.FileAccess";
}

FileAccess::FileAccess() = default;

FileAccess::~FileAccess() {
  // Unwinding from an error: whatever was written so far must not replace the file.
  if (writing_ && std::uncaught_exceptions() > 0) {
    AbortOutput();
    return;
  }
  try {
    CloseFile();
  } catch (...) {
    // A destructor cannot report; the target file is left as it was.
  }
}

void FileAccess::Setup(const std::string& newCommentChar, const std::string& newDelimiterChar,
                       int newFN) {
  if (newFN < 0) {
    throw VarnError(ErrorNumber::BadFileAccessSetup, kSource,
                    "Invalid argument supplied to FileAccessSetup");
  }
  commentChar_ = newCommentChar;
  delimiterChar_ = newDelimiterChar;
}

void FileAccess::SetFileByName(const std::string& newFileName, const std::string& newPath) {
  CloseFile();
  std::string path = newPath;
  if (path.empty() && ref_) path = ref_->Path();
  if (path.empty()) path = "./";
  auto reference = std::make_unique<FileReference>();
  reference->Setup(path, newFileName);
  ref_ = std::move(reference);
}

void FileAccess::SetFileByReference(const FileReference& newFileRef) {
  CloseFile();
  auto reference = std::make_unique<FileReference>();
  reference->CopySetup(newFileRef);
  ref_ = std::move(reference);
}

void FileAccess::SetFileToTemp() {
  CloseFile();
  auto reference = std::make_unique<FileReference>();
  reference->Setup(TheHost().TempPath(), "temp.tmp");
  ref_ = std::move(reference);
}

std::string FileAccess::Path() const { return ref_ ? ref_->Path() : std::string(); }

std::string FileAccess::FileName() const { return ref_ ? ref_->FileName() : std::string(); }

void FileAccess::OpenFileForInput() {
  if (FileName().empty()) {
    throw VarnError(ErrorNumber::OpenBeforeSetup, kSource, "Attempted file open before setup");
  }
  CloseFile();
  if (FileSystem::FileAbsent(ref_->Path(), ref_->FileName())) {
    throw VarnError(ErrorNumber::FileNotFound, "VarnEditor.FileReference",
                    std::string("Path or file not found:") + kCrLf + ref_->FullName());
  }
  content_ = FileSystem::ReadAll(ref_->FullName());
  position_ = 0;
  isOpen_ = true;
  writing_ = false;
  lineNumber_ = 0;
}

void FileAccess::OpenFileForOutput() {
  if (FileName().empty()) {
    throw VarnError(ErrorNumber::OpenBeforeSetup, kSource, "Attempted file open before setup");
  }
  CloseFile();
  // A folder that is missing or not writable fails now, before anything is written.
  FileSystem::CheckWritable(ref_->FullName());
  outputTarget_ = ref_->FullName();
  output_.clear();
  isOpen_ = true;
  writing_ = true;
}

void FileAccess::CloseFile() {
  pendingText_.clear();
  if (!isOpen_) return;
  isOpen_ = false;
  content_.clear();
  content_.shrink_to_fit();
  position_ = 0;
  if (writing_) {
    writing_ = false;
    std::string text;
    text.swap(output_);
    FileSystem::WriteAllSafely(outputTarget_, text);
  }
}

void FileAccess::AbortOutput() {
  if (!isOpen_ || !writing_) return;
  writing_ = false;
  output_.clear();
  CloseFile();
}

bool FileAccess::ReadRawLine(std::string& line) {
  if (!isOpen_ || writing_ || position_ >= content_.size()) return false;
  const auto cr = content_.find('\r', position_);
  if (cr == std::string::npos) {
    line.assign(content_, position_, std::string::npos);
    position_ = content_.size();
  } else {
    line.assign(content_, position_, cr - position_);
    position_ = cr + 1;
    if (position_ < content_.size() && content_[position_] == '\n') ++position_;
  }
  return true;
}

bool FileAccess::EOfF() const { return !isOpen_ || writing_ || position_ >= content_.size(); }

std::string FileAccess::Read() {
  if (!isOpen_) {
    throw VarnError(ErrorNumber::ReadBeforeOpen, kSource, "Attempted file read before file open");
  }
  for (;;) {
    while (pendingText_.empty()) {
      std::string line;
      if (!ReadRawLine(line)) return commentChar_;
      ++lineNumber_;
      if (!commentChar_.empty()) line = TextBefore(line, commentChar_);
      pendingText_ = TrimWhitespace(line);
    }
    // The delimiter that occurs first in the pending text ends the word.
    std::size_t at = std::string::npos;
    if (!delimiterChar_.empty()) at = pendingText_.find_first_of(delimiterChar_);
    std::string word;
    if (at != std::string::npos) {
      word = TrimWhitespace(pendingText_.substr(0, at));
      pendingText_.erase(0, at + 1);
    } else {
      word = TrimSpaces(pendingText_);
      pendingText_.clear();
    }
    if (!word.empty()) return word;
  }
}

bool FileAccess::ReadBool() {
  const std::string word = Read();
  if (word.empty()) return true;
  const char first = word[0];
  return !(first == '0' || first == 'f' || first == 'F');
}

std::string FileAccess::ReadLine() {
  std::string line;
  if (!ReadRawLine(line)) return {};
  ++lineNumber_;
  return line;
}

void FileAccess::WriteWord(const std::string& word) {
  if (!isOpen_ || !writing_) {
    throw VarnError(ErrorNumber::ReadBeforeOpen, kSource, "Attempted file write before file open");
  }
  output_ += word;
}

void FileAccess::WriteLine(const std::string& line) {
  WriteWord(line);
  output_ += kCrLf;
}

void FileAccess::CopyInto(FileAccess& into) {
  into.CloseFile();
  CloseFile();
  FileSystem::CopyOver(FullName(), into.FullName());
}

}  // namespace varn
