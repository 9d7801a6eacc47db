#pragma once

#include <QByteArray>
#include <QStringList>
#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// What one scan of the hand-off directories brought.
struct HandOffScan {
  // The entries of every file taken, each file's in their order.
  std::vector<QByteArray> entries;
  // A sentence for each file that was removed without being taken.
  QStringList problems;
};

// The entries one hand-off file carries: several arguments each followed by a
// NUL byte, or else one argument, which ends at a first NUL.
std::vector<QByteArray> HandOffEntries(const QByteArray& text);

// Takes hand-off files out of directories: each file of the user's own is
// read, deleted and handed on once; files of anybody else's are left alone. A
// file that cannot be deleted is remembered for the run so that it is not
// handed on again at every scan. Part files that launches left behind are
// cleared from each directory at its first scan and, while scans go on, about
// once a minute after. A directory that has not changed since a scan found it
// settled is not listed again.
class HandOffInbox {
public:
  // Adds to scan the entries of each hand-off file in directory, in listing
  // order, each file read and deleted before the next is looked at.
  void Collect(const QByteArray& directory, HandOffScan& scan);
  // Whether the last scan of directory found it settled: until the directory
  // changes, scanning it again takes nothing. A file of ours that could not be
  // opened keeps it unsettled, so that it is taken once it can be.
  bool Settled(const QByteArray& directory) const { return quietSince_.contains(directory); }

private:
  // Device, inode, modification time (s, ns) and size: a rewritten file is new.
  using FileKey = std::tuple<dev_t, ino_t, time_t, long, off_t>;
  std::set<FileKey> undeletable_;
  std::map<QByteArray, std::chrono::steady_clock::time_point> lastPartSweep_;
  // Directories whose last listing found them settled, with their time then;
  // the status poll scans every second, and a large directory is listed again
  // only once it has changed.
  std::map<QByteArray, timespec> quietSince_;
};
