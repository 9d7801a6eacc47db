/*
 * Checks that the program's logging categories are silent by default and that a filter rule makes
 * the hand-off inbox log one line for each file it takes. CapturedLog collects the lines written
 * during the test. HandOffInbox takes files from a temporary folder twice, once with the defaults
 * and once after setFilterRules turns on debug output for every mellowdeck category.
 */
#include "platform/log_categories.h"
#include "rules/handoff_inbox.h"
#include "support/captured_log.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An engineer turns the lines on with a rule; a user never sees them.
TEST(LogCategories, SilentByDefaultAndSpeakWhenARuleTurnsThemOn) {
  // An outside rule in the environment would override the categories' defaults, so the test cannot
  // judge them.
  if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
    GTEST_SKIP() << "QT_LOGGING_RULES is set, so the categories' default is not in force";
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.path());
  const auto drop = [&dir](const char* name, const QByteArray& text) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  CapturedLog log;
  HandOffInbox inbox;

  drop("mdk_tmp1.tmp", "/m/a.wav");
  HandOffScan quiet;
  inbox.Collect(path, quiet);
  ASSERT_EQ(quiet.entries.size(), 1u) << "the file is taken all the same";
  EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join('\n').toStdString();
  EXPECT_FALSE(MediaLog().isDebugEnabled());

  // The rule stays in force for the rest of the process, because it is not reset here.
  QLoggingCategory::setFilterRules(QStringLiteral("mellowdeck.*.debug=true"));
  EXPECT_TRUE(MediaLog().isDebugEnabled());
  drop("mdk_tmp2.tmp", QByteArray("/m/b.wav\0/m/c.wav\0", 18));
  HandOffScan told;
  // Only the new file is taken, because mdk_tmp1.tmp went in the first scan, and its two NUL-ended
  // entries give two entries.
  inbox.Collect(path, told);
  ASSERT_EQ(told.entries.size(), 2u);
  const QStringList taken = log.Lines().filter(QStringLiteral("mellowdeck.handoff: took"));
  ASSERT_EQ(taken.size(), 1) << log.Lines().join('\n').toStdString();
  EXPECT_TRUE(taken[0].contains(QStringLiteral("mdk_tmp2.tmp"))) << taken[0].toStdString();
  // The line names the file it took and ends with its entry count, here 2.
  EXPECT_TRUE(taken[0].endsWith(QStringLiteral("with 2 entries"))) << taken[0].toStdString();
}

} // namespace
