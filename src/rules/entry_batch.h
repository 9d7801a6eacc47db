#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The entries that one way into the list brings at once: a command line, the
// files of a hand-off, the desktop's file requests, a drop.
struct EntryBatch {
  // The keepable entries, in their order.
  std::vector<QByteArray> kept;
  // Those the list cannot keep, in their order.
  std::vector<QByteArray> refused;
};

// Empty entries are left out without a word, as everywhere.
EntryBatch SortEntries(std::vector<QByteArray> entries);
// The first entry that SortEntries would keep; the end when there is none.
std::vector<QByteArray>::const_iterator FirstKeptEntry(const std::vector<QByteArray>& entries);

// The error box's text for a batch's refused entries: why, then the first
// few of them, each on a line of its own with its control bytes escaped and a
// long one shortened, then how many more there are.
QString RefusedEntriesMessage(const std::vector<QByteArray>& refused);

// Hands the batch's kept entries (when there are any) to take, then names the
// refused ones and what else went wrong on the way in (problems, such as a
// playlist that could not be read) in one report, so that the user hears once
// per batch and only after the rest are in the list. The report comes also
// when take fails, before its error goes on to the caller.
void TakeEntryBatch(std::vector<QByteArray> entries,
                    const std::function<void(std::vector<QByteArray> kept)>& take,
                    const std::function<void(const QString& message)>& report,
                    QStringList problems = {});
