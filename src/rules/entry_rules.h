#pragma once

#include <QByteArray>
#include <climits>
#include <vector>

// The forms of a playlist entry, told by its first byte: " path" (blank
// entry), "path" (bare entry), "*..." (star entry), the two mode markers, and
// "<...>" (unplayable, chiefly a failed entry). Every function here reads
// bytes only; nothing is trimmed or re-encoded.

inline const QByteArray kRandomMarker = QByteArrayLiteral("<random>");
inline const QByteArray kAutoplayMarker = QByteArrayLiteral("<autoplay>");

// An empty entry has no first byte to tell its form, so it never enters the
// list: the command line, hand-off files and loaded files leave it out.
bool IsAcceptableEntry(const QByteArray& entry);

// The longest entry the list keeps: one form byte before the longest name the
// system can open (PATH_MAX - 1 bytes). A longer one can never play.
inline constexpr qsizetype kLongestEntry = PATH_MAX;
// Whether an acceptable entry can be saved in a playlist file and come back
// as the same one entry: no line break or zero byte, which would end it or
// cut it in pieces, and no longer than kLongestEntry. Every way into the
// list but a loaded file refuses the others; a loaded line holds none of
// those bytes, and it is kept whatever its length.
bool IsKeepableEntry(const QByteArray& entry);

bool IsUnplayable(const QByteArray& entry);
bool IsModeMarker(const QByteArray& entry);
// PlayStep drops one leading blank or '*'; the list click only a blank.
QByteArray FileNameForPlayStep(const QByteArray& entry);
QByteArray FileNameForListClick(const QByteArray& entry);
// "<" + the first 200 bytes of the entry's file name + ">": a blank or '*'
// goes, the first byte of a bare entry's path stays.
QByteArray FailedForm(const QByteArray& entry);
// " " + bytes 2..201 of a star entry, at the start of a new shuffle cycle.
QByteArray StarReset(const QByteArray& entry);
// A loaded line gets a leading blank unless it starts with a blank or "<".
QByteArray LoadForm(const QByteArray& entry);
// What "copy filename" puts on the clipboard, at most 100 bytes: the file
// name that would play, and a failed entry's path without its brackets.
QByteArray CopyText(const QByteArray& entry);
// Every entry but the exact mode markers.
int CountPlayable(const std::vector<QByteArray>& entries);

// The file-name part of a path (after the last '/'), at most maxBytes long.
QByteArray FileNamePart(const QByteArray& fileName, int maxBytes);
// The first maxBytes bytes, backed off so no multi-byte character is split.
QByteArray CutToWholeCharacters(const QByteArray& text, int maxBytes);
