#include "platform/log_categories.h"
#include "rules/handoff_inbox.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps what the program's own categories say while it lives; anything else
// goes on to the handler that was there before.
class CapturedLog {
public:
  CapturedLog() : previous_(qInstallMessageHandler(&Capture)) { current_ = this; }
  ~CapturedLog() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
    QLoggingCategory::setFilterRules({});
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  QStringList lines;

private:
  static void Capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (QByteArray(context.category).startsWith("mellowdeck."))
      current_->lines << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
    else
      current_->previous_(type, context, message);
  }

  static inline CapturedLog* current_ = nullptr;
  QtMessageHandler previous_;
};

// An engineer turns the lines on with a rule; a user never sees them.
TEST(LogCategories, SilentByDefaultAndSpeakWhenARuleTurnsThemOn) {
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
  EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
  EXPECT_FALSE(MediaLog().isDebugEnabled());

  QLoggingCategory::setFilterRules(QStringLiteral("mellowdeck.*.debug=true"));
  EXPECT_TRUE(MediaLog().isDebugEnabled());
  drop("mdk_tmp2.tmp", QByteArray("/m/b.wav\0/m/c.wav\0", 18));
  HandOffScan told;
  inbox.Collect(path, told);
  ASSERT_EQ(told.entries.size(), 2u);
  const QStringList taken = log.lines.filter(QStringLiteral("mellowdeck.handoff: took"));
  ASSERT_EQ(taken.size(), 1) << log.lines.join('\n').toStdString();
  EXPECT_TRUE(taken[0].contains(QStringLiteral("mdk_tmp2.tmp"))) << taken[0].toStdString();
  EXPECT_TRUE(taken[0].endsWith(QStringLiteral("with 2 entries"))) << taken[0].toStdString();
}

} // namespace
