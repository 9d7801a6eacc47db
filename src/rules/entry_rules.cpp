/*
 * Classifies and rewrites playlist entries by their first byte, treating an empty entry's first
 * byte as zero, and cuts byte strings on UTF-8 character boundaries.
 */
#include "rules/entry_rules.h"

#include <algorithm>

namespace {

char FirstByte(const QByteArray& entry) {
  // Zero for an empty entry, so no form test matches it and front() is never called on empty data.
  return entry.isEmpty() ? '\0' : entry.front();
}

} // namespace

bool IsAcceptableEntry(const QByteArray& entry) {
  return !entry.isEmpty();
}

bool IsKeepableEntry(const QByteArray& entry) {
  return entry.size() <= kLongestEntry && !entry.contains('\n') && !entry.contains('\r') &&
         !entry.contains('\0');
}

bool IsUnplayable(const QByteArray& entry) {
  return FirstByte(entry) == '<';
}

bool IsModeMarker(const QByteArray& entry) {
  return entry == kRandomMarker || entry == kAutoplayMarker;
}

QByteArray FileNameForPlayStep(const QByteArray& entry) {
  const char first = FirstByte(entry);
  return first == ' ' || first == '*' ? entry.mid(1) : entry;
}

QByteArray FileNameForListClick(const QByteArray& entry) {
  return FirstByte(entry) == ' ' ? entry.mid(1) : entry;
}

QByteArray FailedForm(const QByteArray& entry) {
  // For "*song.mp3" this gives "<song.mp3>"; for a bare "/a/b" it gives "</a/b>".
  return '<' + FileNameForPlayStep(entry).left(200) + '>';
}

QByteArray StarReset(const QByteArray& entry) {
  return ' ' + entry.mid(1, 200);
}

QByteArray LoadForm(const QByteArray& entry) {
  const char first = FirstByte(entry);
  return first == ' ' || first == '<' ? entry : ' ' + entry;
}

QByteArray CopyText(const QByteArray& entry) {
  if (!IsUnplayable(entry))
    return FileNameForPlayStep(entry).left(100);
  // A failed "<x.mp3>" copies as "x.mp3"; one without its closing bracket loses only the leading
  // '<'.
  const QByteArray inside = entry.endsWith('>') ? entry.chopped(1) : entry;
  return inside.mid(1, 100);
}

int CountPlayable(const std::vector<QByteArray>& entries) {
  return int(std::count_if(entries.begin(), entries.end(),
                           [](const QByteArray& entry) { return !IsModeMarker(entry); }));
}

QByteArray FileNamePart(const QByteArray& fileName, int maxBytes) {
  return CutToWholeCharacters(fileName.mid(fileName.lastIndexOf('/') + 1), maxBytes);
}

QByteArray CutToWholeCharacters(const QByteArray& text, int maxBytes) {
  if (text.size() <= maxBytes)
    return text;
  // Cutting "aé" (61 C3 A9) at 2 lands on A9, a continuation byte, so end backs off to 1 and only
  // "a" stays.
  int end = maxBytes;
  // A UTF-8 continuation byte (10xxxxxx) at the cut means a character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.left(end);
}
