#include "Mdkmain.h"

#include "platform/current_directory_scope.h"
#include "platform/log_categories.h"
#include "platform/mdk_error.h"

#include <QFile>

void TForm1::SetHandOffWatched(std::function<bool(const QString& directory)> watched) {
  handOffWatched_ = std::move(watched);
}

void TForm1::ReadHandOffFiles() {
  // Read outside the poll (by the watch): a directory that has just changed
  // is settled only for a later scan, which is the poll's.
  WakePoll();
  CollectHandOffFiles();
}

bool TForm1::CollectHandOffFiles() {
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
    TakeHandedFiles(std::move(scan.entries));
  }
  if (!scan.problems.empty())
    throw MdkError(scan.problems.join('\n').toLocal8Bit().toStdString());
  return settled;
}
