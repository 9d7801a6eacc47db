/*
 * Drives the main window's commands through each way a user reaches them (toolbar button, menu
 * item, key, click) and checks that each lands in its handler without errors. Ways builds a table
 * of Way records, and CommandTable runs each row as its own test: arrange sets up the list and
 * player, TakeCalls drops the calls made so far, and then act and expect run. Press, Choose, Key
 * and MediaKey build the acts, while named functions serve as arrangements and expectations shared
 * across rows. Further tests check tab order, control states at creation, which selections run the
 * click handler, and finding entries by typing.
 */
#include "platform/media_player.h"
#include "support/form_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The entries carry a leading blank; the file names that Plays and Opens expect do not.
const std::vector<QByteArray> kThree{" /m/a.wav", " /m/b.wav", " /m/c.wav"};

// The using declarations make FormTest's members public, so the free Step functions, which take
// only a CommandSurfaceTest&, can reach them.
class CommandSurfaceTest : public FormTest {
public:
  using FormTest::dialogs;
  using FormTest::Entries;
  using FormTest::form;
  using FormTest::player;
  using FormTest::SetList;
  using FormTest::TakeCalls;

  // On screen and active, with the keyboard focus in the list.
  void ShowWithListFocus() {
    // Key events need an active window, so the helper waits for activation; if the wait times out,
    // the ASSERT ends the helper.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ListView()->setFocus();
    ASSERT_TRUE(ListView()->hasFocus());
  }
  // TakeCalls drops the calls that starting play made, so checks on calls see only what the step
  // under test caused.
  void Playing(int selected) {
    SetList(kThree, selected);
    form->PlayStep(0);
    TakeCalls();
  }
  QPoint Row(int row) const {
    return ListView()->visualRect(ListView()->model()->index(row, 0)).center();
  }
  // The press, release, double-click and release that a double-click is.
  void DoubleClickRow(int row) {
    QWidget* rows = ListView()->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, Row(row));
    QTest::mouseDClick(rows, Qt::LeftButton, {}, Row(row));
    // The closing release is the one that TheReleaseEndingADoubleClickIsNoSecondClick expects not
    // to be taken as a new click.
    QTest::mouseRelease(rows, Qt::LeftButton, {}, Row(row));
  }
  void RightClick(QWidget* widget, QPoint at) {
    // The event carries both the widget-local point and its global position. sendEvent delivers it
    // at once, outside the event loop, so the expectation runs after it has been handled.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
  }

  // Set only by WatchingItemWithListFocus; ItemFired asserts it exists before reading its count.
  std::unique_ptr<QSignalSpy> fired;
};

using Step = std::function<void(CommandSurfaceTest&)>;
// Menu items and buttons by their names in the window.
using ItemName = const char*;
using ButtonName = const char*;

// name becomes the test's name through the instantiation below, so it must be unique and may hold
// only letters, digits and underscores.
struct Way {
  std::string name;
  Step arrange;
  Step act;
  Step expect;
};

// Lets googletest print a row by its name in failure messages, rather than dumping the struct's
// bytes.
void PrintTo(const Way& way, std::ostream* out) {
  *out << way.name;
}

// How a command is reached.
Step Press(ButtonName button) {
  return [button](CommandSurfaceTest& t) {
    // Enabling is the status poll's business; here the button is pressable.
    t.Button(button)->setEnabled(true);
    t.Button(button)->click();
  };
}
Step Choose(ItemName item) {
  return [item](CommandSurfaceTest& t) { t.Action(item)->trigger(); };
}
// Keys go to the list itself, wherever the focus is; KeyToFocus is the step that sends to the
// focused widget.
Step Key(int key, Qt::KeyboardModifiers modifiers = {}) {
  return [key, modifiers](CommandSurfaceTest& t) {
    QTest::keyClick(t.ListView(), Qt::Key(key), modifiers);
  };
}

// The states a command starts from.
void ThreeEntries(CommandSurfaceTest& t) {
  t.SetList(kThree, -1);
}
void PlayingFirst(CommandSurfaceTest& t) {
  t.Playing(0);
}
void PlayingSecond(CommandSurfaceTest& t) {
  t.Playing(1);
}
void Shown(CommandSurfaceTest& t) {
  t.form->show();
}
// The window is shown once and then hidden, so the menu item must bring back a window that has
// already been on screen.
void Hidden(CommandSurfaceTest& t) {
  t.form->show();
  t.form->hide();
}
void ShownWithEntries(CommandSurfaceTest& t) {
  t.SetList(kThree, 0);
  t.ShowWithListFocus();
}
// For the commands whose handlers live elsewhere: the key reaches the item.
Step WatchingItemWithListFocus(ItemName item) {
  return [item](CommandSurfaceTest& t) {
    ShownWithEntries(t);
    // The spy is made after ShownWithEntries, so nothing that setup triggers is counted.
    t.fired = std::make_unique<QSignalSpy>(t.Action(item), &QAction::triggered);
  };
}
void ItemFired(CommandSurfaceTest& t) {
  ASSERT_TRUE(t.fired);
  // Exactly one: a key handled both by the list and by the item's shortcut would count 2.
  EXPECT_EQ(t.fired->count(), 1);
}

void PlaysFirst(CommandSurfaceTest& t) {
  EXPECT_EQ(t.player.mode, mpPlaying);
  EXPECT_EQ(t.TheList().ItemIndex(), 0);
}
void Paused(CommandSurfaceTest& t) {
  EXPECT_EQ(t.player.mode, mpPaused);
  EXPECT_TRUE(t.Action("pauseplay1")->isChecked());
}
void Stopped(CommandSurfaceTest& t) {
  EXPECT_EQ(t.player.mode, mpStopped);
}
Step Plays(int index, const char* file) {
  return [index, file](CommandSurfaceTest& t) {
    EXPECT_EQ(t.TheList().ItemIndex(), index);
    EXPECT_EQ(t.player.mode, mpPlaying);
    EXPECT_EQ(t.player.FileName(), file);
  };
}
// A click opens the entry without playing it.
Step Opens(int index, const char* file) {
  return [index, file](CommandSurfaceTest& t) {
    EXPECT_EQ(t.TheList().ItemIndex(), index);
    // The only call recorded is Open: a click or arrow key must not start playing.
    EXPECT_EQ(t.TakeCalls(), std::vector<std::string>{std::string("Open ") + file});
  };
}
void RandomOn(CommandSurfaceTest& t) {
  // The random marker must head the list, while the continuous marker may be anywhere.
  EXPECT_EQ(t.Entries().front(), "<random>");
  EXPECT_TRUE(t.Action("random1")->isChecked() && t.Button("TB_Random")->isChecked());
}
void ContinuousOn(CommandSurfaceTest& t) {
  const auto entries = t.Entries();
  EXPECT_NE(std::find(entries.begin(), entries.end(), "<autoplay>"), entries.end());
  EXPECT_TRUE(t.Action("autorepeat1")->isChecked() && t.Button("TB_AutoPlay")->isChecked());
}
void ListEmpty(CommandSurfaceTest& t) {
  EXPECT_TRUE(t.Entries().empty());
}
void DialogAsked(CommandSurfaceTest& t) {
  EXPECT_EQ(t.dialogs.seen.size(), 1u);
}
void SecondRemoved(CommandSurfaceTest& t) {
  EXPECT_EQ(t.Entries(), (std::vector<QByteArray>{" /m/a.wav", " /m/c.wav"}));
}
void SecondCopied(CommandSurfaceTest&) {
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "/m/b.wav");
}
void IsHidden(CommandSurfaceTest& t) {
  EXPECT_FALSE(t.form->isVisible());
}
void IsShown(CommandSurfaceTest& t) {
  EXPECT_TRUE(t.form->isVisible());
}
// With the keyboard focus in the list while the entry plays, or on a button.
void PlayingSecondWithListFocus(CommandSurfaceTest& t) {
  t.Playing(1);
  t.ShowWithListFocus();
}
void PlayingFirstWithListFocus(CommandSurfaceTest& t) {
  t.Playing(0);
  t.ShowWithListFocus();
}
Step FocusOn(ButtonName button) {
  return [button](CommandSurfaceTest& t) {
    t.SetList(kThree, 0);
    t.ShowWithListFocus();
    t.Button(button)->setFocus();
    ASSERT_TRUE(t.Button(button)->hasFocus());
  };
}
// A key without a character, which QTest's own table may not know.
Step MediaKey(Qt::Key key) {
  // Sent with no text, since a media key types no character.
  return
      [key](CommandSurfaceTest& t) { QTest::sendKeyEvent(QTest::Click, t.ListView(), key, 0, {}); };
}
Step KeyToFocus(int key, Qt::KeyboardModifiers modifiers = {}) {
  return [key, modifiers](CommandSurfaceTest&) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
  };
}

// The list keeps its current entry: Ctrl with an arrow is the volume's.
void HalfVolumeWithListFocus(CommandSurfaceTest& t) {
  ShownWithEntries(t);
  // Starting from 0.5, one step up or down is expected to give 0.55 or 0.45; EXPECT_NEAR absorbs
  // floating-point error.
  t.form->Controller().SetVolume(0.5);
}
Step Volume(double level) {
  return [level](CommandSurfaceTest& t) {
    EXPECT_NEAR(t.player.Volume(), level, 1e-9);
    // Ctrl with an arrow must not move the list's current entry.
    EXPECT_EQ(t.TheList().ItemIndex(), 0);
  };
}

Step SubtitlesShown(bool shown) {
  return [shown](CommandSurfaceTest& t) { EXPECT_EQ(t.player.subtitlesShown, shown); };
}

Step MenuOpen(const char* menu) {
  return [menu](CommandSurfaceTest& t) { EXPECT_TRUE(t.Widget<QMenu>(menu)->isVisible()); };
}

std::vector<Way> Ways() {
  std::vector<Way> ways;
  // Each call adds two rows, suffixed _Button and _MenuItem, that share one arrangement and one
  // expectation.
  auto both = [&ways](const std::string& command, ButtonName button, ItemName item, Step arrange,
                      Step expect) {
    ways.push_back({command + "_Button", arrange, Press(button), expect});
    ways.push_back({command + "_MenuItem", arrange, Choose(item), expect});
  };
  both("Start", "TB_Start", "startplay1", ThreeEntries, PlaysFirst);
  both("Pause", "TB_Pause", "pauseplay1", PlayingFirst, Paused);
  both("Stop", "TB_Stop", "stopplay1", PlayingFirst, Stopped);
  both("Previous", "TB_Prev", "previousfile1", PlayingSecond, Plays(0, "/m/a.wav"));
  both("Next", "TB_Next", "nextfile1", PlayingSecond, Plays(2, "/m/c.wav"));
  both("Random", "TB_Random", "random1", ThreeEntries, RandomOn);
  both("Continuous", "TB_AutoPlay", "autorepeat1", ThreeEntries, ContinuousOn);
  both("NewList", "TB_New", "removeall1", ThreeEntries, ListEmpty);
  both("Append", "ToolButton1", "appendmusicfile1", ThreeEntries, DialogAsked);
  both("Load", "TB_Load", "loadlist1", ThreeEntries, DialogAsked);
  both("Save", "TB_Save", "savelist1", ThreeEntries, DialogAsked);
  // Remove and Copy act on the selected entry, the second, which is playing.
  ways.push_back({"Remove_MenuItem", PlayingSecond, Choose("removemusicfile1"), SecondRemoved});
  ways.push_back({"Copy_MenuItem", PlayingSecond, Choose("copyto1"), SecondCopied});
  ways.push_back({"HideMode_Button", Shown, Press("ninja"), IsHidden});
  ways.push_back({"OpenMainWindows_MenuItem", Hidden, Choose("Openmainwindows1"), IsShown});

  // The key rows check only that the key triggers its item once; the item rows cover what the
  // handler does.
  ways.push_back({"Insert_Key", WatchingItemWithListFocus("appendmusicfile1"), Key(Qt::Key_Insert),
                  ItemFired});
  ways.push_back({"Delete_Key", WatchingItemWithListFocus("removemusicfile1"), Key(Qt::Key_Delete),
                  ItemFired});
  ways.push_back({"CtrlDelete_Key", WatchingItemWithListFocus("removeall1"),
                  Key(Qt::Key_Delete, Qt::ControlModifier), ItemFired});
  ways.push_back(
      {"F1_Key", WatchingItemWithListFocus("aboutandmanual1"), Key(Qt::Key_F1), ItemFired});
  // With the list's context menu open, Delete pressed in the menu must still trigger the remove
  // item once.
  ways.push_back({"Delete_KeyWithTheListMenuOpen", WatchingItemWithListFocus("removemusicfile1"),
                  [](CommandSurfaceTest& t) {
                    t.RightClick(t.ListView()->viewport(), t.Row(0));
                    ASSERT_TRUE(t.Widget<QMenu>("PopupMenu1")->isVisible());
                    QTest::keyClick(t.Widget<QMenu>("PopupMenu1"), Qt::Key_Delete);
                  },
                  ItemFired});
  ways.push_back({"Escape_ReleasedInTheList",
                  [](CommandSurfaceTest& t) {
                    t.Playing(0);
                    t.ShowWithListFocus();
                  },
                  [](CommandSurfaceTest& t) { QTest::keyClick(t.ListView(), Qt::Key_Escape); },
                  Stopped});

  ways.push_back({"DoubleClick_Entry", ShownWithEntries,
                  [](CommandSurfaceTest& t) { t.DoubleClickRow(1); }, Plays(1, "/m/b.wav")});
  ways.push_back({"Click_Entry", ShownWithEntries,
                  [](CommandSurfaceTest& t) {
                    QTest::mouseClick(t.ListView()->viewport(), Qt::LeftButton, {}, t.Row(2));
                  },
                  Opens(2, "/m/c.wav")});
  ways.push_back({"ArrowDown_Entry", ShownWithEntries, Key(Qt::Key_Down), Opens(1, "/m/b.wav")});

  ways.push_back({"Return_Key", ShownWithEntries, Key(Qt::Key_Return), Plays(0, "/m/a.wav")});
  ways.push_back({"Enter_Key", PlayingSecondWithListFocus, Key(Qt::Key_Enter, Qt::KeypadModifier),
                  Plays(1, "/m/b.wav")});
  ways.push_back({"Space_KeyWhilePlaying", PlayingFirstWithListFocus, Key(Qt::Key_Space), Paused});
  // With nothing playing and entry 0 selected, Space is expected to play entry 1.
  ways.push_back(
      {"Space_KeyWhileIdle", ShownWithEntries, Key(Qt::Key_Space), Plays(1, "/m/b.wav")});
  ways.push_back({"CtrlRight_Key", PlayingSecondWithListFocus,
                  Key(Qt::Key_Right, Qt::ControlModifier), Plays(2, "/m/c.wav")});
  ways.push_back({"CtrlLeft_Key", PlayingSecondWithListFocus,
                  Key(Qt::Key_Left, Qt::ControlModifier), Plays(0, "/m/a.wav")});
  ways.push_back({"MediaNext_Key", PlayingSecondWithListFocus, MediaKey(Qt::Key_MediaNext),
                  Plays(2, "/m/c.wav")});
  ways.push_back({"MediaPlayPause_Key", PlayingFirstWithListFocus,
                  MediaKey(Qt::Key_MediaTogglePlayPause), Paused});
  ways.push_back(
      {"MediaStop_Key", PlayingFirstWithListFocus, MediaKey(Qt::Key_MediaStop), Stopped});
  ways.push_back({"CtrlO_Key", ShownWithEntries, Key(Qt::Key_O, Qt::ControlModifier), DialogAsked});
  ways.push_back({"CtrlQ_Key", ShownWithEntries, Key(Qt::Key_Q, Qt::ControlModifier), IsHidden});
  ways.push_back(
      {"CtrlUp_Key", HalfVolumeWithListFocus, Key(Qt::Key_Up, Qt::ControlModifier), Volume(0.55)});
  ways.push_back({"CtrlDown_Key", HalfVolumeWithListFocus, Key(Qt::Key_Down, Qt::ControlModifier),
                  Volume(0.45)});
  ways.push_back(
      {"VolumeUp_Key", HalfVolumeWithListFocus, MediaKey(Qt::Key_VolumeUp), Volume(0.55)});
  ways.push_back(
      {"VolumeDown_Key", HalfVolumeWithListFocus, MediaKey(Qt::Key_VolumeDown), Volume(0.45)});
  // A single V turns subtitles off and a second turns them back on. Typed after "a" during a find,
  // V is part of the name and leaves subtitles on.
  ways.push_back({"V_Key", PlayingFirstWithListFocus, Key(Qt::Key_V), SubtitlesShown(false)});
  ways.push_back({"V_KeyTwice", PlayingFirstWithListFocus,
                  [](CommandSurfaceTest& t) {
                    QTest::keyClick(t.ListView(), Qt::Key_V);
                    QTest::keyClick(t.ListView(), Qt::Key_V);
                  },
                  SubtitlesShown(true)});
  ways.push_back({"V_KeyWhileFindingInTheList", PlayingFirstWithListFocus,
                  [](CommandSurfaceTest& t) { QTest::keyClicks(t.ListView(), "av"); },
                  SubtitlesShown(true)});
  // The context-menu keys open the list's menu in the list and the other menu on a button. Space
  // on a focused button presses it, and ninja hides the window.
  ways.push_back({"ShiftF10_KeyInTheList", ShownWithEntries, Key(Qt::Key_F10, Qt::ShiftModifier),
                  MenuOpen("PopupMenu1")});
  ways.push_back({"ShiftF10_KeyOnAButton", FocusOn("TB_New"),
                  KeyToFocus(Qt::Key_F10, Qt::ShiftModifier), MenuOpen("PopupMenu2")});
  ways.push_back(
      {"Menu_KeyOnAButton", FocusOn("ninja"), KeyToFocus(Qt::Key_Menu), MenuOpen("PopupMenu2")});
  ways.push_back({"Space_KeyOnAButton", FocusOn("ninja"), KeyToFocus(Qt::Key_Space), IsHidden});

  ways.push_back({"RightClick_List", ShownWithEntries,
                  [](CommandSurfaceTest& t) { t.RightClick(t.ListView()->viewport(), t.Row(1)); },
                  MenuOpen("PopupMenu1")});
  ways.push_back({"RightClick_Banner", Shown,
                  [](CommandSurfaceTest& t) {
                    t.RightClick(t.Widget<QLabel>("Image1"), {20, 20});
                  },
                  MenuOpen("PopupMenu2")});
  ways.push_back({"RightClick_StatusBand", Shown,
                  [](CommandSurfaceTest& t) {
                    t.RightClick(t.Widget<QProgressBar>("ProgressBar1"), {20, 5});
                  },
                  MenuOpen("PopupMenu2")});
  return ways;
}

class CommandTable : public CommandSurfaceTest, public ::testing::WithParamInterface<Way> {};

TEST_P(CommandTable, ReachesItsHandler) {
  const Way& way = GetParam();
  way.arrange(*this);
  // Dropping the arrangement's calls leaves the act's calls alone for the expectations to read.
  TakeCalls();
  way.act(*this);
  way.expect(*this);
  // errors must be empty, so a command that reaches its handler but reports an error still fails.
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Each row's test is named after its Way::name.
INSTANTIATE_TEST_SUITE_P(Commands, CommandTable, ::testing::ValuesIn(Ways()),
                         [](const auto& info) { return info.param.name; });

// Tab goes from the list through the toolbar's buttons that can be pressed,
// in the toolbar's order, and back to the list.
TEST_F(CommandSurfaceTest, TabGoesThroughTheToolbarInItsOrder) {
  PlayingFirstWithListFocus(*this);
  std::vector<std::string> visited;
  // The loop is capped at 20 tabs, so a cycle that never returns to the list still ends. TB_Start
  // is disabled while playing and so is absent from the expected order.
  for (int i = 0; i < 20; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == ListView())
      break;
    visited.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"TB_New", "TB_Load", "TB_Save", "ToolButton1",
                                               "TB_Pause", "TB_Stop", "TB_Prev", "TB_Next",
                                               "TB_Random", "TB_AutoPlay", "ninja"}));
  EXPECT_EQ(QApplication::focusWidget(), ListView());
}

// Before any list is set, only the buttons that need no entries or playback are enabled; every
// menu item is enabled and unchecked.
TEST_F(CommandSurfaceTest, StatesAtCreation) {
  for (QToolButton* button : {Button("TB_Save"), Button("TB_Start"), Button("TB_Pause"),
                              Button("TB_Stop"), Button("TB_Prev"), Button("TB_Next")})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  for (QToolButton* button : {Button("TB_New"), Button("TB_Load"), Button("ToolButton1"),
                              Button("TB_Random"), Button("TB_AutoPlay"), Button("ninja")})
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  EXPECT_FALSE(Button("TB_Random")->isChecked() || Button("TB_AutoPlay")->isChecked());
  for (QMenu* menu : {Widget<QMenu>("PopupMenu1"), Widget<QMenu>("PopupMenu2")})
    for (QAction* item : menu->actions()) {
      EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
      EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
    }
  EXPECT_TRUE(Widget<QLabel>("StaticText1")->text().isEmpty());
  EXPECT_EQ(Widget<QProgressBar>("ProgressBar1")->minimum(), 0);
  EXPECT_EQ(Widget<QProgressBar>("ProgressBar1")->maximum(), 100);
  EXPECT_EQ(Widget<QProgressBar>("ProgressBar1")->value(), 0);
}

TEST_F(CommandSurfaceTest, OnlyTheUsersSelectionsRunTheClickHandler) {
  ShownWithEntries(*this);
  // Selections, inserts and deletes made by the program must not run the click handler.
  TheList().SetItemIndex(1);
  TheList().Insert(0, " /m/new.wav");
  TheList().Delete(0);
  EXPECT_TRUE(TakeCalls().empty()) << "the program's own selections run nothing";

  // Right and middle clicks on row 2 must leave the selection at 1 and record no calls.
  QTest::mouseClick(ListView()->viewport(), Qt::RightButton, {}, Row(2));
  QTest::mouseClick(ListView()->viewport(), Qt::MiddleButton, {}, Row(2));
  EXPECT_EQ(TheList().ItemIndex(), 1) << "only the left button selects";
  EXPECT_TRUE(TakeCalls().empty());

  // Up from entry 1 opens entry 0; a second Up at the top moves nothing and must call nothing.
  QTest::keyClick(ListView(), Qt::Key_Up);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Open /m/a.wav"});
  QTest::keyClick(ListView(), Qt::Key_Up);
  EXPECT_TRUE(TakeCalls().empty()) << "a key that moves nothing selects nothing";
}

TEST_F(CommandSurfaceTest, TheReleaseEndingADoubleClickIsNoSecondClick) {
  // Playing b.wav fails, so the double-click leaves its entry in the failed form, and the trailing
  // release must not deselect it.
  player.failing = {"/m/b.wav"};
  ShownWithEntries(*this);
  DoubleClickRow(1);
  EXPECT_EQ(Entries()[1], "</m/b.wav>");
  EXPECT_EQ(TheList().ItemIndex(), 1) << "a click after the double-click deselects the mark";
}

} // namespace

namespace {

// Typing finds an entry by its file name as well as by its whole text; a
// blank typed while finding is part of the name, not a play or pause.
TEST_F(CommandSurfaceTest, TypingFindsAnEntryByItsNameOrItsPath) {
  SetList({" /music/alpha/song one.mp3", " /music/beta/Two.mp3", " /music/gamma/three.mp3",
           " /music/gamma/song two.mp3"},
          0);
  ShowWithListFocus();
  // Each case starts at entry 0. "t" skips the current entry and finds "Two.mp3" at 1, ignoring
  // case. "th" finds "three.mp3" at 2. "/music/g" matches the whole text at 2. "song t" passes
  // "song one" to reach 3, and "zz" finds nothing, so entry 0 stays.
  const struct {
    const char* typed;
    int found;
  } cases[] = {
      {"t", 1},        // the name, case ignored, past the current entry
      {"th", 2},       // keys in quick succession add up
      {"/music/g", 2}, // the whole text: the entry found still matches
      {"song t", 3},   // a blank while finding
      {"zz", 0},       // nothing matches: the entry stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A key that types nothing ends the finding before.
    QTest::keyClick(ListView(), Qt::Key_Home);
    TakeCalls();
    // keyClicks sends the characters one after another, so together they count as one search
    // string.
    QTest::keyClicks(ListView(), QString::fromUtf8(c.typed));
    EXPECT_EQ(TheList().ItemIndex(), c.found);
    EXPECT_NE(player.mode, mpPlaying) << "a blank played";
  }
}

} // namespace
