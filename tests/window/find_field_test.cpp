#include "platform/media_player.h"
#include "platform/translations.h"
#include "support/form_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

const std::vector<QByteArray> kSongs{" /music/alpha/song one.mp3", " /music/beta/Two.mp3",
                                     " /music/gamma/three.mp3", " /music/gamma/song two.mp3"};

class FindFieldTest : public FormTest {
public:
  QLineEdit* Field() const { return Widget<QLineEdit>("FindField"); }

  // On screen and active, the list holding the keyboard focus.
  void Show() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ListView()->setFocus();
  }
  // Ctrl+F as the window system delivers it: to whatever has the focus.
  void PressCtrlF() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
  }
  void OpenField() {
    PressCtrlF();
    ASSERT_TRUE(Field()->isVisible());
    ASSERT_TRUE(Field()->hasFocus());
  }
  void Playing(const std::vector<QByteArray>& entries, int selected) {
    SetList(entries, selected);
    form->PlayStep(0);
    ASSERT_EQ(player.mode, mpPlaying);
    TakeCalls();
  }
};

// What is typed finds the first entry from the current one on whose file
// name or whole text holds it, case ignored; the player is left alone.
TEST_F(FindFieldTest, TypingSelectsTheFirstEntryThatHoldsTheText) {
  Show();
  const struct {
    const char* typed;
    int from;
    int found;
  } cases[] = {
      {"TWO", 0, 1},           // in the name, case ignored
      {"gamma/", 0, 2},        // a part of the path
      {"th", 0, 2},            // each key refines: "t" finds Two, "th" three
      {"song", 2, 3},          // from the current entry on
      {"song", 3, 3},          // the current entry that holds it stays
      {"one", 2, 0},           // round the list
      {"/music/alpha/", 1, 0}, // the whole text from its start
      {"zz", 2, 2},            // nothing holds it: the selection stays
      {"song onex", 0, 0},     // nor does a refinement that nothing holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Playing(kSongs, c.from);
    OpenField();
    QTest::keyClicks(Field(), QString::fromUtf8(c.typed));
    EXPECT_EQ(TheList().ItemIndex(), c.found);
    EXPECT_EQ(ListView()->currentIndex().row(), c.found);
    EXPECT_EQ(player.mode, mpPlaying);
    EXPECT_TRUE(TakeCalls().empty()) << "finding reached the player";
    QTest::keyClick(Field(), Qt::Key_Escape);
  }
}

// Return and F3 go on to the next entry found, with Shift to the one
// before, round the list; with nothing found they leave the selection.
TEST_F(FindFieldTest, ReturnAndF3StepThroughTheEntriesFoundRoundTheList) {
  Show();
  SetList(kSongs, 1);
  OpenField();
  QTest::keyClicks(Field(), QStringLiteral("song"));
  ASSERT_EQ(TheList().ItemIndex(), 3);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int found;
  } steps[] = {
      {Qt::Key_Return, {}, 0},                // round past the end
      {Qt::Key_F3, {}, 3},                    //
      {Qt::Key_Enter, Qt::KeypadModifier, 0}, // the keypad's Enter too
      {Qt::Key_Return, Qt::ShiftModifier, 3}, // back round past the start
      {Qt::Key_F3, Qt::ShiftModifier, 0},     //
      {Qt::Key_F3, Qt::ShiftModifier, 3},     //
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
    QTest::keyClick(Field(), step.key, step.modifiers);
    EXPECT_EQ(TheList().ItemIndex(), step.found);
  }
  Field()->setText(QStringLiteral("zz"));
  for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
    QTest::keyClick(Field(), Qt::Key_F3, modifiers);
    EXPECT_EQ(TheList().ItemIndex(), 3) << "nothing found moved the selection";
  }
  EXPECT_TRUE(Field()->isVisible()) << "Return is no way out of the field";
}

// Without a current entry, the way on starts at either end of the list.
TEST_F(FindFieldTest, WithoutACurrentEntryTheWayOnStartsAtAnEnd) {
  Show();
  for (const auto& [modifiers, found] : {std::pair{Qt::NoModifier, 0}, {Qt::ShiftModifier, 3}}) {
    SetList(kSongs);
    ListView()->setCurrentIndex({});
    OpenField();
    Field()->setText(QStringLiteral("song"));
    ListView()->setCurrentIndex({});
    QTest::keyClick(Field(), Qt::Key_F3, modifiers);
    EXPECT_EQ(TheList().ItemIndex(), found);
    QTest::keyClick(Field(), Qt::Key_Escape);
  }
}

// A blank typed in the field is part of the text: Space neither starts nor
// pauses, as it does in the list.
TEST_F(FindFieldTest, ABlankTypedIsTextNotPlayOrPause) {
  Show();
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    Playing(kSongs, 0);
    if (paused)
      form->pauseplay1Click();
    const auto mode = player.mode;
    TakeCalls();
    OpenField();
    Field()->clear();
    QTest::keyClicks(Field(), QStringLiteral("song t"));
    EXPECT_EQ(Field()->text(), QStringLiteral("song t"));
    EXPECT_EQ(TheList().ItemIndex(), 3);
    EXPECT_EQ(player.mode, mode);
    EXPECT_TRUE(TakeCalls().empty());
    QTest::keyClick(Field(), Qt::Key_Escape);
  }
}

// Esc and Ctrl+F close the field and hand the focus back to the list; the
// Esc that closed the field comes up in the list and stops nothing there.
TEST_F(FindFieldTest, EscOrCtrlFClosesTheFieldAndThePlayerPlaysOn) {
  Show();
  const struct {
    const char* what;
    std::function<void(FindFieldTest&)> close;
  } ways[] = {
      {"Esc",
       [](FindFieldTest& t) {
         QTest::keyPress(t.Field(), Qt::Key_Escape);
         // The release reaches what has the focus by then.
         QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
       }},
      {"Ctrl+F", [](FindFieldTest& t) { t.PressCtrlF(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    Playing(kSongs, 0);
    OpenField();
    QTest::keyClicks(Field(), QStringLiteral("three"));
    way.close(*this);
    EXPECT_FALSE(Field()->isVisible());
    EXPECT_TRUE(ListView()->hasFocus());
    EXPECT_EQ(TheList().ItemIndex(), 2) << "the entry found stays selected";
    EXPECT_EQ(player.mode, mpPlaying);
    EXPECT_TRUE(TakeCalls().empty());
  }
  QTest::keyClick(ListView(), Qt::Key_Escape);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Stop"})) << "the list's own Esc stops";
}

// Ctrl+F with the field open elsewhere than in the focus brings the focus
// back to it, its text selected to be typed over.
TEST_F(FindFieldTest, CtrlFBringsTheFocusBackToAnOpenField) {
  Show();
  SetList(kSongs, 0);
  OpenField();
  QTest::keyClicks(Field(), QStringLiteral("beta"));
  ListView()->setFocus();
  OpenField();
  EXPECT_EQ(Field()->selectedText(), QStringLiteral("beta"));
  QTest::keyClicks(Field(), QStringLiteral("gamma"));
  EXPECT_EQ(Field()->text(), QStringLiteral("gamma"));
}

// A long list: the entry found far down is brought into sight, and a text
// that nothing holds leaves the selection where it was.
TEST_F(FindFieldTest, FindsFarDownALongListAndBringsItIntoSight) {
  std::vector<QByteArray> entries;
  for (int i = 0; i < 10000; ++i)
    entries.push_back(" /music/set/track " + QByteArray::number(i).rightJustified(5, '0') + ".mp3");
  Show();
  SetList(entries, 0);
  OpenField();
  QTest::keyClicks(Field(), QStringLiteral("09876"));
  ASSERT_EQ(TheList().ItemIndex(), 9876);
  const QRect found = ListView()->visualRect(ListView()->currentIndex());
  EXPECT_TRUE(ListView()->viewport()->rect().contains(found)) << "not scrolled to";
  QTest::keyClick(Field(), Qt::Key_X);
  EXPECT_EQ(TheList().ItemIndex(), 9876);
}

// The field is named and hinted in the program's two languages: as written
// for a Japanese locale, in English for every other.
TEST_F(FindFieldTest, IsNamedInTheUsersLanguage) {
  const struct {
    const char* locale;
    QString name;
    QString placeholder;
  } cases[] = {
      {"ja_JP", QStringLiteral("リスト内を検索"), QStringLiteral("ファイル名やパスの一部")},
      {"en_US", QStringLiteral("find in the list"), QStringLiteral("part of a file name or path")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const Translations translations{QLocale(QString::fromLatin1(c.locale))};
    Rebuild();
    EXPECT_EQ(Field()->accessibleName(), c.name);
    EXPECT_EQ(Field()->placeholderText(), c.placeholder);
    EXPECT_FALSE(Field()->accessibleDescription().isEmpty());
  }
}

} // namespace
