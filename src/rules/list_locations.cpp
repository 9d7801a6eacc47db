/*
 * Checks that a playlist's bytes are text and turns each location it names into an entry. ListText
 * only strips a byte order mark and vets the bytes. EntryOfLocation tries the forms in a fixed
 * order: an absolute path, then a file URI, then any other scheme's address, then a path with
 * backslashes made slashes and joined to the list's folder.
 */
#include "rules/list_locations.h"

#include <QList>
#include <QStringDecoder>

namespace {

bool IsText(const QByteArray& bytes) {
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    // Every byte below 0x20 but tab, LF and CR fails, a zero byte among them; bytes from 0x80 up
    // pass here and are left to IsUtf8.
    if (code < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
      return false;
  }
  return true;
}

bool IsUtf8(const QByteArray& bytes) {
  // Stateless keeps nothing for a next call, so a sequence cut off at the end counts as an error.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  [[maybe_unused]] const QString decoded = decoder(bytes);
  return !decoder.hasError();
}

// "scheme://", the form of every address a list may name.
bool HasScheme(const QByteArray& location) {
  const qsizetype colon = location.indexOf("://");
  // At least two characters must come before "://"; a missing "://" (-1) or a one-byte prefix
  // fails.
  if (colon < 2)
    return false;
  for (qsizetype i = 0; i < colon; ++i) {
    const char c = location[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // The first character must be a letter; the later ones may also be digits, "+", "-" or ".".
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
      return false;
  }
  return true;
}

// The path of a file URI on this machine, or nothing.
std::optional<QByteArray> FileUriPath(const QByteArray& location) {
  // The prefix matches in any case, so "FILE:/a" counts.
  if (location.left(5).compare("file:", Qt::CaseInsensitive) != 0)
    return std::nullopt;
  QByteArray rest = location.mid(5);
  if (rest.startsWith("//")) {
    const qsizetype slash = rest.indexOf('/', 2);
    if (slash < 0)
      return std::nullopt;
    const QByteArray host = rest.mid(2, slash - 2);
    if (!host.isEmpty() && host.compare("localhost", Qt::CaseInsensitive) != 0)
      return std::nullopt;
    rest = rest.mid(slash);
  }
  if (!rest.startsWith('/'))
    return std::nullopt;
  return QByteArray::fromPercentEncoding(rest);
}

QByteArray WithoutDotSegments(const QByteArray& absolute) {
  QList<QByteArray> kept;
  // Empty and "." segments drop out; ".." removes the last kept one and does nothing at the root:
  // "/m/l/../a/./b" gives "/m/a/b".
  for (const QByteArray& segment : absolute.split('/')) {
    if (segment.isEmpty() || segment == ".")
      continue;
    if (segment == "..") {
      if (!kept.isEmpty())
        kept.removeLast();
      continue;
    }
    kept.append(segment);
  }
  return '/' + kept.join('/');
}

} // namespace

std::optional<QByteArray> ListText(const QByteArray& bytes, bool utf8Only) {
  // The mark is cut first so that its bytes are not judged as text.
  const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
  if (!IsText(text) || (utf8Only && !IsUtf8(text)))
    return std::nullopt;
  return text;
}

QByteArray EntryOfLocation(const QByteArray& location, const QByteArray& folder) {
  QByteArray entry = location.trimmed();
  if (entry.isEmpty() || entry.startsWith('/'))
    return entry;
  if (const std::optional<QByteArray> path = FileUriPath(entry))
    return *path;
  if (HasScheme(entry))
    return entry;
  // Only now do backslashes count as separators, so "\\m\\a.mp3" is kept as absolute and
  // "sub\\a.mp3" is joined to folder.
  entry.replace('\\', '/');
  if (entry.startsWith('/'))
    return entry;
  return WithoutDotSegments(folder + '/' + entry);
}
