/*
 * Streams an XSPF text and keeps only the first location inside each track; inTrack and located
 * carry that between the reader's events. On a parse error the throw drops any locations found so
 * far.
 */
#include "platform/mdk_error.h"
#include "rules/playlist_readers.h"

#include <QString>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

QByteArray LocationBytes(const QString& location) {
  const QString trimmed = location.trimmed();
  if (QUrl(trimmed).scheme().isEmpty())
    return QByteArray::fromPercentEncoding(trimmed.toUtf8());
  return trimmed.toUtf8();
}

} // namespace

std::vector<QByteArray> XspfLocations(const QByteArray& text, const QString& path) {
  QXmlStreamReader xml(text);
  std::vector<QByteArray> locations;
  bool inTrack = false;
  bool located = false;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
    case QXmlStreamReader::StartElement:
      if (xml.name() == QLatin1String("track")) {
        inTrack = true;
        // Each new track resets located, so every track can give one location.
        located = false;
      } else if (inTrack && !located && xml.name() == QLatin1String("location")) {
        locations.push_back(LocationBytes(xml.readElementText()));
        located = true;
      }
      break;
    case QXmlStreamReader::EndElement:
      if (xml.name() == QLatin1String("track"))
        inTrack = false;
      break;
    default:
      break;
    }
  }
  if (xml.hasError())
    throw MdkError(QStringLiteral("The file %1 is no XSPF playlist: %2 (line %3).")
                       .arg(path, xml.errorString())
                       .arg(xml.lineNumber())
                       .toLocal8Bit()
                       .toStdString());
  return locations;
}
