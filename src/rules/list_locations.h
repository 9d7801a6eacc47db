#pragma once

#include <QByteArray>
#include <optional>

// What another player's playlist holds, made into what the list takes.

// The text without a UTF-8 byte order mark, or nothing when the bytes are no
// text: a zero byte or a control byte other than a tab or a line break, or
// (with utf8Only) bytes that are not UTF-8. Such a file is something else
// under a playlist's name, and its bytes would only make false entries.
// The text's bytes are the names' bytes: UTF-8 is the file system's encoding
// here, and a text in an 8-bit encoding names its files in the bytes they had
// where the list was written, which they keep when copied here.
std::optional<QByteArray> ListText(const QByteArray& bytes, bool utf8Only);

// The entry that a location stands for, in the bytes of a file name:
// - a file URI (file:///…, file://localhost/…, file:/…) is its local path,
//   percent-decoded;
// - an address of any other scheme (http://…) stays as it stands, as does a
//   file URI of another host, which the expansion then takes as from every
//   way in;
// - a path relative to folder, with backslashes as folder separators (lists
//   written on other systems), is joined to folder, its "." and ".." taken
//   out; an absolute path stays.
// Blanks around the location go; an empty location is no entry (empty).
QByteArray EntryOfLocation(const QByteArray& location, const QByteArray& folder);
