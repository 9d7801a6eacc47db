#include "platform/pictures.h"

#include "platform/resources.h"

#include <QDir>
#include <QImageReader>

QIcon PictureIcon(const QString& folder) {
  InitResources();
  QIcon icon;
  const QDir sizes(folder);
  for (const QString& file : sizes.entryList(QDir::Files))
    icon.addPixmap(PicturePixmap(sizes.filePath(file)));
  return icon;
}

QPixmap PicturePixmap(const QString& file) {
  InitResources();
  QImageReader reader(file, "png");
  // Even with its format named, a picture read with detection on is offered
  // to every image plug-in first.
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}
