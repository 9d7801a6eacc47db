/*
 * Checks that a Translations built for a locale puts the program's own texts into English for
 * every non-Japanese locale and leaves the Japanese texts for ja_JP. The texts checked are the
 * media dialog filter, the cannot-open message and the manual window's text. Qt's own strings
 * follow the locale in every case. Each case sets the default locale, builds a Translations, and
 * reads every text while that object is alive.
 */
#include "Help.h"
#include "platform/mdk_error.h"
#include "platform/translations.h"
#include "rules/line_text.h"
#include "rules/media_types.h"
#include "support/find_widget.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the message of the MdkError raised when the file cannot be opened, or an empty string if
// reading does not throw.
QString CannotOpenMessage(const QString& path) {
  try {
    ReadFileLines(path, 1024);
  } catch (const MdkError& error) {
    return QString::fromLocal8Bit(error.what());
  }
  return {};
}

// Every locale but a Japanese one reads English: the messages, the filters'
// names and the manual; a Japanese one reads the texts as written. Qt's own
// texts come in the locale's language.
TEST(Translations, EveryLocaleButAJapaneseOneReadsEnglish) {
  const QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("gone.flist"));
  // One character in the kana block or the main CJK ideograph block counts as Japanese text.
  const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
  const struct {
    const char* locale;
    bool japanese;
    const char* cancel; // Qt's own word for the dialogs' button
  } cases[] = {
      {"en_US", false, "Cancel"},
      {"de_DE", false, "Abbrechen"},
      {"fr_FR", false, "Annuler"},
      {"ja_JP", true, "キャンセル"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const QLocale locale(QString::fromLatin1(c.locale));
    QLocale::setDefault(locale);
    // The Translations lives until the end of this iteration, so every text below is read under
    // it.
    const Translations translations(locale);
    const QString filter = MediaDialogFilter();
    const QString message = CannotOpenMessage(missing);
    // The temporary directory holds no readme.txt, so this is the built-in manual.
    const QString manual = FindIn<QPlainTextEdit>(TForm2(dir.path()), "Memo1")->toPlainText();
    if (c.japanese) {
      EXPECT_TRUE(filter.startsWith(QStringLiteral("wav/mid/mp3/wma 音声メディア")))
          << filter.toStdString();
      EXPECT_EQ(message, QStringLiteral("ファイル %1 は開けません").arg(missing));
      EXPECT_TRUE(manual.contains(japanese));
      // The Japanese manual still holds a line that reads exactly "English".
      EXPECT_TRUE(manual.contains(QStringLiteral("\nEnglish\n"))) << "the English part stays";
    } else {
      EXPECT_TRUE(filter.startsWith(QStringLiteral("wav/mid/mp3/wma audio media (")))
          << filter.toStdString();
      EXPECT_TRUE(filter.contains(QStringLiteral(";;avi/wmv video media (")));
      EXPECT_FALSE(filter.contains(japanese));
      EXPECT_EQ(message, QStringLiteral("The file %1 cannot be opened.").arg(missing));
      EXPECT_FALSE(manual.contains(japanese)) << "a Japanese text in the English manual";
      for (const char* heading : {"How to use", "Keys", "Extras", "Why it was made"})
        EXPECT_TRUE(manual.contains(QString::fromLatin1(heading))) << heading;
    }
    // The context is Qt's own, so this checks Qt's translation of "Cancel", not the program's.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
  }
  // Puts back a Japanese default so that later tests in the same process do not run under the last
  // locale in the table.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

} // namespace
