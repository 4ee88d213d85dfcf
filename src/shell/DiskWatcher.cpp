#include "shell/DiskWatcher.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/ContentHash.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Host.h"
#include "widgets/EditingForm.h"
#include "document/FileDocument.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

void ShowStatus(const std::string& text) {
  if (HasHost()) TheHost().Status(text);
}

}  // namespace

DiskWatcher::DiskWatcher(WindowHost& host, QObject* parent) : QObject(parent), host_(host) {
  setObjectName(QStringLiteral("DiskWatcher"));
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleTime);
  connect(&settle_, &QTimer::timeout, this, &DiskWatcher::Settled);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DiskWatcher::FileEvent);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DiskWatcher::FolderEvent);
}

QString DiskWatcher::Normalised(const std::string& fullName) {
  const QString resolved = TextCodec::PathToQString(FileSystem::Resolve(fullName));
  return QDir::cleanPath(QFileInfo(resolved).absoluteFilePath());
}

DiskWatcher::Look DiskWatcher::LookAt(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return {true, static_cast<long long>(info.st_size),
          static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
          static_cast<unsigned long long>(info.st_ino)};
}

DiskWatcher::Content DiskWatcher::ContentOf(const QString& path) {
  // In pieces, so that looking at a large file does not hold it in memory whole.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  ContentHash hash;
  QByteArray piece(static_cast<qsizetype>(FileAccess::kPieceSize), Qt::Uninitialized);
  for (;;) {
    const qint64 got = file.read(piece.data(), piece.size());
    if (got <= 0) break;
    hash.Add(std::string_view(piece.constData(), static_cast<std::size_t>(got)));
  }
  return {true, hash.Size(), hash.Value()};
}

void DiskWatcher::NoteContent(const std::string& fullName, std::uint64_t size, std::uint64_t hash) {
  const QString path = Normalised(fullName);
  known_[path] = {true, size, hash};
  if (watched_.contains(path)) looks_[path] = LookAt(path);
}

QStringList DiskWatcher::WatchedFiles() const { return {watched_.begin(), watched_.end()}; }

void DiskWatcher::Follow() {
  std::set<QString> wanted;
  if (const VarnProject* project = host_.Project()) {
    for (const auto& file : project->Files()) {
      if (file->Imported && !file->DummyFile) {
        wanted.insert(Normalised(file->DataSource().FullName()));
      }
    }
  }
  for (const QString& path : watched_) {
    if (!wanted.contains(path)) {
      looks_.erase(path);
      pending_.erase(path);
    }
  }
  if (host_.Project() == nullptr) known_.clear();
  const QStringList oldFiles = watcher_.files();
  const QStringList oldFolders = watcher_.directories();
  QStringList files;
  QStringList folders;
  for (const QString& path : wanted) {
    if (!watched_.contains(path)) looks_[path] = LookAt(path);
    files << path;
    const QString folder = QFileInfo(path).absolutePath();
    if (!folders.contains(folder)) folders << folder;
  }
  watched_ = std::move(wanted);
  // A file's watch goes with the file when it is deleted or replaced by renaming another
  // over it (as a safe write does); it is set again on the name.
  for (const QString& path : oldFiles) {
    if (!files.contains(path)) watcher_.removePath(path);
  }
  for (const QString& folder : oldFolders) {
    if (!folders.contains(folder)) watcher_.removePath(folder);
  }
  for (const QString& path : files) {
    if (!oldFiles.contains(path) && QFileInfo::exists(path)) watcher_.addPath(path);
  }
  for (const QString& folder : folders) {
    if (!oldFolders.contains(folder) && QFileInfo::exists(folder)) watcher_.addPath(folder);
  }
}

void DiskWatcher::FileEvent(const QString& path) {
  if (!watched_.contains(path)) return;
  pending_.insert(path);
  settle_.start();
}

void DiskWatcher::FolderEvent(const QString& folder) {
  // The folder tells of a file created, deleted or renamed there: a file replaced by
  // renaming, or one deleted and written anew, shows only here.
  const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  for (const QString& path : watched_) {
    if (!path.startsWith(prefix) || path.indexOf(QLatin1Char('/'), prefix.size()) >= 0) continue;
    if (LookAt(path) == looks_[path]) continue;
    pending_.insert(path);
    settle_.start();
  }
}

void DiskWatcher::Settled() {
  if (pending_.empty()) return;
  // One question at a time, and none over a dialog the user is answering: the files wait.
  if (asking_ || QApplication::activeModalWidget() != nullptr) {
    settle_.start();
    return;
  }
  Follow();
  while (!pending_.empty() && !asking_) {
    const QString path = *pending_.begin();
    pending_.erase(pending_.begin());
    Check(path);
  }
}

varn::File* DiskWatcher::FileByName(const QString& path) const {
  const VarnProject* project = host_.Project();
  if (project == nullptr || !watched_.contains(path)) return nullptr;
  for (const auto& file : project->Files()) {
    if (file->Imported && !file->DummyFile && Normalised(file->DataSource().FullName()) == path) {
      return file.get();
    }
  }
  return nullptr;
}

void DiskWatcher::Check(const QString& path) {
  varn::File* file = FileByName(path);
  if (file == nullptr) return;
  looks_[path] = LookAt(path);
  const Content onDisk = ContentOf(path);
  const auto known = known_.find(path);
  if (known == known_.end()) {
    // Read before anything was watched: what is there now is taken as the start.
    known_[path] = onDisk;
  } else if (known->second != onDisk) {
    if (onDisk.Exists) {
      AskToReimport(path, *file, onDisk);
    } else {
      known->second = onDisk;
      host_.MessageBox(TextCodec::ToQString(file->DataSource().FileName() +
                                            " was deleted or moved away on disk.\r\n"
                                            "Its entries stay here as they were imported; "
                                            "exporting the file writes it again."),
                       MsgButtons::OK, MsgIcon::Exclamation);
    }
  }
  emit Checked(path);
}

void DiskWatcher::AskToReimport(const QString& path, varn::File& asked, const Content& onDisk) {
  // What the user typed in the file's window counts among its edits.
  if (EditingForm* form = host_.EditingFormByFile(&asked)) form->Save();
  const std::string name = asked.DataSource().FileName();
  const bool edited = asked.Changed;
  asking_ = true;
  // With the review on, what reading the file again changes is the question.
  const std::string fullName = asked.DataSource().FullName();
  const ReviewAnswer review = host_.ReviewChanges(ReviewPurpose::Reload, [&] {
    return std::vector<ComparedFile>{CompareWithReplacement(asked, fullName)};
  });
  MsgAnswer answer = review == ReviewAnswer::Cancel ? MsgAnswer::No : MsgAnswer::Yes;
  if (review == ReviewAnswer::NotReviewed) {
    const std::string question =
        edited ? name +
                     " has been changed on disk by another program, and it holds edits made "
                     "here that are not yet exported.\r\n"
                     "Import it again and drop those edits?\r\n"
                     "No keeps the edits; exporting them later writes over the file on disk."
               : name + " has been changed on disk by another program.\r\nImport it again?";
    answer = host_.MessageBox(TextCodec::ToQString(question), MsgButtons::YesNo, MsgIcon::Question);
  }
  asking_ = false;
  // This version has been answered for; only a further change asks again.
  known_[path] = onDisk;
  // The project or the file may have gone while the question was open.
  varn::File* file = FileByName(path);
  if (file == nullptr) return;
  if (answer == MsgAnswer::Yes) {
    host_.Guard([&] { host_.Document(*file).Reimport(host_.Project()); });
    host_.NoteFileStates();
  } else {
    ShowStatus(name + (edited ? " keeps the edits made here" : " was left as it was imported") +
               "; the file on disk differs");
  }
  if (!pending_.empty()) settle_.start();
}

}  // namespace varn
