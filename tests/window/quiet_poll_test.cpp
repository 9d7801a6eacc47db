/*
 * Tests that the window's poll timer Timer1 stops only when a tick could change nothing, and that
 * it starts again when something could change what the window shows. Build tears the form down and
 * rebuilds it around a FailingModePlayer with a 20 ms interval. It also sets the program
 * directory's modification time a minute back and, unless told otherwise, watches that directory
 * for hand-off files. GoesQuiet waits for the timer to go inactive, and KeepsTicking counts
 * timeouts. Tables of Start values drive the cases, and the toolbar buttons' enabled states stand
 * for what the window shows.
 */
#include "app/handoff_watch.h"
#include "platform/mdk_error.h"
#include "platform/media_player.h"
#include "rules/handoff_writer.h"
#include "support/form_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

// A player whose mode cannot be read while modeFails is set, as with a media
// layer that has broken down.
class FailingModePlayer : public RecordingMediaPlayer {
public:
  using RecordingMediaPlayer::RecordingMediaPlayer;
  bool modeFails = false;
  // While modeFails is set, every call throws, so each poll tick that reads the mode fails.
  int Mode() override {
    if (modeFails)
      throw MdkError("The media layer does not answer.");
    return RecordingMediaPlayer::Mode();
  }
};

// The selected index, the mode the player reports, continuous play, a failing Mode and whether the
// directory is watched are all applied by Build.
struct Start {
  std::vector<QByteArray> list;
  int selected = -1;
  int mode = mpNotReady;
  bool continuous = false;
  bool modeFails = false;
  bool watched = true;
};

// The window with its poll running by itself, at a short interval so that
// many ticks pass quickly, and its program directory watched and long settled.
class QuietPollTest : public FormTest {
public:
  // form belongs to the base class, so it would be destroyed after failing and watch, which it
  // refers to. Resetting it first destroys it while they still exist.
  ~QuietPollTest() override { form.reset(); }

  void Build(const Start& start) {
    // The form goes first because its controller holds a lambda that calls watch.
    form.reset();
    watch.reset();
    Rebuild(failing, true);
    Timer()->setInterval(kTickMs);
    // UTIME_OMIT leaves the access time untouched, and the modification time is set to 60 seconds
    // ago, so the directory looks long settled.
    const timespec times[] = {{0, UTIME_OMIT}, {std::time(nullptr) - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(programDir.path()).constData(), times, 0), 0);
    if (start.watched) {
      watch = std::make_unique<HandOffWatch>(QStringList{programDir.path()},
                                             [this] { form->ReadHandOffFiles(); });
      // When the directory is not watched, the controller is given no such query; that case must
      // keep ticking.
      form->Controller().SetHandOffWatched(
          [this](const QString& dir) { return watch->Watches(dir); });
    }
    SetList(start.list, start.selected);
    form->Controller().SetContinuousPlay(start.continuous);
    failing.mode = start.mode;
    // The player counts as open for any mode except mpNotReady.
    failing.open = start.mode != mpNotReady;
    failing.modeFails = start.modeFails;
    // FormCreate comes last, so the first tick already sees the whole starting state.
    form->FormCreate({});
  }

  QTimer* Timer() const { return form->Controller().findChild<QTimer*>(QStringLiteral("Timer1")); }
  bool GoesQuiet() const {
    return WaitFor([this] { return !Timer()->isActive(); }, 10000);
  }
  // Well past the two calm ticks after which a poll with nothing to do stops.
  bool KeepsTicking() const {
    // The spy counts only ticks fired after this point. Eight ticks at 20 ms is about 160 ms, far
    // past two calm ticks.
    QSignalSpy ticks(Timer(), &QTimer::timeout);
    WaitFor([&] { return ticks.count() >= 8 || !Timer()->isActive(); }, 10000);
    // Returns true only if eight ticks arrived and the timer is still running; stopping early
    // fails.
    return ticks.count() >= 8 && Timer()->isActive();
  }
  bool Enabled(const char* button) const { return Button(button)->isEnabled(); }

  static constexpr int kTickMs = 20;
  FailingModePlayer failing{log};
  std::unique_ptr<HandOffWatch> watch;
};

TEST_F(QuietPollTest, StopsOnlyWhileTheNextTickCouldNotChangeAnything) {
  const std::vector<QByteArray> two = {" /m/a.wav", " /m/b.wav"};
  const struct {
    const char* label;
    Start start;
    bool quiet;
    bool startEnabled;
  } cases[] = {
      {"nothing open", {{}, -1, mpNotReady}, true, false},
      {"stopped", {two, 0, mpStopped}, true, true},
      {"paused", {two, 0, mpPaused}, true, true},
      {"stopped with continuous play on", {{}, -1, mpStopped, true}, false, false},
      {"playing", {two, 0, mpPlaying}, false, false},
      {"a tick that fails", {two, 0, mpPaused, false, true}, false, true},
      {"a hand-off directory nobody watches", {two, 0, mpPaused, false, false, false}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Build(c.start);
    if (c.quiet) {
      EXPECT_TRUE(GoesQuiet());
    } else {
      EXPECT_TRUE(KeepsTicking());
    }
    // Whether TB_Start is enabled shows that the poll drew the right state before it went quiet or
    // while it kept going.
    EXPECT_EQ(Enabled("TB_Start"), c.startEnabled);
  }
}

TEST_F(QuietPollTest, AFailedTickIsTriedAgainUntilOneGetsThrough) {
  Build({{" /m/a.wav"}, 0, mpPaused, false, true});
  ASSERT_TRUE(KeepsTicking());
  // Each failing tick reports its error, so at least two ticks failed and were tried again.
  EXPECT_GE(errors.size(), 2);
  EXPECT_EQ(errors.value(0), "The media layer does not answer.");

  failing.modeFails = false;
  EXPECT_TRUE(GoesQuiet());
  // A paused player that has settled can be resumed or stopped, but not paused again.
  EXPECT_TRUE(Enabled("TB_Start") && Enabled("TB_Stop") && !Enabled("TB_Pause"));
}

TEST_F(QuietPollTest, WakesForWhateverCanChangeWhatItShows) {
  const std::vector<QByteArray> two = {" /m/a.wav", " /m/b.wav"};
  const struct {
    const char* label;
    Start start;
    std::function<void(QuietPollTest&)> act;
    std::function<bool(QuietPollTest&)> shown;
  } cases[] = {
      {"the Escape key stops a paused player",
       {two, 0, mpPaused},
       [](QuietPollTest& t) {
         // Escape is sent as a press and then a release, straight to the form, without needing
         // focus.
         for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
           QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
           QApplication::sendEvent(t.form.get(), &key);
         }
       },
       [](QuietPollTest& t) {
         return t.Enabled("TB_Start") && !t.Enabled("TB_Stop") &&
                t.form->State().Tray() == TrayState::Stopped;
       }},
      {"the toolbar resumes a paused player",
       {two, 0, mpPaused},
       [](QuietPollTest& t) { t.Button("TB_Start")->click(); },
       [](QuietPollTest& t) {
         // Resuming must restart the timer, since the player is now playing.
         return !t.Enabled("TB_Start") && t.Enabled("TB_Pause") && t.Timer()->isActive();
       }},
      {"a second entry in the list",
       {{" /m/a.wav"}, 0, mpStopped},
       [](QuietPollTest& t) { t.TheList().Add(" /m/b.wav"); },
       [](QuietPollTest& t) { return t.Enabled("TB_Next") && t.Enabled("TB_Prev"); }},
      {"continuous play switched on while stopped",
       {two, 0, mpStopped},
       [](QuietPollTest& t) { t.form->Controller().SetContinuousPlay(true); },
       [](QuietPollTest& t) {
         // With continuous play on, the poll moves from entry 0 to entry 1 and starts it.
         return t.TheList().ItemIndex() == 1 && t.failing.mode == mpPlaying;
       }},
      {"a hand-off file",
       {two, 0, mpStopped},
       [](QuietPollTest& t) {
         ASSERT_TRUE(WriteHandOffFileIn(t.programDir.path().toStdString(), "/m/c.wav", t.random));
       },
       [](QuietPollTest& t) {
         return t.Entries().size() == 3 && t.TheList().ItemIndex() == 2 &&
                t.failing.mode == mpPlaying && !t.Enabled("TB_Start");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Build(c.start);
    // Each case first waits for the poll to go quiet, so the change seen afterwards comes from the
    // act that wakes it.
    ASSERT_TRUE(GoesQuiet());
    c.act(*this);
    EXPECT_TRUE(WaitFor([&] { return c.shown(*this); }));
  }
}

} // namespace
