/*
 * Resource names are lower-cased: "MAINICON" loads ":/icons/mainicon".
 */
#include "tray/tray_icons.h"

#include "platform/pictures.h"

QIcon LoadIconResource(const QString& name) {
  return PictureIcon(QStringLiteral(":/icons/") + name.toLower());
}
