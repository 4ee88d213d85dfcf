#include "textio/FileAccess.h"

#include <algorithm>
#include <exception>
#include <string_view>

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
  isDelimiter_.fill(false);
  for (const char c : delimiterChar_) isDelimiter_[static_cast<unsigned char>(c)] = true;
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
  input_ = std::make_unique<FileSystem::InputFile>(ref_->FullName());
  content_.clear();
  position_ = 0;
  more_ = true;
  isOpen_ = true;
  writing_ = false;
  lineNumber_ = 0;
  Fill(0);
}

std::size_t FileAccess::Fill(std::size_t keepFrom) {
  // What is read already goes, except from KeepFrom on and the unread words of the
  // current line.
  std::size_t keep = std::min(keepFrom, position_);
  if (pendingBegin_ < pendingEnd_) keep = std::min(keep, pendingBegin_);
  content_.erase(0, keep);
  position_ -= keep;
  if (pendingBegin_ < pendingEnd_) {
    pendingBegin_ -= keep;
    pendingEnd_ -= keep;
  } else {
    pendingBegin_ = pendingEnd_ = 0;
  }
  // A piece is no larger than what the file still holds, so that a small file costs
  // little; past its length a small read tells whether it grew.
  const std::size_t left =
      input_->SizeWhenOpened() - std::min(input_->SizeWhenOpened(), input_->BytesRead());
  const std::size_t want =
      left > 0 ? std::min(left, kPieceSize) : FileSystem::InputFile::kProbeSize;
  const std::size_t had = content_.size();
  content_.resize(had + want);
  std::size_t got = 0;
  try {
    got = input_->Read(content_.data() + had, want);
  } catch (...) {
    content_.resize(had);
    throw;
  }
  content_.resize(had + got);
  if (got == 0) more_ = false;
  return keep;
}

void FileAccess::OpenFileForOutput() {
  if (FileName().empty()) {
    throw VarnError(ErrorNumber::OpenBeforeSetup, kSource, "Attempted file open before setup");
  }
  CloseFile();
  outputTarget_ = ref_->FullName();
  // A folder that is missing or not writable, or a target that cannot be replaced, fails
  // now, before anything is written.
  outputFile_ = std::make_unique<FileSystem::OutputFile>(outputTarget_);
  output_.clear();
  isOpen_ = true;
  writing_ = true;
}

void FileAccess::CloseFile() {
  pendingBegin_ = pendingEnd_ = 0;
  if (!isOpen_) return;
  isOpen_ = false;
  content_.clear();
  content_.shrink_to_fit();
  position_ = 0;
  if (input_) {
    // A watching host hears of the whole file, also when reading stopped part way.
    std::unique_ptr<FileSystem::InputFile> input = std::move(input_);
    try {
      input->Finish();
    } catch (const VarnError&) {
      // The file could be read as far as it was needed; only the host is not told.
    }
  }
  if (writing_) {
    writing_ = false;
    std::unique_ptr<FileSystem::OutputFile> output = std::move(outputFile_);
    std::string text;
    text.swap(output_);
    output->Write(text);
    output->Commit();
  }
}

void FileAccess::AbortOutput() {
  if (!isOpen_ || !writing_) return;
  writing_ = false;
  output_.clear();
  outputFile_.reset();  // removes what was written so far
  CloseFile();
}

bool FileAccess::NextLine(std::size_t& begin, std::size_t& end) {
  if (!isOpen_ || writing_) return false;
  // A line ends at CR LF, at a lone CR or at a lone LF, whichever comes first. The file
  // comes in pieces: a line that runs past the piece in hand waits for the next, and so
  // does a CR at the very end of it, which an LF may follow.
  std::size_t stop = position_;
  for (;;) {
    const char* const text = content_.data();
    while (stop < content_.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
    // Found while the line comes in, so that no more of it is held than the bound.
    if (stop - position_ > kMaxLineLength) LineTooLong(1);
    const bool known = stop < content_.size() && (text[stop] == '\n' || stop + 1 < content_.size());
    if (known || !more_) break;
    stop -= Fill(position_);
  }
  if (position_ >= content_.size()) return false;
  begin = position_;
  if (stop == content_.size()) {
    end = position_ = content_.size();
  } else {
    end = stop;
    position_ = stop + 1;
    if (content_[stop] == '\r' && position_ < content_.size() && content_[position_] == '\n') {
      ++position_;
    }
  }
  // Whether the file has more is known at once: the next piece is read when this one is
  // used up. The line found stays.
  if (position_ >= content_.size() && more_) {
    const std::size_t moved = Fill(begin);
    begin -= moved;
    end -= moved;
  }
  return true;
}

void FileAccess::LineTooLong(long linesAfter) {
  // Reading ends here: the line is counted, so that LineNumber names it, and what is left
  // of the file is not read, so a caller that reads on meets the end.
  lineNumber_ += linesAfter;
  content_.clear();
  position_ = 0;
  pendingBegin_ = pendingEnd_ = 0;
  more_ = false;
  throw VarnError(ErrorNumber::LineTooLong, kSource,
                  FileName() + ", line " + std::to_string(lineNumber_) +
                      ": the line is longer than " +
                      std::to_string(kMaxLineLength / (1024 * 1024)) +
                      " MB, which no game file holds; the file was not read (is it damaged, "
                      "or not a game text file?)");
}

bool FileAccess::EOfF() const {
  return !isOpen_ || writing_ || (position_ >= content_.size() && !more_);
}

std::string FileAccess::Read() {
  if (!isOpen_) {
    throw VarnError(ErrorNumber::ReadBeforeOpen, kSource, "Attempted file read before file open");
  }
  // The pending text is a range of the file's content: taking a word moves its start, so
  // a long line is read in one pass and never copied.
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  for (;;) {
    while (pendingBegin_ == pendingEnd_) {
      std::size_t begin = 0;
      std::size_t end = 0;
      if (!NextLine(begin, end)) return commentChar_;
      ++lineNumber_;
      std::string_view line(content_.data() + begin, end - begin);
      if (!commentChar_.empty()) line = line.substr(0, line.find(commentChar_));
      while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
      while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
      pendingBegin_ = static_cast<std::size_t>(line.data() - content_.data());
      pendingEnd_ = pendingBegin_ + line.size();
    }
    std::string_view pending(content_.data() + pendingBegin_, pendingEnd_ - pendingBegin_);
    // The delimiter that occurs first in the pending text ends the word.
    std::size_t at = 0;
    while (at < pending.size() && !isDelimiter_[static_cast<unsigned char>(pending[at])]) ++at;
    if (at == pending.size()) at = std::string_view::npos;
    std::string_view word;
    if (at != std::string_view::npos) {
      word = pending.substr(0, at);
      pendingBegin_ += at + 1;
      while (!word.empty() && isBlank(word.front())) word.remove_prefix(1);
      while (!word.empty() && isBlank(word.back())) word.remove_suffix(1);
    } else {
      // The last word of a line is trimmed of spaces only.
      word = pending;
      pendingBegin_ = pendingEnd_;
      while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
      while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    }
    if (!word.empty()) return std::string(word);
  }
}

std::string FileAccess::UnreadableWordReason(const std::string& word) const {
  if (word.empty()) return "it is empty";
  if (word.find_first_of(delimiterChar_) != std::string::npos) {
    return "it holds a delimiter (a space or tab where the file separates words)";
  }
  if (!commentChar_.empty() && word.find(commentChar_) != std::string::npos) {
    return "it holds the comment mark " + commentChar_;
  }
  if (word.find_first_of("\r\n") != std::string::npos) return "it holds a line break";
  const auto edge = [](char c) { return c == ' ' || c == '\t'; };
  if (edge(word.front()) || edge(word.back())) return "it begins or ends with white space";
  return {};
}

bool FileAccess::ReadBool() {
  const std::string word = Read();
  if (word.empty()) return true;
  const char first = word[0];
  return !(first == '0' || first == 'f' || first == 'F');
}

std::string FileAccess::ReadLine() {
  std::size_t begin = 0;
  std::size_t end = 0;
  if (!NextLine(begin, end)) return {};
  ++lineNumber_;
  return content_.substr(begin, end - begin);
}

namespace {

// Follows the length of the line being read and the line ends passed (CR LF, lone CR or
// lone LF, as the line reader counts them), piece by piece.
struct LineRun {
  std::size_t length = 0;
  long ends = 0;
  bool afterCr = false;

  // False as soon as a line runs past Bound.
  bool Add(std::string_view bytes, std::size_t bound) {
    for (const char c : bytes) {
      if (c == '\n') {
        if (!afterCr) ++ends;
        length = 0;
        afterCr = false;
      } else if (c == '\r') {
        ++ends;
        length = 0;
        afterCr = true;
      } else {
        afterCr = false;
        if (++length > bound) return false;
      }
    }
    return true;
  }
};

}  // namespace

std::string FileAccess::ReadRest() {
  if (EOfF()) return {};
  std::string rest = content_.substr(position_);
  position_ = content_.size();
  LineRun run;
  if (!run.Add(rest, kMaxLineLength)) LineTooLong(run.ends + 1);
  if (more_) {
    // Read on in pieces, each looked at before the next is read, so that a line past the
    // bound stops the read with no more of it held. The text is not sized from the file's
    // length beforehand: a huge file of one line would take that memory before its first
    // piece is looked at.
    std::string piece(kPieceSize, '\0');
    for (;;) {
      const std::size_t got = input_->Read(piece.data(), piece.size());
      if (got == 0) break;
      const std::string_view bytes(piece.data(), got);
      if (!run.Add(bytes, kMaxLineLength)) LineTooLong(run.ends + 1);
      rest.append(bytes);
    }
    more_ = false;
  }
  return rest;
}

void FileAccess::WriteWord(const std::string& word) {
  if (!isOpen_ || !writing_) {
    throw VarnError(ErrorNumber::ReadBeforeOpen, kSource, "Attempted file write before file open");
  }
  output_ += word;
  Flush();
}

void FileAccess::WriteLine(const std::string& line) {
  WriteWord(line);
  output_ += kCrLf;
}

void FileAccess::Flush() {
  // The text goes to the file in pieces, so a large file is never whole in memory.
  if (output_.size() < kPieceSize) return;
  outputFile_->Write(output_);
  output_.clear();
}

void FileAccess::CopyInto(FileAccess& into) {
  into.CloseFile();
  CloseFile();
  FileSystem::CopyOver(FullName(), into.FullName());
}

}  // namespace varn
