#pragma once

#include <array>
#include <memory>
#include <string>

#include "textio/FileReference.h"
#include "textio/FileSystem.h"

namespace varn {

// Reads one text file as a stream of words or of whole lines, or writes it as words and
// lines. It carries the file's comment string (the end marker of the word reader) and its
// delimiter set, and counts the lines it has read, for messages.
//
// A file is read and written in pieces, so that a large one is never whole in memory.
//
// Output is safe: an opened output goes to a temporary file beside the target, and
// CloseFile renames it over the target. AbortOutput (or destroying the object while a
// write is in progress after an error) drops the temporary file and leaves the target as
// it was.
class FileAccess {
 public:
  // The size of a piece of a file read or written at a time.
  static constexpr std::size_t kPieceSize = 256 * 1024;
  // The longest line a reader takes. Game files have short lines; a longer one is no
  // game text (a damaged or foreign file), and holding it could exhaust the memory.
  static constexpr std::size_t kMaxLineLength = 1024 * 1024;

  FileAccess();
  ~FileAccess();
  FileAccess(const FileAccess&) = delete;
  FileAccess& operator=(const FileAccess&) = delete;

  // The file number is kept for the callers' sake only: each reader or writer holds its
  // own open file, so no number is ever taken; a negative one is still refused.
  void Setup(const std::string& newCommentChar, const std::string& newDelimiterChar, int newFN);
  void SetFileByName(const std::string& newFileName, const std::string& newPath);
  void SetFileByReference(const FileReference& newFileRef);
  void SetFileToTemp();

  std::string Path() const;
  std::string FileName() const;
  std::string FullName() const { return Path() + FileName(); }
  const FileReference* Reference() const { return ref_.get(); }
  const std::string& CommentChar() const { return commentChar_; }
  const std::string& DelimiterChar() const { return delimiterChar_; }
  bool IsOpen() const { return isOpen_; }
  long LineNumber() const { return lineNumber_; }

  void OpenFileForInput();
  void OpenFileForOutput();
  // Ends reading, or commits what was written.
  void CloseFile();
  // Ends writing without touching the target file.
  void AbortOutput();

  std::string Read();
  bool ReadBool();
  std::string ReadLine();
  // The unread rest of the file, byte for byte, line ends and all; the file is then at
  // its end. Plain-text files are taken whole this way, so they write back unchanged.
  // Every reader raises LineTooLong, naming the file and line, as soon as a line runs
  // past kMaxLineLength, before the rest of that line is read.
  std::string ReadRest();
  bool EOfF() const;
  // True when Word is the end marker of this reader.
  bool IsEnd(const std::string& word) const { return word == commentChar_; }
  // Why Word, written on a line of this file, would not read back as that one word (it is
  // empty, holds a delimiter, the comment mark or a line break, or has blanks at an end);
  // empty when it would.
  std::string UnreadableWordReason(const std::string& word) const;

  void WriteWord(const std::string& word);
  void WriteLine(const std::string& line);

  // Closes both files and replaces Into's file by a copy of this one.
  void CopyInto(FileAccess& into);

 private:
  // The range of the next line in the content, without its line end; false at the end.
  bool NextLine(std::size_t& begin, std::size_t& end);
  // Reads the next piece of the file after what is still needed of the present one (from
  // KeepFrom or the current line's unread words on), which moves to the front; gives how
  // far it moved.
  std::size_t Fill(std::size_t keepFrom);
  // Raises LineTooLong for the line that follows the given number of line ends after
  // the last line counted, and ends the reading there.
  [[noreturn]] void LineTooLong(long linesAfter);
  // Passes the text written so far on to the file once there is a piece of it.
  void Flush();

  std::string commentChar_;
  std::string delimiterChar_;
  // For each byte, whether it is one of the delimiters: the word reader tests every byte
  // of a file against the set.
  std::array<bool, 256> isDelimiter_{};
  std::unique_ptr<FileReference> ref_;
  bool isOpen_ = false;
  bool writing_ = false;
  long lineNumber_ = 0;

  // Input: the file, the piece of it in hand (from the current line on), the position of
  // the next unread byte there, the range of the current line that the word reader has
  // not used yet, and whether the file has more.
  std::unique_ptr<FileSystem::InputFile> input_;
  std::string content_;
  std::size_t position_ = 0;
  std::size_t pendingBegin_ = 0;
  std::size_t pendingEnd_ = 0;
  bool more_ = false;
  // Output: the file, and the text written since its last piece went to it; committed by
  // CloseFile.
  std::unique_ptr<FileSystem::OutputFile> outputFile_;
  std::string output_;
  std::string outputTarget_;
};

}  // namespace varn
