/*
 * Splits a batch into kept and refused entries, hands the kept ones on, and builds one report from
 * the refused ones and the caller's problems. TakeEntryBatch calls take first, holds back any
 * exception it throws, makes the report, then rethrows it.
 */
#include "rules/entry_batch.h"

#include "rules/entry_rules.h"

#include <algorithm>
#include <exception>

namespace {

// Caps both the refused names listed and the playlist problems told; each cap is followed by a
// count of the rest.
constexpr int kNamedAtMost = 10;
// A refused entry may be thousands of bytes long: its start and its file name
// tell it apart well enough.
constexpr int kShownHead = 60;
constexpr int kShownTail = 40;

// Every control byte as a visible escape, so that a line break in a name
// shows where it is instead of breaking the message's line.
QByteArray Escaped(const QByteArray& bytes) {
  QByteArray shown;
  shown.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    // Known controls get their C escape, and other bytes below 0x20 and DEL become a two-digit hex
    // escape, so byte 0x1B shows as \x1b.
    if (byte == '\n')
      shown += "\\n";
    else if (byte == '\r')
      shown += "\\r";
    else if (byte == '\0')
      shown += "\\0";
    else if (byte == '\t')
      shown += "\\t";
    else if (code < 0x20 || code == 0x7F)
      shown += "\\x" + QByteArray::number(code, 16).rightJustified(2, '0');
    else
      shown += byte;
  }
  return shown;
}

// The last maxBytes bytes, moved forward so that no character is split.
QByteArray TailOfWholeCharacters(const QByteArray& text, int maxBytes) {
  // Only called for entries over 100 bytes, so start is never negative; for a 150-byte entry and
  // 40, start is 110 and moves forward past continuation bytes so the tail begins on a character's
  // first byte.
  qsizetype start = text.size() - maxBytes;
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
    ++start;
  return text.mid(start);
}

QString Readable(const QByteArray& entry) {
  // Up to 100 bytes show whole; a 500-byte entry shows its first 60 and last 40 bytes, each cut to
  // whole characters, then "(500 bytes)".
  if (entry.size() <= kShownHead + kShownTail)
    return QString::fromLocal8Bit(Escaped(entry));
  return QStringLiteral("%1…%2 (%3 bytes)")
      .arg(QString::fromLocal8Bit(Escaped(CutToWholeCharacters(entry, kShownHead))),
           QString::fromLocal8Bit(Escaped(TailOfWholeCharacters(entry, kShownTail))))
      .arg(entry.size());
}

} // namespace

std::vector<QByteArray>::const_iterator FirstKeptEntry(const std::vector<QByteArray>& entries) {
  return std::ranges::find_if(entries, [](const QByteArray& entry) {
    return IsAcceptableEntry(entry) && IsKeepableEntry(entry);
  });
}

EntryBatch SortEntries(std::vector<QByteArray> entries) {
  EntryBatch batch;
  batch.kept.reserve(entries.size());
  for (QByteArray& entry : entries) {
    if (!IsAcceptableEntry(entry))
      continue;
    (IsKeepableEntry(entry) ? batch.kept : batch.refused).push_back(std::move(entry));
  }
  return batch;
}

QString RefusedEntriesMessage(const std::vector<QByteArray>& refused) {
  QString message = QStringLiteral(
      "These files were not added to the list: a name that holds a line break or a zero byte, "
      "or is longer than a path can be, cannot be kept in a playlist:");
  // With 13 refused, 10 are named and "and 3 more" follows.
  const int named = std::min(int(refused.size()), kNamedAtMost);
  for (int i = 0; i < named; ++i)
    message += QStringLiteral("\n") + Readable(refused[size_t(i)]);
  if (int(refused.size()) > named)
    message += QStringLiteral("\nand %1 more").arg(int(refused.size()) - named);
  return message;
}

void TakeEntryBatch(std::vector<QByteArray> entries,
                    const std::function<void(std::vector<QByteArray> kept)>& take,
                    const std::function<void(const QString& message)>& report,
                    QStringList problems) {
  EntryBatch batch = SortEntries(std::move(entries));
  std::exception_ptr failure;
  if (!batch.kept.empty()) {
    try {
      take(std::move(batch.kept));
    } catch (...) {
      // Held until the report has been made, so a failing take still lets the user hear about the
      // refused entries.
      failure = std::current_exception();
    }
  }
  // A list that holds itself many times is told once.
  problems.removeDuplicates();
  // With 14 distinct problems, the first 10 stay and "and 4 more problems with playlists" follows;
  // the refused message is prepended only after this cut, so it is never dropped.
  if (problems.size() > kNamedAtMost) {
    const qsizetype untold = problems.size() - kNamedAtMost;
    problems.resize(kNamedAtMost);
    problems << QStringLiteral("and %1 more problems with playlists").arg(untold);
  }
  if (!batch.refused.empty())
    problems.prepend(RefusedEntriesMessage(batch.refused));
  if (!problems.isEmpty())
    report(problems.join(QStringLiteral("\n")));
  if (failure)
    std::rethrow_exception(failure);
}
