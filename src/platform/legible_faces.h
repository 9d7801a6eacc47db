#pragma once

#include <QLocale>

// The face of the menus and dialogs. A Japanese desktop's default face draws
// Latin letters at 12 px from bitmaps that fill an "m" solid: under a
// Japanese locale the window's face is given to everything instead. Other
// desktops keep theirs.
void UseLegibleFaces(const QLocale& locale = QLocale());
