#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace varn {

class File;
class WindowHost;

// Watches the imported data files of the open project for changes made on disk by other
// programs, and offers to import a changed file again. A file that holds edits not yet
// exported keeps them unless the user chooses to reload; a file deleted on disk is
// reported and its entries stay as imported.
//
// The program's own reads and writes are told apart from other programs' by content: the
// shell passes on every whole file the program read or wrote (NoteContent), and a file
// whose bytes on disk are those is left alone. That also keeps an export quiet, although
// it replaces the file by renaming a new one over it; the watch that the old file took
// with it is set again.
//
// Events of one file that come close together are taken as one change. No question is
// asked while another one or a modal dialog is open; it waits until they are closed.
class DiskWatcher : public QObject {
  Q_OBJECT

 public:
  explicit DiskWatcher(WindowHost& host, QObject* parent = nullptr);

  // The program has just read or written the whole of FullName, which now holds Size bytes
  // with that fingerprint (ContentHash).
  void NoteContent(const std::string& fullName, std::uint64_t size, std::uint64_t hash);
  // Watches the imported data files of the open project, and only those: called after
  // files were imported and when the project was given up.
  void Follow();
  // The files watched now, by absolute name.
  QStringList WatchedFiles() const;

  // How long events must have stopped before a file is looked at (milliseconds).
  static constexpr int kSettleTime = 200;

 signals:
  // FileName (absolute) was looked at after an event, and whatever it called for was done.
  void Checked(const QString& fileName);

 private:
  // What the program last knew a file's bytes to be.
  struct Content {
    bool Exists = false;
    std::uint64_t Size = 0;
    std::uint64_t Hash = 0;
    bool operator==(const Content&) const = default;
  };
  // How a file looked on disk when it was last looked at, to tell which files of a folder
  // an event of the folder concerns.
  struct Look {
    bool Exists = false;
    long long Size = 0;
    long long ModifiedNs = 0;
    unsigned long long Inode = 0;
    bool operator==(const Look&) const = default;
  };

  void FileEvent(const QString& path);
  void FolderEvent(const QString& folder);
  void Settled();
  // Looks at one file and deals with a change.
  void Check(const QString& path);
  // Asks whether to import Asked again, now that its file on disk holds OnDisk.
  void AskToReimport(const QString& path, varn::File& asked, const Content& onDisk);
  // The open project's imported data file of that name, or null.
  varn::File* FileByName(const QString& path) const;

  static QString Normalised(const std::string& fullName);
  static Look LookAt(const QString& path);
  static Content ContentOf(const QString& path);

  WindowHost& host_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
  std::map<QString, Content> known_;
  std::map<QString, Look> looks_;
  std::set<QString> watched_;
  std::set<QString> pending_;
  bool asking_ = false;
};

}  // namespace varn
