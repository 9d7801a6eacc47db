#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The picture in the resource folder given (":/icons/icon1"), rendered at
// several sizes when the program was built, as one icon that offers each
// size; an empty icon where the folder holds no picture.
QIcon PictureIcon(const QString& folder);

// One rendered picture (":/banner/banner.png"), read as the PNG it is, by
// the toolkit itself: no image plug-in is loaded for it.
QPixmap PicturePixmap(const QString& file);
