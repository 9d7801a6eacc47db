/*
 * Gives the whole application the window's font, but only under a locale that reads Japanese.
 */
#include "platform/legible_faces.h"

#include "platform/translations.h"
#include "platform/window_font.h"

#include <QGuiApplication>

void UseLegibleFaces(const QLocale& locale) {
  if (ReadsJapanese(locale))
    QGuiApplication::setFont(WindowFont());
}
