/*
 * Tests a player whose output fails for every file, as opposed to one file that will not open.
 * Each case rebuilds the controller, breaks the output for all four paths and takes one step. It
 * then runs three poll ticks, presses next and flushes queued events. Finally it counts the Open
 * calls in the log and the messages shown: no entry may be marked, only one message may appear,
 * and the tray must end stopped.
 */
#include "support/control/controller_fixture.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// A broken sound or video output fails every file the same way: nothing is
// marked, the user is told once, and neither the retry of continuous play
// nor the poll nor a draw goes on trying the rest of the list.
class OutputFailureTest : public ControllerTest {
protected:
  // Every path of the four-file list goes into outputFailing, so whichever file a step, draw or
  // retry reaches fails the same way.
  void BreakOutput() {
    for (const char* name : {"/m/a.wav", "/m/b.wav", "/m/c.wav", "/m/d.wav"})
      player.outputFailing.insert(name);
  }
  // The mode markers come first, as the modes ask, then the four files; with both markers the
  // files start at index 2.
  static std::vector<QByteArray> List(bool random, bool continuous) {
    std::vector<QByteArray> entries;
    if (random)
      entries.push_back("<random>");
    if (continuous)
      entries.push_back("<autoplay>");
    for (const char* name : {" /m/a.wav", " /m/b.wav", " /m/c.wav", " /m/d.wav"})
      entries.push_back(name);
    return entries;
  }
  // Counts all logged calls starting with Open since the log was last cleared.
  int Opens() const {
    return int(std::count_if(log.calls.begin(), log.calls.end(),
                             [](const std::string& call) { return call.starts_with("Open"); }));
  }
};

TEST_F(OutputFailureTest, MarksNothingTellsOnceAndDoesNotLoop) {
  struct Case {
    const char* what;
    bool random, continuous;
    int step;
  } const cases[] = {
      {"continuous play", false, true, 0},
      {"a random draw with continuous play", true, true, 1},
      {"a plain step", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh controller per case, with errors and log emptied, so no failure state or count from
    // the previous case carries over.
    Rebuild();
    errors.clear();
    log.calls.clear();
    BreakOutput();
    control->SetRandomPlay(c.random);
    control->SetContinuousPlay(c.continuous);
    const std::vector<QByteArray> entries = List(c.random, c.continuous);
    // The first file's index is the entry count minus the four files: 0, 1 or 2 depending on the
    // markers.
    SetList(entries, int(entries.size()) - 4); // the first file

    EXPECT_FALSE(control->PlayStep(c.step));
    for (int tick = 0; tick < 3; ++tick)
      control->Tick();
    control->NextFile();
    // Lets queued events run before the checks, so a retry or message posted for later still shows
    // up in the counts.
    QCoreApplication::processEvents();

    EXPECT_EQ(Entries(), entries) << "no entry is marked";
    EXPECT_EQ(Opens(), 2) << "one open for the step, one for the next button; none by the poll";
    EXPECT_EQ(errors.size(), 1) << errors.join(" | ").toStdString();
    EXPECT_TRUE(errors.value(0).contains("sound output")) << errors.value(0).toStdString();
    EXPECT_EQ(control->State().Tray(), TrayState::Stopped);
    EXPECT_EQ(effects.busyDepth, 0);
  }
}

TEST_F(OutputFailureTest, AFileThatOpensEndsTheFailureAndANoticeIsShown) {
  BreakOutput();
  SetList(List(false, false), 0);
  control->PlayStep(0);
  // Once a file has opened, the output failure is over, so the later failure on c is reported
  // again: three messages in all, with the notice second.
  player.outputFailing.clear();
  player.outputNotice = "No sound output was found";
  EXPECT_TRUE(control->PlayStep(1));
  player.outputFailing.insert("/m/c.wav");
  control->PlayStep(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(errors.size(), 3) << errors.join(" | ").toStdString();
  EXPECT_EQ(errors.value(1), "No sound output was found");
  // None of the three steps marked an entry.
  EXPECT_EQ(Entries(), List(false, false));
}

} // namespace
