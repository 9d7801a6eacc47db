/*
 * Tests the manual window TForm2, which, built from a program directory, shows either its built-in
 * manual or the readme.txt found in that directory in its plain-text Memo1. The fixture writes
 * readme.txt into programDir, and ManualText builds a new TForm2 for each reading, so a test must
 * set the file up before the window is constructed. The readme cases cover line ends, embedded
 * NULs, a size limit, directories, pipes, devices and a file that fails to read. The last test
 * drives the window through the main window's action: it checks that the window is centred, that a
 * second trigger does not make a second window, and that scroll and position are kept across
 * hiding.
 */
#include "Help.h"
#include "platform/mdk_error.h"
#include "support/control/stuck_pipe.h"
#include "support/form_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

class ManualWindowTest : public FormTest {
protected:
  // WriteOnly truncates, so a second call replaces the file's content. The QFile closes when it
  // goes out of scope, so the bytes are on disk before the next TForm2 reads them. A failed ASSERT
  // here returns only from this helper, not from the test.
  void WriteReadme(const QByteArray& bytes) {
    QFile file(programDir.filePath("readme.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The TForm2 is a temporary that lives until the end of the full expression, so the text is
  // copied out before the window is destroyed.
  QString ManualText() {
    return FindIn<QPlainTextEdit>(TForm2(programDir.path()), "Memo1")->toPlainText();
  }
};

TEST_F(ManualWindowTest, BuiltInManualHasEveryHeadingInOrder) {
  const QString text = ManualText();
  // The search start carries forward from one heading to the next, so each heading must appear
  // after the previous one, not just somewhere in the text.
  qsizetype at = 0;
  for (const char* heading : {"<<Mellowdeck>>", "バージョン：4.1", "◇動作確認済みOS",
                              "◇対応メディア", "◇動作分類", "◇機能", "【使い方】", "mellowdeck",
                              "【素材管理】", "【簡単再生機能】", "【おまけ】", "【作った目的】"}) {
    SCOPED_TRACE(heading);
    at = text.indexOf(QString::fromUtf8(heading), at);
    EXPECT_GE(at, 0);
  }
  // The built-in text ends on its last character, with no trailing line end.
  EXPECT_FALSE(text.endsWith('\n'));
}

// Every text of both windows is in the one face and size, hinted by the face
// itself, which keeps the automatic hinter from reading the face's whole file.
TEST_F(ManualWindowTest, TextsOfBothWindowsUseTheWindowFace) {
  TForm2 manual(programDir.path());
  for (const QWidget* part : {static_cast<QWidget*>(form.get()),
                              static_cast<QWidget*>(FindIn<QPlainTextEdit>(manual, "Memo1")),
                              static_cast<QWidget*>(FindIn<QPushButton>(manual, "BitBtn1")),
                              static_cast<QWidget*>(ListView())}) {
    SCOPED_TRACE(part->objectName().toStdString());
    // QFontInfo reports the font as it was actually resolved, not as it was requested, so a face
    // that cannot give 12 pixels fails here.
    EXPECT_EQ(QFontInfo(part->font()).pixelSize(), 12);
    EXPECT_EQ(part->font().hintingPreference(), QFont::PreferFullHinting);
  }
  EXPECT_EQ(QFontInfo(FindIn<QPlainTextEdit>(manual, "Memo1")->font()).family(), "IPAPGothic");
}

TEST_F(ManualWindowTest, AReadmeBesideTheProgramReplacesTheManual) {
  // The bytes hold a CR LF, a lone CR, a lone LF, an empty line and a NUL followed by more text.
  // Using sizeof minus one drops only the array's own terminator and keeps the embedded NUL. The
  // expected text shows every kind of line end turned into LF, the final line end dropped, and
  // nothing from the NUL onward.
  const char readme[] = "first\r\nsecond\rthird\n\n日本語\r\n\0hidden";
  WriteReadme(QByteArray(readme, sizeof readme - 1));
  EXPECT_EQ(ManualText(), QString::fromUtf8("first\nsecond\nthird\n\n日本語"));

  // An empty readme gives an empty manual; it does not fall back to the built-in text.
  WriteReadme("");
  EXPECT_EQ(ManualText(), "");

  QFile::remove(programDir.filePath("readme.txt"));
  // A directory named readme.txt is not taken as a readme, and the built-in manual appears.
  QDir(programDir.path()).mkdir("readme.txt");
  EXPECT_TRUE(ManualText().contains(QString::fromUtf8("【使い方】")));
}

TEST_F(ManualWindowTest, AHugeReadmeIsReadOnlyUpToItsLimitAndCutAtALineEnd) {
  QByteArray text;
  // Each line is 7 digits, 21 characters of text and CR LF, which makes 30 bytes. The loop writes
  // at least four times the limit.
  for (int line = 0; text.size() < 4 * TForm2::kReadmeLimit; ++line)
    text += QByteArray::number(line).rightJustified(7, '0') + " a line of the manual\r\n";
  WriteReadme(text);
  const QString shown = ManualText();
  const QString whole = QString::fromLatin1(text).replace("\r\n", "\n");
  EXPECT_TRUE(whole.startsWith(shown + '\n')) << "only whole lines, from the start";
  // Each shown line end stood for CR LF, and the last line's CR LF was read too.
  const qsizetype bytesShown = shown.size() + shown.count('\n') + 2;
  // For example, shown text "a\nb" counts as 3 + 1 + 2 = 6 bytes, which is "a\r\nb\r\n".
  EXPECT_LE(bytesShown, TForm2::kReadmeLimit);
  // Because every line is 30 bytes, cutting at the last whole line that fits drops at most 29
  // bytes below the limit.
  EXPECT_GT(bytesShown, TForm2::kReadmeLimit - 30) << "no more than the last line is dropped";
}

TEST_F(ManualWindowTest, AReadmeThatIsAPipeOrADeviceGivesTheBuiltInManual) {
  const QString readme = programDir.filePath("readme.txt");
  {
    // While a pipe stands at readme.txt, the window shows the built-in manual instead of reading
    // the pipe. The inner scope ends the pipe object before the file is removed.
    StuckPipe pipe(readme, "from the pipe");
    ASSERT_TRUE(pipe.Made());
    EXPECT_TRUE(ManualText().contains(QString::fromUtf8("【使い方】")));
  }
  QFile::remove(readme);
  // The link points to a character device that yields endless bytes; the window is expected to
  // fall back to the built-in manual rather than read it.
  ASSERT_TRUE(QFile::link("/dev/zero", readme));
  EXPECT_TRUE(ManualText().contains(QString::fromUtf8("【使い方】")));
}

TEST_F(ManualWindowTest, AReadmeThatCannotBeReadFailsTheStart) {
  // Even root cannot read this regular file: reading it fails with an I/O error.
  const QString readme = programDir.filePath("readme.txt");
  ASSERT_TRUE(QFile::link("/proc/self/mem", readme));
  // The constructor must throw MdkError. If construction finishes, the test fails.
  try {
    TForm2 manual(programDir.path());
    ADD_FAILURE() << "an unreadable readme.txt was taken";
  } catch (const MdkError& error) {
    // The message names the link's path, not its target.
    EXPECT_EQ(QString::fromLocal8Bit(error.what()),
              QString::fromUtf8("ファイル %1 は開けません").arg(readme));
  }
}

TEST_F(ManualWindowTest, F1ShowsOneWindowAndOkHidesItAsItWas) {
  TForm2 manual(programDir.path());
  // Handing the window over does not show it; only the action does.
  form->SetManualWindow(&manual);
  EXPECT_FALSE(manual.isVisible());

  Action("aboutandmanual1")->trigger();
  ASSERT_TRUE(manual.isVisible());
  const QRect screen = manual.screen()->availableGeometry();
  // Centred within two pixels, measured as the Manhattan distance, on the screen's available area.
  EXPECT_LE((manual.frameGeometry().center() - screen.center()).manhattanLength(), 2);
  // Triggering again while the window is shown must leave exactly one visible TForm2 among the
  // top-level widgets.
  Action("aboutandmanual1")->trigger();
  const auto manuals = QApplication::topLevelWidgets();
  EXPECT_EQ(std::count_if(manuals.begin(), manuals.end(),
                          [](QWidget* w) { return qobject_cast<TForm2*>(w) && w->isVisible(); }),
            1);

  QScrollBar* scroll = FindIn<QPlainTextEdit>(manual, "Memo1")->verticalScrollBar();
  scroll->setValue(scroll->maximum() / 2);
  const int scrolled = scroll->value();
  manual.move(manual.pos() + QPoint(30, 20));
  const QPoint moved = manual.pos();
  FindIn<QPushButton>(manual, "BitBtn1")->click();
  EXPECT_FALSE(manual.isVisible());

  Action("aboutandmanual1")->trigger();
  EXPECT_TRUE(manual.isVisible());
  // A nonzero scroll value shows that the text is long enough for keeping the scroll to be a real
  // check.
  EXPECT_GT(scrolled, 0);
  EXPECT_EQ(scroll->value(), scrolled);
  EXPECT_EQ(manual.pos(), moved);
  EXPECT_FALSE(manual.windowFlags() & Qt::WindowCloseButtonHint);
  // Without a close box, Esc closes it as its button does.
  manual.activateWindow();
  // The window must be active before the key reaches the memo; otherwise Esc would go nowhere.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&manual));
  QTest::keyClick(FindIn<QPlainTextEdit>(manual, "Memo1"), Qt::Key_Escape);
  EXPECT_FALSE(manual.isVisible());
}

} // namespace
