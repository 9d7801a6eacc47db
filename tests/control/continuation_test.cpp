#include "platform/media_player.h"
#include "rules/entry_rules.h"
#include "support/control/controller_fixture.h"

#include <QCoreApplication>
#include <functional>
#include <set>

namespace {

// Continuous play tells the media layer what follows, so that it can go on
// without a gap; the step itself is taken when the next file really plays.
class ContinuationTest : public ControllerTest {
protected:
  void PlayingWithContinuousPlay(const std::vector<QByteArray>& entries, int selected) {
    SetList(entries, selected);
    control->SetContinuousPlay(true);
    control->Perform([this] { control->PlayStep(0); });
    TakeCalls();
  }
  void Continued() {
    ASSERT_TRUE(player.OnContinued);
    // The media layer hands the prepared file on once.
    player.OnContinued(std::exchange(player.prepared, {}));
  }
};

TEST_F(ContinuationTest, PreparesTheEntryThatTheStepWouldPlay) {
  const struct {
    const char* label;
    std::vector<QByteArray> list;
    int selected;
    bool random;
    std::string prepared;
  } cases[] = {
      {"the next", {"<autoplay>", " /m/a.wav", " /m/b.wav"}, 1, false, "/m/b.wav"},
      {"past failed entries",
       {"<autoplay>", " /m/a.wav", "</m/x.wav>", " /m/c.wav"},
       1,
       false,
       "/m/c.wav"},
      {"round past the markers", {"<autoplay>", " /m/a.wav", " /m/b.wav"}, 2, false, "/m/a.wav"},
      {"itself, alone", {"<autoplay>", " /m/a.wav"}, 1, false, "/m/a.wav"},
      // The media layer's switch to a file with other streams can stall for
      // good: a video, or a sound after one, starts anew when it is opened.
      {"not a video after a sound", {"<autoplay>", " /m/a.m4a", " /m/b.MP4"}, 1, false, ""},
      {"not a sound after a video", {"<autoplay>", " /m/a.mkv", " /m/b.ogg"}, 1, false, ""},
      {"a sound after a sound of another format",
       {"<autoplay>", " /m/a.m4a", " /m/b.mka"},
       1,
       false,
       "/m/b.mka"},
      {"itself again under random play, in a new cycle",
       {"<random>", "<autoplay>", " /m/a.wav"},
       2,
       true,
       "/m/a.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rebuild();
    control->SetRandomPlay(c.random);
    PlayingWithContinuousPlay(c.list, c.selected);
    EXPECT_EQ(player.prepared, c.prepared);
  }
  control->SetContinuousPlay(false);
  control->Perform([] {});
  EXPECT_EQ(player.prepared, "") << "continuous play off prepares nothing";
}

TEST_F(ContinuationTest, TheStepIsTakenWhenTheNextFileRunsAndOpensNothing) {
  PlayingWithContinuousPlay({"<autoplay>", " /m/a.wav", " /m/b.wav"}, 2);
  ASSERT_EQ(player.prepared, "/m/a.wav");
  EXPECT_EQ(TheList().ItemIndex(), 2) << "nothing moves before the next file plays";
  EXPECT_EQ(control->Shown().counter, "2 / 2");

  Continued();
  EXPECT_EQ(TheList().ItemIndex(), 1) << "round past the marker, as the poll's steps went";
  EXPECT_EQ(control->Shown().counter, "1 / 2");
  EXPECT_EQ(control->State().CurrentTitle(), "a.wav");
  EXPECT_EQ(control->State().Tray(), TrayState::Playing);
  for (const std::string& call : TakeCalls())
    EXPECT_FALSE(call.starts_with("Open") || call.starts_with("Play")) << call;
  EXPECT_EQ(player.prepared, "/m/b.wav") << "and what follows it is prepared";
}

// The media layer took the file prepared before a change reached it, and
// tells which one it went on with: the name shown is always what is heard,
// and a file that no step leads to any more is not played on.
TEST_F(ContinuationTest, WhatIsNamedIsWhatTheMediaLayerWentOnWith) {
  const struct {
    const char* label;
    std::function<void(ContinuationTest&)> change;
    std::vector<std::string> calls;
    QByteArray title;
    TrayState tray;
  } cases[] = {
      {"a list edited: the step leads to another file, which is opened",
       [](ContinuationTest& t) {
         t.TheList().Delete(2);
         t.TheList().Add(" /m/new.wav");
       },
       {"Open /m/new.wav", "Play"},
       "new.wav",
       TrayState::Playing},
      {"the entry that played removed: the step still leads to the file taken",
       [](ContinuationTest& t) { t.control->RemoveSelected(); },
       {},
       "b.wav",
       TrayState::Playing},
      {"continuous play off (a list without markers loaded): what slipped in is stopped",
       [](ContinuationTest& t) { t.control->SetContinuousPlay(false); },
       {"Stop"},
       "a.wav",
       TrayState::Stopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rebuild();
    PlayingWithContinuousPlay({"<autoplay>", " /m/a.wav", " /m/b.wav"}, 1);
    ASSERT_EQ(player.prepared, "/m/b.wav");
    control->Perform([&] { c.change(*this); });
    // The change reaches the media layer before the switch is told.
    QCoreApplication::processEvents();
    player.OnContinued("/m/b.wav");
    EXPECT_EQ(TakeCalls(), c.calls);
    EXPECT_EQ(control->State().CurrentTitle(), c.title);
    EXPECT_EQ(control->State().Tray(), c.tray);
  }
}

// Random play goes on with the entry that the step at the switch draws: the
// order of files is the one that steps at each file's end would give, and
// every switch opens nothing.
TEST_F(ContinuationTest, RandomPlayGoesOnWithWhatTheStepAtTheSwitchDraws) {
  const std::vector<QByteArray> list{"<random>",  "<autoplay>", " /m/a.wav", "</m/x.wav>",
                                     " /m/b.wav", " /m/c.wav",  " /m/d.wav"};
  const auto playing = [&] {
    random.clock = 4242;
    control->SetRandomPlay(true);
    PlayingWithContinuousPlay(list, 2);
  };
  // Steps taken at the ticks after each file's end, as without continuation;
  // a tick whose draws fall back on a marker plays nothing.
  playing();
  std::vector<QByteArray> stepped;
  while (stepped.size() < 8) {
    player.mode = mpStopped;
    control->Perform([this] { control->Tick(); });
    if (!IsUnplayable(TheList().Item(TheList().ItemIndex())))
      stepped.push_back(control->State().CurrentTitle());
  }

  Rebuild();
  playing();
  // The switches come seconds later: they draw as the previews did.
  random.clock = 9999;
  std::vector<QByteArray> continued;
  for (int i = 0; i < 8; ++i) {
    const std::string prepared = player.prepared;
    Continued();
    continued.push_back(control->State().CurrentTitle());
    EXPECT_EQ(FileNameForPlayStep(TheList().Item(TheList().ItemIndex())).toStdString(), prepared);
    EXPECT_EQ(control->Shown().counter, QStringLiteral("%1 / 5").arg(TheList().ItemIndex() - 1));
  }
  EXPECT_EQ(continued, stepped);
  for (const std::string& call : TakeCalls())
    EXPECT_FALSE(call.starts_with("Open")) << call;
  // Four playable entries: each once in the first cycle, then a new one.
  const std::set<QByteArray> cycle(continued.begin(), continued.begin() + 4);
  EXPECT_EQ(cycle, (std::set<QByteArray>{"a.wav", "b.wav", "c.wav", "d.wav"}));
}

// The media that took the prepared file may be gone (a stop, a next): every
// open tells the media layer again, whatever it was told before.
TEST_F(ContinuationTest, EveryOpenPreparesAfresh) {
  PlayingWithContinuousPlay({"<autoplay>", " /m/a.wav", " /m/b.wav", " /m/c.wav"}, 1);
  ASSERT_EQ(player.prepared, "/m/b.wav");
  player.prepared.clear();
  control->Perform([this] { control->NextFile(); });
  EXPECT_EQ(TheList().ItemIndex(), 2);
  EXPECT_EQ(player.prepared, "/m/c.wav");
  player.prepared.clear();
  control->Perform([this] { control->PlaySelectedEntry(); });
  EXPECT_EQ(player.prepared, "/m/c.wav");
}

} // namespace
