#include "control/player_controller.h"

#include "control/command_table.h"
#include "platform/current_directory_scope.h"
#include "platform/log_categories.h"
#include "platform/mdk_error.h"
#include "rules/handoff_files.h"

#include <QFile>
#include <utility>

void PlayerController::SetHandOffWatched(std::function<bool(const QString& directory)> watched) {
  handOffWatched_ = std::move(watched);
}

void PlayerController::ReadHandOffFiles() {
  // Read outside the poll (by the watch): a directory that has just changed
  // is settled only for a later scan, which is the poll's.
  WakePoll();
  CollectHandOffFiles();
}

bool PlayerController::CollectHandOffFiles() {
  QStringList directories = handOffDirectories_;
  if (programDirectoryServesHandOffs_)
    directories.prepend(programDirectory_);
  HandOffScan scan;
  bool settled = true;
  for (const QString& directory : directories) {
    const QByteArray path = QFile::encodeName(directory);
    handOffInbox_.Collect(path, scan);
    settled =
        settled && handOffInbox_.Settled(path) && handOffWatched_ && handOffWatched_(directory);
  }
  if (!scan.entries.empty() || !scan.problems.empty())
    qCDebug(HandOffLog) << "the scan brought" << scan.entries.size() << "entries and"
                        << scan.problems.size() << "refused files";
  if (!scan.entries.empty()) {
    // The play runs in the program's directory, so that a relative name handed
    // over resolves against it; the scope restores the caller's on every road.
    const CurrentDirectoryScope inProgramDirectory(
        QFile::encodeName(programDirectory_).toStdString());
    TakeHandOffs(std::move(scan.entries));
  }
  if (!scan.problems.empty())
    throw MdkError(scan.problems.join('\n').toLocal8Bit().toStdString());
  return settled;
}

// Files and the commands of launches with a transport option, in the order
// they were handed over: the files between two commands as one batch.
void PlayerController::TakeHandOffs(std::vector<QByteArray> entries) {
  std::vector<QByteArray> files;
  for (QByteArray& entry : entries) {
    if (!entry.startsWith(kHandOffCommandMark)) {
      files.push_back(std::move(entry));
      continue;
    }
    if (!files.empty())
      TakeHandedFiles(std::exchange(files, {}));
    const CommandRow* row = RowOfRemoteMethod(entry.mid(1).toStdString());
    if (row == nullptr) {
      qCDebug(HandOffLog) << "a hand-off asked for an unknown command:" << entry.mid(1);
      continue;
    }
    RunIfAllowed(row->command);
  }
  if (!files.empty())
    TakeHandedFiles(std::move(files));
}

// Taken one by one, each file would stop the one before it and open itself,
// and only the last open would stand: the batch goes straight to that end,
// with one open for however many files. The files are in the list before
// anything is stopped: their hand-off files are gone, and a stop that fails
// must not lose them.
void PlayerController::TakeHandedFiles(std::vector<QByteArray> entries) {
  TakeEntries(std::move(entries), [this](std::vector<QByteArray> kept) {
    list_.AddAll(kept);
    StopPlayback();
    list_.SetItemIndex(list_.Count() - 1);
    PlayStep(0);
  });
}

void PlayerController::TakeDroppedFiles(std::vector<QByteArray> entries) {
  TakeEntries(std::move(entries), [this](std::vector<QByteArray> kept) {
    const int first = list_.Count();
    list_.AddAll(kept);
    StopPlayback();
    list_.SetItemIndex(first);
    PlayStep(0);
  });
}
