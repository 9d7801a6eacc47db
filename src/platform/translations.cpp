/*
 * Installs the program's English catalogue for every locale that is not Japanese, and Qt's qtbase
 * catalogue for the locale from Qt's translations folder. Each translator is installed only if it
 * loaded, and both are removed on destruction.
 */
#include "platform/translations.h"

#include "platform/resources.h"

#include <QCoreApplication>
#include <QLibraryInfo>

bool ReadsJapanese(const QLocale& locale) {
  return locale.language() == QLocale::Japanese;
}

Translations::Translations(const QLocale& locale) {
  InitResources();
  if (!ReadsJapanese(locale) && own_.load(QStringLiteral(":/i18n/mellowdeck_en.qm")))
    QCoreApplication::installTranslator(&own_);
  // A locale that Qt has no texts for keeps Qt's English ones.
  if (qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qt_);
}

Translations::~Translations() {
  QCoreApplication::removeTranslator(&qt_);
  QCoreApplication::removeTranslator(&own_);
}
