#pragma once

#include <QLocale>
#include <QTranslator>

// The program's texts are written in the words its Japanese users read: a
// Japanese locale shows them as they stand, every other the English
// catalogue. Qt's own texts (its dialogs and boxes) follow the locale as far
// as the system's Qt translations go.
bool ReadsJapanese(const QLocale& locale = QLocale());

// The catalogues for a locale, installed into the running application for
// the life of the object.
class Translations {
public:
  explicit Translations(const QLocale& locale = QLocale());
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

private:
  QTranslator own_;
  QTranslator qt_;
};
